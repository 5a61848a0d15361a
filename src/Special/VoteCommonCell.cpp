/*
 * Builds and drives the table row of a vote with a list of options. The constructor makes the
 * lasting labels and an empty option area; layoutVoteOptions fills them from `voteInfo`, with
 * TopicVoteLayout deciding the texts, the frames and whether buttons or result bars appear. Taps
 * on the option buttons change their look and the list of chosen ids together, and commit hands
 * that list to the `vote` callback with the row's position. Assigning `voteInfo` alone changes
 * nothing on screen: layoutVoteOptions has to be called after it.
 */
#include "Special/VoteCommonCell.h"

#include "Model/Entity/VoteInfoUnit.h"
#include "Model/Entity/VoteOptionUnit.h"
#include "Special/TopicVoteLayout.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRegistry.h"

#include <algorithm>

namespace {

const ui::Color kBlue = ui::Color::fromRGB255(57, 173, 230);
const ui::Color kBorder = ui::Color::fromRGB255(227, 227, 227);

// An option button: its title starts 18 pt from the left edge instead of centred.
class OptionButton : public ui::Button {
public:
    using ui::Button::Button;
    void layoutSubviews() override
    {
        // The base class places the title first, as only its x and width are replaced here. The
        // width is capped so that a long title ends at the button's right edge: at most 276 in a
        // button 294 wide.
        ui::Button::layoutSubviews();
        auto frame = titleLabel()->frame();
        titleLabel()->setFrame({ 18, frame.minY(), std::min(frame.width(), bounds().width() - 18), frame.height() });
    }
};

std::shared_ptr<ui::Label> makeLabel(ui::Rect frame, ui::Font font, ui::Color colour)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(colour);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}

void VoteCommonCell::registerLayout()
{
    ui::ScreenRegistry::shared().registerViewLayout(kLayoutName, [] { return std::make_shared<VoteCommonCell>(); });
}

std::shared_ptr<VoteCommonCell> VoteCommonCell::load()
{
    return ui::ScreenRegistry::shared().loadViewAs<VoteCommonCell>(kLayoutName).object;
}

VoteCommonCell::VoteCommonCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto grey = ui::Color::fromRGB255(150, 150, 150);
    titleLabel = makeLabel({ 13, 13, 213, 21 }, ui::Font::systemFont(17), ui::Color::fromRGB255(51, 51, 51));
    dateLabel = makeLabel({ 13, 36, 144, 21 }, ui::Font::systemFont(13), grey);
    voteSumLabel = makeLabel({ 160, 13, 100, 21 }, ui::Font::systemFont(13), grey);
    voteSumLabel->setTextAlignment(ui::TextAlignment::Right);
    typeLabel = makeLabel({ 267, 13, 40, 21 }, ui::Font::systemFont(13), ui::Color::whiteColor());
    typeLabel->setTextAlignment(ui::TextAlignment::Center);
    typeLabel->setBackgroundColor(grey);
    typeLabel->setClipsToBounds(true);
    typeLabel->layer().setCornerRadius(3);
    // The height stays 0 until layoutVoteOptions sets the frame that the layout worked out.
    optionView = std::make_shared<ui::View>(ui::Rect { 13, 60, 294, 0 });
    optionView->setBackgroundColor(ui::Color::clearColor());
    for (const auto& view : std::vector<std::shared_ptr<ui::View>> { titleLabel, dateLabel, voteSumLabel, typeLabel, optionView })
        contentView()->addSubview(view);
}

// The selected flag set here is what the tap handlers read back to tell a first tap from a second.
// The list of chosen ids is not touched, so a caller has to bring it in line itself.
void VoteCommonCell::setChosenLook(ui::Button& button, bool chosen)
{
    button.setSelected(chosen);
    button.setBackgroundColor(chosen ? kBlue : ui::Color::whiteColor());
    button.layer().setBorderColor(chosen ? ui::Color::clearColor() : kBorder);
}

void VoteCommonCell::layoutVoteOptions()
{
    // Walks a copy of the list, because removing a view takes it out of optionView's own list.
    for (const auto& view : std::vector(optionView->subviews()))
        view->removeFromSuperview();
    // The new buttons all start unchosen, so ids kept from the previous layout would be committed
    // without showing as chosen. Clearing comes before the null check, so a row without a vote
    // keeps neither ids nor a commit button.
    votedOptionsArray.clear();
    m_commit.reset();
    if (!voteInfo)
        return;
    const auto row = TopicVoteLayout::commonRow(*voteInfo);
    titleLabel->setFrame(row.title);
    titleLabel->setNumberOfLines(0);
    titleLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    titleLabel->setText(row.titleText);
    dateLabel->setFrame(row.date);
    dateLabel->setText(row.dateText);
    // The count and the kind take their y from the date's frame, so they stay on its line wherever
    // the layout puts it.
    voteSumLabel->setFrame({ 160, row.date.minY(), 100, 21 });
    voteSumLabel->setText(row.sumText);
    typeLabel->setFrame({ 267, row.date.minY(), 40, 21 });
    typeLabel->setText(row.typeText);
    typeLabel->setBackgroundColor(row.showsOptions ? kBlue : ui::Color::fromRGB255(150, 150, 150));
    optionView->setFrame(row.optionView);

    // Copied into each handler below, so a tap follows the kind of vote that was laid out.
    const bool single = TopicVoteLayout::singleChoice(*voteInfo);
    for (size_t i = 0; i < row.options.size(); ++i) {
        const auto& option = row.options[i];
        const int index = int(i);
        auto button = std::make_shared<OptionButton>(option.frame);
        button->setClipsToBounds(true);
        button->layer().setCornerRadius(5);
        button->layer().setBorderWidth(1);
        button->setTitle(option.title);
        button->setTitleColor(kBlue);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateSelected);
        button->setFont(ui::Font::systemFont(15));
        // optionButton finds the button again by this tag, which therefore has to be
        // kOptionTagBase plus the index; with a base of 100, the third option has tag 102.
        button->setTag(option.tag);
        setChosenLook(*button, false);
        // The cell owns the button through optionView, so a handler holding a shared pointer to
        // the cell would keep both alive for good. shared_from_this also requires that a
        // shared_ptr already owns the cell, which rules out calling this method from the
        // constructor.
        std::weak_ptr<VoteCommonCell> weakCell = std::static_pointer_cast<VoteCommonCell>(shared_from_this());
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weakCell, index, single] {
            auto cell = weakCell.lock();
            if (!cell)
                return;
            if (single)
                cell->singleAction(index);
            else
                cell->mutileAction(index);
        });
        optionView->addSubview(button);
    }
    if (row.showsCommit) {
        m_commit = std::make_shared<ui::Button>(row.commit);
        m_commit->setClipsToBounds(true);
        m_commit->layer().setCornerRadius(3);
        m_commit->setBackgroundColor(kBlue);
        m_commit->setFont(ui::Font::systemFont(19));
        m_commit->setTitle("提交");
        m_commit->setTitleColor(ui::Color::whiteColor());
        std::weak_ptr<VoteCommonCell> weakCell = std::static_pointer_cast<VoteCommonCell>(shared_from_this());
        m_commit->addTarget(this, ui::ControlEvent::TouchUpInside, [weakCell] {
            if (auto cell = weakCell.lock())
                cell->commit();
        });
        optionView->addSubview(m_commit);
    }
    // Each result is a container whose parts are placed in its own coordinates. The track is added
    // before the bar, so the coloured bar is drawn over the grey track.
    for (const auto& result : row.results) {
        auto container = std::make_shared<ui::View>(result.container);
        container->setBackgroundColor(ui::Color::clearColor());
        auto text = makeLabel(result.label, ui::Font::systemFont(14), ui::Color::fromRGB255(77, 77, 77));
        text->setText(result.text);
        auto track = std::make_shared<ui::View>(result.track);
        track->setBackgroundColor(ui::Color::fromRGB255(243, 243, 243));
        auto bar = std::make_shared<ui::View>(result.bar);
        bar->setBackgroundColor(ui::Color::fromRGB255(83, 125, 199));
        auto percent = makeLabel(result.percentLabel, ui::Font::systemFont(11), ui::Color::fromRGB255(77, 77, 77));
        percent->setText(result.percent);
        for (const auto& view : std::vector<std::shared_ptr<ui::View>> { text, track, bar, percent })
            container->addSubview(view);
        optionView->addSubview(container);
    }
}

std::shared_ptr<ui::Button> VoteCommonCell::optionButton(int index) const
{
    // The cast passes a null on, so an index without a button, as in a row showing results, gives
    // null; the tap methods check for that.
    return std::dynamic_pointer_cast<ui::Button>(optionView->viewWithTag(TopicVoteLayout::kOptionTagBase + index));
}

// Clears the look of the other buttons first, then toggles this one. With option 1 chosen, a tap
// on option 2 resets button 1 and leaves only option 2's id in the list; a second tap on option 2
// empties it.
void VoteCommonCell::singleAction(int index)
{
    auto button = optionButton(index);
    if (!voteInfo || !button)
        return;
    const int count = int(voteInfo->optionItemsArray.size());
    for (int i = 0; i < count; ++i) {
        auto other = optionButton(i);
        if (other && other != button)
            setChosenLook(*other, false);
    }
    if (button->isSelected()) {
        setChosenLook(*button, false);
        votedOptionsArray.clear();
        return;
    }
    // Finding a button proves only that its tag exists, so the index is checked against the
    // present vote before it picks an id.
    if (index < 0 || index >= count)
        return;
    setChosenLook(*button, true);
    votedOptionsArray = { voteInfo->optionItemsArray[size_t(index)]->opid };
}

// The button's selected flag decides whether the id is added or removed. Ids stand in the order of
// the taps: tapping 2, 0 and 2 again leaves only option 0's id.
void VoteCommonCell::mutileAction(int index)
{
    auto button = optionButton(index);
    if (!button)
        return;
    if (button->isSelected()) {
        setChosenLook(*button, false);
        removeVotedOption(index);
    } else {
        setChosenLook(*button, true);
        addVotedOption(index);
    }
}

void VoteCommonCell::addVotedOption(int index)
{
    if (!voteInfo || index < 0 || size_t(index) >= voteInfo->optionItemsArray.size())
        return;
    // Nothing here looks for a duplicate; mutileAction avoids one by adding only when the button
    // was not selected.
    votedOptionsArray.push_back(voteInfo->optionItemsArray[size_t(index)]->opid);
}

void VoteCommonCell::removeVotedOption(int index)
{
    if (!voteInfo || index < 0 || size_t(index) >= voteInfo->optionItemsArray.size())
        return;
    // Erases every entry equal to the id, and does nothing when there is none.
    std::erase(votedOptionsArray, voteInfo->optionItemsArray[size_t(index)]->opid);
}

// Leaves the choice as it is. The callback receives a reference to the cell's own list, so it has
// to copy the ids before it lays this row out again, which empties that list.
void VoteCommonCell::commit()
{
    if (vote)
        vote(votedOptionsArray, belongSection, belongRow);
}
