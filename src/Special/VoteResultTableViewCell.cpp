/*
 * Builds a table row with an option's text, a bar and a percentage. Layout places only the text,
 * which depends on the row's width; the bar and the percentage have empty frames until
 * showProgress is called.
 */
#include "Special/VoteResultTableViewCell.h"

#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"

VoteResultTableViewCell::VoteResultTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    itemLabel = std::make_shared<ui::Label>(ui::Rect {});
    itemLabel->setFont(ui::Font::systemFont(15));
    itemLabel->setTextColor(ui::Color::fromRGB255(77, 77, 77));
    itemLabel->setBackgroundColor(ui::Color::clearColor());
    progressView = std::make_shared<ui::View>(ui::Rect {});
    progressView->layer().setCornerRadius(2);
    progressLabel = std::make_shared<ui::Label>(ui::Rect {});
    progressLabel->setFont(ui::Font::systemFont(13));
    progressLabel->setBackgroundColor(ui::Color::clearColor());
    contentView()->addSubview(itemLabel);
    contentView()->addSubview(progressView);
    contentView()->addSubview(progressLabel);
}

void VoteResultTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    itemLabel->setFrame({ 15, 10, bounds().width() - 30, 17 });
}

void VoteResultTableViewCell::showProgress(float ratio)
{
    // A ratio of 0.75 gives a bar from x 15 to 90 and the percentage at x 95, 5 beyond its end.
    // The ratio is not clamped, so the caller has to keep it within 0 to 1.
    const double width = static_cast<double>(ratio) * 100;
    progressView->setFrame({ 15, 40, width, 4 });
    progressLabel->setFrame({ width + 20, 35, 40, 14 });
    progressLabel->setText(percentText(ratio));
}

std::string VoteResultTableViewCell::percentText(double ratio)
{
    // Rounds to a whole number, so shares need not add up to 100: three options with a third each
    // show "33%".
    return base::Text::format("%.0f%%", ratio * 100);
}
