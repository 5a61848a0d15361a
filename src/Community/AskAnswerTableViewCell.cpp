/*
 * Draws a question card with its optional answer in two stages. The constructor builds the views
 * once and places the two headers, whose positions depend only on the screen width.
 * resetViewShowAction then asks QuestionRowLayout for the frames and texts of showEntity and
 * places, fills or hides the rest. It can run again for another question, so it sets the hidden
 * state of the optional parts in both directions. Names, times and the title's text are not set
 * here and have to come from the caller.
 */
#include "Community/AskAnswerTableViewCell.h"

#include "Community/QuestionRowLayout.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Util/ImageExtend.h"
#include "News/Lists/NewsCellParts.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebImage.h"

using NewsCellParts::grey;

namespace {

const ui::Color kAskRed = ui::Color::fromRGB255(233, 91, 79);
const ui::Color kAnswerBlue = ui::Color::fromRGB255(9, 66, 137);
const ui::Color kLine = ui::Color::fromRGB255(239, 239, 240);

std::shared_ptr<ui::View> line(ui::Rect frame)
{
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(kLine);
    return view;
}

// The "问" or "答" square.
std::shared_ptr<ui::Label> badge(const char* text, ui::Color colour)
{
    auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, 35, 35 });
    label->setBackgroundColor(colour);
    label->setTextColor(ui::Color::whiteColor());
    label->setFont(ui::Font::systemFont(17));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

// The name, clock and time of a header 35 pt high, laid into `parent`.
void header(ui::View& parent, const std::shared_ptr<ui::Label>& name, const std::shared_ptr<ui::Label>& time, double width)
{
    name->setFrame({ 45, 0, 125, 35 });
    parent.addSubview(name);
    auto clock = NewsCellParts::picture("icon_time");
    // `width` is the screen's and not the card's. At 320 the clock stands at 185, and the time
    // runs from 200 to 300, where the line below also ends.
    clock->setFrame({ width - 135, 13, 10, 10 });
    parent.addSubview(clock);
    time->setFrame({ width - 120, 0, 100, 35 });
    parent.addSubview(time);
    parent.addSubview(line({ 0, 35, width - 20, 0.5 }));
}

std::shared_ptr<ui::Button> moreButton(double highlightHeight)
{
    // Made without a frame, since its place depends on the length of the text above it;
    // resetViewShowAction sets it.
    auto button = std::make_shared<ui::Button>();
    button->setTitle("查看全部");
    button->setFont(ui::Font::systemFont(15));
    button->setTitleColor(ui::Color::fromRGB255(43, 84, 112));
    // Given for the highlighted state only, so the button darkens while it is pressed and has no
    // background image otherwise.
    button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::blackColor().withAlpha(0.15), { 65, highlightHeight }),
        ui::ControlStateHighlighted);
    return button;
}

}

AskAnswerTableViewCell::AskAnswerTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    const double width = ui::Screen::main().bounds().width();
    // Only a starting size; the card's real height comes from the layout and differs between
    // questions.
    setFrame({ 0, 0, width, 200 });
    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::whiteColor());
    bgView->layer().setBorderWidth(0.5);
    bgView->layer().setBorderColor(grey(220));
    contentView()->addSubview(bgView);

    bgView->addSubview(badge("问", kAskRed));
    askUserNameLabel = NewsCellParts::label(ui::Font::boldSystemFont(15), kAskRed);
    askTimeLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(180));
    header(*bgView, askUserNameLabel, askTimeLabel, width);
    askTitleLabel = NewsCellParts::label(ui::Font::systemFont(17), grey(50), 0);
    askContentLabel = NewsCellParts::label(ui::Font::systemFont(15), grey(147), 0);
    contentMoreButton = moreButton(25);
    for (auto view : std::initializer_list<std::shared_ptr<ui::View>> { askTitleLabel, askContentLabel, contentMoreButton })
        bgView->addSubview(view);
    pic1ImageView = std::make_shared<ui::ImageView>();
    pic2ImageView = std::make_shared<ui::ImageView>();
    pic3ImageView = std::make_shared<ui::ImageView>();
    pic1Button = std::make_shared<ui::Button>();
    pic2Button = std::make_shared<ui::Button>();
    pic3Button = std::make_shared<ui::Button>();
    for (auto& picture : { pic1ImageView, pic2ImageView, pic3ImageView }) {
        // Aspect fill lets a picture overrun its frame when the proportions differ, so it needs
        // the clipping set next to stay off its neighbours.
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
    }
    for (int i = 0; i < 3; ++i) {
        // Each picture goes in before its button, so the button lies on top and receives the taps.
        bgView->addSubview(i == 0 ? pic1ImageView : i == 1 ? pic2ImageView : pic3ImageView);
        bgView->addSubview(i == 0 ? pic1Button : i == 1 ? pic2Button : pic3Button);
    }

    // The badge, header and texts of the answer all sit inside this one view, so hiding it removes
    // the whole block for an unanswered question.
    answerView = std::make_shared<ui::View>();
    answerView->addSubview(line({ 0, 0, width - 20, 0.5 }));
    answerView->addSubview(badge("答", kAnswerBlue));
    answerNameLabel = NewsCellParts::label(ui::Font::boldSystemFont(15), kAnswerBlue);
    answerTimeLabel = NewsCellParts::label(ui::Font::systemFont(11), grey(180));
    header(*answerView, answerNameLabel, answerTimeLabel, width);
    answerContentLabel = NewsCellParts::label(ui::Font::systemFont(15), grey(147), 0);
    answerMoreButton = moreButton(30);
    answerView->addSubview(answerContentLabel);
    answerView->addSubview(answerMoreButton);
    bgView->addSubview(answerView);
}

void AskAnswerTableViewCell::resetViewShowAction()
{
    // Without an entity the card keeps whatever it showed last.
    if (!showEntity)
        return;
    const auto& item = *showEntity;
    const auto row = QuestionRowLayout::questionRow(item, ui::Screen::main().bounds().width());
    askTitleLabel->setFrame(row.title);
    // The text comes from the layout, along with its frame, and not from the entity: it may be the
    // cut version, and the frame below is measured for it.
    askContentLabel->setText(row.contentText);
    askContentLabel->setFrame(row.content);
    // contentMore holds a frame only when the button is needed, so it must not be dereferenced
    // otherwise.
    contentMoreButton->setHidden(!row.contentMore);
    if (row.contentMore)
        contentMoreButton->setFrame(*row.contentMore);

    const std::shared_ptr<ui::ImageView> views[] = { pic1ImageView, pic2ImageView, pic3ImageView };
    const std::shared_ptr<ui::Button> buttons[] = { pic1Button, pic2Button, pic3Button };
    for (size_t i = 0; i < QuestionRow::kMaxPictures; ++i) {
        // With a pictureCount of 2, slots 0 and 1 are shown and slot 2 is hidden, along with any
        // picture an earlier question left there.
        const bool shown = i < row.pictureCount;
        views[i]->setHidden(!shown);
        buttons[i]->setHidden(!shown);
        // Hidden slots stop here, because item.imgs may have fewer than three entries.
        if (!shown)
            continue;
        views[i]->setFrame(row.pictures[i]);
        buttons[i]->setFrame(row.pictures[i]);
        ui::WebImage::setImageWithURL(views[i], item.imgs[i], ui::Image::named("news_mulpic"));
    }

    // Starts hidden and comes back only for an answer that the layout has cut.
    answerMoreButton->setHidden(true);
    answerView->setHidden(!row.answered);
    if (row.answered) {
        answerContentLabel->setText(row.answerText);
        answerContentLabel->setFrame(row.answerContent);
        answerMoreButton->setHidden(!row.answerMore);
        if (row.answerMore)
            answerMoreButton->setFrame(*row.answerMore);
        answerView->setFrame(row.answer);
    }
    // The border belongs to bgView, so it follows this frame around the question and any answer.
    bgView->setFrame(row.card);
}
