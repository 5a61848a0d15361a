#include "Community/AskAnswerTableViewCell.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

using NewsCellParts::grey;

namespace {

std::shared_ptr<ui::Button> moreButton()
{
    auto button = std::make_shared<ui::Button>();
    button->setTitle("展开全文");
    button->setTitleColor(ui::Color::fromRGB255(9, 66, 136));
    button->setFont(ui::Font::systemFont(14));
    return button;
}

}

AskAnswerTableViewCell::AskAnswerTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setFrame({ 0, 0, ui::Screen::main().bounds().width(), 200 });
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    askUserNameLabel = NewsCellParts::label(ui::Font::boldSystemFont(14), ui::Color::fromRGB255(9, 66, 136));
    askTimeLabel = NewsCellParts::label(ui::Font::systemFont(12), grey(169));
    askTimeLabel->setTextAlignment(ui::TextAlignment::Right);
    askTitleLabel = NewsCellParts::label(ui::Font::systemFont(17), grey(48), 0);
    contentLabel = NewsCellParts::label(ui::Font::systemFont(15), grey(102), 0);
    answerNameLabel = NewsCellParts::label(ui::Font::boldSystemFont(14), ui::Color::fromRGB255(230, 80, 70));
    answerTimeLabel = NewsCellParts::label(ui::Font::systemFont(12), grey(169));
    answerTimeLabel->setTextAlignment(ui::TextAlignment::Right);
    answerContentLabel = NewsCellParts::label(ui::Font::systemFont(15), grey(102), 0);
    contentMoreButton = moreButton();
    answerMoreButton = moreButton();
    pic1Button = std::make_shared<ui::Button>();
    pic2Button = std::make_shared<ui::Button>();
    pic3Button = std::make_shared<ui::Button>();
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { askUserNameLabel, askTimeLabel, askTitleLabel,
             contentLabel, contentMoreButton, pic1Button, pic2Button, pic3Button, answerNameLabel, answerTimeLabel,
             answerContentLabel, answerMoreButton })
        contentView()->addSubview(view);
}

void AskAnswerTableViewCell::resetViewShowAction()
{
    if (!showEntity)
        return;
    const auto& item = *showEntity;
    double width = ui::Screen::main().bounds().width();
    double textWidth = width - 40;
    auto& measurer = ui::TextMeasurer::current();
    askUserNameLabel->setFrame({ 20, 10, 150, 20 });
    askTimeLabel->setFrame({ width - 160, 10, 140, 20 });
    double hq = measurer.heightOfText(askTitleLabel->text(), ui::Font::systemFont(17), textWidth);
    askTitleLabel->setFrame({ 20, 40, textWidth, hq });
    double y = hq + 55;

    auto folded = NewsRowLayout::foldedText(item.content, item.isContentOpen);
    contentLabel->setText(folded ? *folded : item.content);
    double hc = measurer.heightOfText(contentLabel->text(), ui::Font::systemFont(15), textWidth);
    contentLabel->setFrame({ 20, y, textWidth, hc });
    y += hc + 15;
    contentMoreButton->setHidden(!folded);
    if (folded) {
        contentMoreButton->setFrame({ 20, y - 8, 70, 25 });
        y += 25;
    }
    const std::shared_ptr<ui::Button> pictures[] = { pic1Button, pic2Button, pic3Button };
    bool showsPictures = !folded && !item.imgs.empty();
    for (size_t i = 0; i < 3; ++i) {
        bool shown = showsPictures && i < item.imgs.size();
        pictures[i]->setHidden(!shown);
        if (!shown)
            continue;
        pictures[i]->setFrame({ 20 + 80 * static_cast<double>(i), y, 75, 75 });
        std::weak_ptr<ui::Button> weak = pictures[i];
        ui::WebImage::load(item.imgs[i], [weak](std::shared_ptr<ui::Image> image) {
            if (auto button = weak.lock(); button && image)
                button->setImage(image);
        });
        pictures[i]->setImage(ui::Image::named("news_default"));
    }
    if (showsPictures)
        y += 83;

    bool answered = !item.answer.empty();
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { answerNameLabel, answerTimeLabel, answerContentLabel })
        view->setHidden(!answered);
    if (answered) {
        answerNameLabel->setFrame({ 20, y + 10, 150, 20 });
        answerTimeLabel->setFrame({ width - 160, y + 10, 140, 20 });
        y += 45;
        auto foldedAnswer = NewsRowLayout::foldedText(item.answer, item.isAnswerOpen);
        double ha = measurer.heightOfText(foldedAnswer ? *foldedAnswer : item.answer, ui::Font::systemFont(15), textWidth);
        answerContentLabel->setFrame({ 20, y, textWidth, ha });
        y += ha + 15;
        if (foldedAnswer)
            answerMoreButton->setFrame({ 20, y - 8, 70, 25 });
    } else {
        answerMoreButton->setHidden(true);
    }
}
