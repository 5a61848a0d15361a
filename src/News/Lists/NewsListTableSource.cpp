/*
 * Turns the positions of a news list's table into filled cells and section headers. NewsListTable
 * decides the kind of each row and its height; this code takes a cell from the pool under that
 * kind's identifier, or makes one, and fills it from the item. Simple rows use plain cells whose
 * content is removed and rebuilt on each pass, while news and question rows have cell classes that
 * keep their views and are refilled. Taps inside cells and headers leave through callbacks that
 * the owner sets, and an unset one does nothing.
 */
#include "News/Lists/NewsListTableSource.h"

#include "Community/AskAnswerTableViewCell.h"
#include "Community/QuestionRowLayout.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Util/DataTime.h"
#include "Model/Util/ImageExtend.h"
#include "Model/Util/SystemUtils.h"
#include "News/Lists/HomeCell.h"
#include "News/Lists/MessageTreeTableViewCell.h"
#include "News/Lists/MiniCommentCell.h"
#include "News/Lists/MutilPicTableViewCell.h"
#include "News/Lists/NavsView.h"
#include "News/Lists/NewsCellParts.h"
#include "News/Lists/NewsRowLayout.h"
#include "News/Lists/PictureJokeCell.h"
#include "News/Lists/QuestionTags.h"
#include "News/Lists/TurethCell.h"
#include "News/Lists/WindowTableViewCell.h"
#include "Views/HorizonLine.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

using Kind = NewsListTable::RowKind;
using NewsCellParts::grey;

namespace {

double screenWidth()
{
    return ui::Screen::main().bounds().width();
}

void clearContent(ui::TableViewCell& cell)
{
    auto& content = cell.contentView();
    // The loop ends because each removal shortens the subview list; taking from the back avoids
    // shifting the rest.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
}

// A cell of the kind from the table's pool, or a new one.
template<typename Cell, typename... Args>
std::shared_ptr<Cell> reused(ui::TableView& tableView, const char* identifier, Args&&... args)
{
    // A pooled cell of another class fails the cast and is replaced by a new one, so the caller
    // always gets the type it asked for.
    auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(identifier));
    if (!cell) {
        // The extra arguments reach the constructor only here; a cell from the pool keeps the
        // values it was built with.
        cell = std::make_shared<Cell>(identifier, std::forward<Args>(args)...);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    return cell;
}

// Tags the button and binds its action again, to the row the cell shows now: a reused cell
// drops the action of the row it showed before.
void wire(const std::shared_ptr<ui::Button>& button, const void* owner, int tag, std::function<void()> action)
{
    button->setTag(tag);
    button->removeTarget(owner);
    button->addTarget(owner, ui::ControlEvent::TouchUpInside, std::move(action));
}

}

// Looks the item up by the number in its funcstr. Without a hasRead callback, items count as
// unread.
bool NewsListTableSource::isRead(const NewsUnit& item) const
{
    return hasRead && hasRead(base::Text::intValue(item.funcstr));
}

std::shared_ptr<ui::TableViewCell> NewsListTableSource::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path)
{
    // Kinds that do not need a news item return from the switch; the rest fall through to newsAt.
    // Each path returns a cell, with an empty plain one for a position that has nothing to show.
    auto kind = table.kindAt(path.section, path.row);
    switch (kind) {
    case Kind::LoadMore: {
        auto cell = plainCell(tableView, "CellFresh");
        // The two cases colour different views: a timeline paints the content view white, other
        // lists make the cell itself clear so the table's background shows.
        if (table.isTimeline())
            cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        else
            cell->setBackgroundColor(ui::Color::clearColor());
        return cell;
    }
    case Kind::Day:
        return dayCell(tableView, path.section);
    case Kind::FocusPicture:
        return focusCell(tableView);
    case Kind::Headline:
        return headlineCell(tableView);
    case Kind::Question:
        return questionCell(tableView, path.row);
    case Kind::None:
        return plainCell(tableView, "CellFresh");
    default:
        break;
    }
    auto item = table.newsAt(path.section, path.row);
    // Guards the dereference below, should the kind and the item at a position disagree.
    if (!item)
        return plainCell(tableView, "CellFresh");
    if (kind == Kind::Navigation)
        return navigationCell(tableView, item, table.rowHeight(path.section, path.row));
    // Section 0 reaches this point only for a question channel's top items, so the section number
    // tells newsCell to leave the tag out.
    return newsCell(tableView, kind, *item, path.section == 0);
}

// Only the creation is settled here. A pooled cell still carries the content of its last row, so
// callers that add views call clearContent first.
std::shared_ptr<ui::TableViewCell> NewsListTableSource::plainCell(ui::TableView& tableView, const char* identifier)
{
    auto cell = tableView.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> NewsListTableSource::focusCell(ui::TableView& tableView)
{
    auto cell = plainCell(tableView, "CellAddsPic");
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    // The picture is added anew on each pass; without clearing, a reused cell would stack one
    // picture on another.
    clearContent(*cell);
    if (table.rollArray.empty())
        return cell;
    auto picture = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, screenWidth(), 160 });
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can make the image larger than the 160 pt row, and clipping keeps it from
    // covering the headline row below.
    picture->setClipsToBounds(true);
    NewsCellParts::loadPicture(picture, table.rollArray.front()->thumbImgaeUrl, "background_160");
    cell->contentView()->addSubview(picture);
    return cell;
}

// Rebuilds the second head row from the first roll item. The frames come from
// NewsRowLayout::headlineRow, which also gives the row's height in NewsListTable, so cell and row
// fit as long as the table's width equals the screen's.
std::shared_ptr<ui::TableViewCell> NewsListTableSource::headlineCell(ui::TableView& tableView)
{
    auto cell = plainCell(tableView, "CellAbstract");
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    clearContent(*cell);
    if (table.rollArray.empty())
        return cell;
    const auto& item = *table.rollArray.front();
    double width = screenWidth();
    auto row = NewsRowLayout::headlineRow(item, width);
    auto& content = cell->contentView();
    // Two lines are allowed so that the two-character tag can break inside a narrow frame.
    auto tag = NewsCellParts::label(ui::Font::systemFont(10), ui::Color::whiteColor(), 2);
    tag->setFrame(row.tag);
    tag->setBackgroundColor(ui::Color::fromRGB255(4, 62, 136));
    tag->setText("头条");
    content->addSubview(tag);
    auto title = NewsCellParts::label(ui::Font::boldSystemFont(19), NewsCellParts::titleColor(isRead(item)), 0);
    title->setFrame(row.title);
    title->setText(item.title);
    content->addSubview(title);
    // The quote mark and the abstract appear together or not at all; the layout decides which.
    if (row.hasAbstract) {
        auto quote = NewsCellParts::picture("quotes");
        quote->setFrame(row.quote);
        content->addSubview(quote);
        auto abstract = NewsCellParts::label(ui::Font::systemFont(13), grey(122), 0);
        abstract->setFrame(row.abstract);
        abstract->setAttributedText(std::make_shared<ui::AttributedString>(NewsRowLayout::headlineAbstract(item.abstract)));
        content->addSubview(abstract);
    }
    auto countFont = ui::Font::named("Helvetica Neue", 11);
    // Describes the three icon and label pairs as data, so one loop builds them. The time differs
    // from the two counts in font and grey, and an item without a date gets an empty time text.
    const struct {
        const char* icon;
        ui::Rect iconFrame;
        ui::Rect labelFrame;
        std::string text;
        ui::Font font;
        ui::Color colour;
    } marks[] = {
        { "icon_comment", row.cmtIcon, row.cmtLabel, row.cmtText, countFont, grey(169) },
        { "news_good", row.goodIcon, row.goodLabel, row.goodText, countFont, grey(169) },
        { "icon_time", row.timeIcon, row.timeLabel, item.ndate ? SystemUtils::chineseStyleStringByTime(*item.ndate) : std::string(),
            ui::Font::systemFont(12), grey(184) },
    };
    for (const auto& mark : marks) {
        auto icon = NewsCellParts::picture(mark.icon);
        icon->setFrame(mark.iconFrame);
        content->addSubview(icon);
        auto label = NewsCellParts::label(mark.font, mark.colour);
        label->setFrame(mark.labelFrame);
        label->setText(mark.text);
        content->addSubview(label);
    }
    auto line = std::make_shared<ui::View>(row.line);
    line->setBackgroundColor(grey(235));
    content->addSubview(line);
    return cell;
}

// Draws the heading at row 0 of a timeline day. The section must be a real day, since timeArray is
// indexed without a check; kindAt gives the load-more section its own kind before a day can be
// chosen.
std::shared_ptr<ui::TableViewCell> NewsListTableSource::dayCell(ui::TableView& tableView, int section)
{
    auto cell = plainCell(tableView, "CellHead");
    cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
    clearContent(*cell);
    // Style 4 has its own icon, and the label's colour is chosen from the same style, so the two
    // are changed together.
    auto icon = NewsCellParts::picture(table.style == 4 ? "newstree_time_blue" : "newstree_time");
    icon->setFrame({ 10, 20, 20, 20 });
    cell->contentView()->addSubview(icon);
    auto label = NewsCellParts::label(ui::Font::boldSystemFont(18), MessageTreeTableViewCell::styleColor(table.style));
    label->setFrame({ 37, 18, 200, 22 });
    label->setText(DataTime::weekdayStringFromDate(table.timeArray[static_cast<size_t>(section)]));
    cell->contentView()->addSubview(label);
    return cell;
}

// Fills the cell class that belongs to the kind. The query and the search flag go only to cells
// that can highlight a title, and the read state only to those that show it.
std::shared_ptr<ui::TableViewCell> NewsListTableSource::newsCell(ui::TableView& tableView, Kind kind, const NewsUnit& item, bool topOfQuestions)
{
    bool read = isRead(item);
    switch (kind) {
    case Kind::BigPicture: {
        auto cell = reused<WindowTableViewCell>(tableView, "CellWindow");
        cell->contentView()->setBackgroundColor(ui::Color::whiteColor());
        // The cell gets its own copy of the item, so it does not depend on the list keeping the
        // original while the cell is on screen.
        cell->showEntity = std::make_shared<NewsUnit>(item);
        // Must agree with the flag NewsListTable::rowHeight passes to bigPictureRow, or the
        // content would not match the row's height. A "zt" item shows its tag in section 1 but not
        // among a question channel's top items.
        bool tagMode = !topOfQuestions && item.func == "zt";
        if (tagMode)
            cell->tagLabel->setText(item.iconStr);
        cell->resetViewLoadAction(tagMode);
        cell->timeLabel->setText(DataTime::getPostBarTimeAction(item.ntime));
        // Comes after resetViewLoadAction because showTitle copies the title's current frame; a
        // later change to that frame would not reach the keyword label.
        NewsCellParts::showTitle(*cell->titleLabel, *cell->colorLabel, item.title, table.fromSearch, query);
        cell->sethasReaded(read);
        return cell;
    }
    case Kind::MultiPicture: {
        auto cell = reused<MutilPicTableViewCell>(tableView, "CellMP");
        cell->fill(item, table.fromSearch, query, read);
        return cell;
    }
    case Kind::CommentStyle: {
        auto cell = reused<MiniCommentCell>(tableView, "CellMINI");
        cell->fill(item);
        return cell;
    }
    case Kind::PictureStyle: {
        auto cell = reused<PictureJokeCell>(tableView, "CellJOKE");
        cell->fill(item);
        return cell;
    }
    case Kind::PeriodStyle: {
        auto cell = reused<TurethCell>(tableView, "CellREAL");
        cell->fill(item, table.fromSearch, query, read);
        return cell;
    }
    case Kind::TimelineItem: {
        // The style is a constructor argument, so it applies when the cell is made, while fill
        // carries only what changes from row to row.
        auto cell = reused<MessageTreeTableViewCell>(tableView, "CellMessage", table.style);
        cell->setBackgroundColor(ui::Color::whiteColor());
        cell->fill(item, read);
        return cell;
    }
    // Takes the one-picture rows, including ad rows. The layout is computed here and handed over
    // with the address and the time text, so the cell does not need the item.
    default: {
        auto cell = reused<HomeCell>(tableView, "CellOne");
        cell->apply(NewsRowLayout::onePictureRow(item), item.thumbImgaeUrl, DataTime::getPostBarTimeAction(item.ntime),
            table.fromSearch, query, read);
        return cell;
    }
    }
}

std::shared_ptr<ui::TableViewCell> NewsListTableSource::navigationCell(ui::TableView& tableView, const std::shared_ptr<NewsUnit>& item, double height)
{
    auto cell = plainCell(tableView, "CellIdNaviview");
    clearContent(*cell);
    auto block = std::dynamic_pointer_cast<BlockUnit>(item);
    // An item marked as navigation need not be a BlockUnit. Its NewsUnit part is copied into a new
    // block, and the fields only a block has keep their defaults, the same defaults the row height
    // is computed from.
    if (!block) {
        block = std::make_shared<BlockUnit>();
        static_cast<NewsUnit&>(*block) = *item;
    }
    // initWithNavs only measures; reloadData builds the picture and button. The delegate is set
    // between them, though it is read only when a tap is reported.
    auto navs = NavsView::initWithNavs({ block });
    navs->delegate = navsDelegate;
    navs->navs = { block };
    navs->reloadData();
    cell->contentView()->addSubview(navs);
    double width = screenWidth();
    // The line sits at the bottom of the row's own height and keeps there as the row resizes.
    cell->setFrame({ 0, 0, width, height });
    // The content view gets its final height before the line is added, so the flexible top margin
    // is measured from the right size. At a height of 172.5 the line starts at 171.5 and stays 1
    // pt above the bottom.
    cell->contentView()->setFrame({ 0, 0, width, height });
    auto line = std::make_shared<HorizonLine>(ui::Rect { 9, height - 1, width - 18, 1 });
    line->setAutoresizingMask(ui::FlexibleTopMargin);
    line->setLineColor(grey(211));
    cell->contentView()->addSubview(line);
    return cell;
}

// Refills a pooled question cell and binds its five buttons to this row. Button tags and closures
// both carry the row number, so they hold only until rows are inserted or removed above it and the
// cell is filled again.
std::shared_ptr<ui::TableViewCell> NewsListTableSource::questionCell(ui::TableView& tableView, int row)
{
    auto cell = reused<AskAnswerTableViewCell>(tableView, "CellAskAnswer");
    cell->setBackgroundColor(ui::Color::clearColor());
    auto item = table.questionAt(1, row);
    if (!item)
        return cell;
    cell->showEntity = item;
    cell->askUserNameLabel->setText(item->username);
    cell->askTimeLabel->setText(DataTime::withoutSeconds(item->ask_time));
    cell->askTitleLabel->setText(item->question);
    cell->answerNameLabel->setText(item->answer_username);
    cell->answerTimeLabel->setText(DataTime::withoutSeconds(item->answer_time));
    // cutText gives a value only when the answer has to be shortened. That one result decides both
    // the text and the button: with a value, the cut text and the button show; without one, the
    // full answer shows and the button is hidden.
    auto cutAnswer = QuestionRowLayout::cutText(item->answer, item->isAnswerOpen);
    cell->answerMoreButton->setHidden(!cutAnswer);
    cell->answerContentLabel->setText(cutAnswer ? *cutAnswer : item->answer);
    // Runs once the texts and the button's visibility are set, so the cell can work from the new
    // row's state.
    cell->resetViewShowAction();
    // The callback is copied into the closure when the cell is filled, so replacing it on the
    // source later affects a row only after its cell is filled again.
    wire(cell->contentMoreButton, this, QuestionTags::contentMore(row), [action = contentMoreButtonClicked, row] {
        if (action)
            action(row);
    });
    wire(cell->answerMoreButton, this, QuestionTags::answerMore(row), [action = answerMoreButtonClicked, row] {
        if (action)
            action(row);
    });
    const std::shared_ptr<ui::Button> pictures[] { cell->pic1Button, cell->pic2Button, cell->pic3Button };
    // Each button reports the row and its own place: the second picture of row 4 calls the
    // callback with 4 and 1.
    for (int index = 0; index < 3; ++index) {
        wire(pictures[index], this, QuestionTags::picture(row, index), [action = picButtonClicked, row, index] {
            if (action)
                action(row, index);
        });
    }
    return cell;
}

// Returns null where no header is wanted. The sections that get a view are the ones
// NewsListTable::headerHeight gives a height, so the two must be changed together.
std::shared_ptr<ui::View> NewsListTableSource::tableView_viewForHeaderInSection(ui::TableView&, int section)
{
    // A blank white strip, as high as the 20 pt header height of the load-more section.
    if (table.isTimeline() && section == static_cast<int>(table.timeArray.size())) {
        auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, screenWidth(), 20 });
        view->setBackgroundColor(ui::Color::whiteColor());
        return view;
    }
    if (!table.showsAreaHead(section))
        return nullptr;
    return table.isTimeline() ? dayHeader(section) : areaHead();
}

// Builds the local channel's head: a button with the area name, a hint with an arrow, and a clear
// button over the hint. Both buttons run the same callback. The view is built anew on each call,
// so a changed area shows after the table asks for the header again.
std::shared_ptr<ui::View> NewsListTableSource::areaHead()
{
    double width = screenWidth();
    auto head = std::make_shared<ui::View>(ui::Rect { 0, 0, width, 56 });
    head->setBackgroundColor(ui::Color::whiteColor());
    auto red = ui::Color::fromRGB255(212, 44, 44);
    auto choose = std::make_shared<ui::Button>(ui::Rect { 10, 14, 70, 28 });
    choose->setBackgroundColor(red);
    choose->layer().setCornerRadius(3);
    choose->setFont(ui::Font::systemFont(15));
    choose->setTitleColor(ui::Color::whiteColor());
    choose->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromWhite(0, 0.15), { 70, 28 }), ui::ControlStateHighlighted);
    choose->setTitle(area);
    // Copied once and captured by value in both buttons, so neither closure reaches back into this
    // object.
    auto action = areaChooseAction;
    choose->addTarget(this, ui::ControlEvent::TouchUpInside, [action] {
        if (action)
            action();
    });
    head->addSubview(choose);
    auto label = NewsCellParts::label(ui::Font::systemFont(15), red);
    label->setFrame({ 88, 14, 125, 28 });
    label->setText("更多地区 点此切换");
    head->addSubview(label);
    auto arrow = NewsCellParts::picture("area_more");
    arrow->setFrame({ 220, 19, 18, 18 });
    head->addSubview(arrow);
    // Half a point high and ending at 56, it closes the bottom edge of the head.
    auto line = std::make_shared<ui::View>(ui::Rect { 10, 55.5, width - 20, 0.5 });
    line->setBackgroundColor(grey(220));
    head->addSubview(line);
    // Added last, so it lies over the hint and the arrow and takes their taps. It starts at 88,
    // right of the area button, and on a width of 320 is 222 wide, ending 10 pt before the edge.
    auto more = std::make_shared<ui::Button>(ui::Rect { 88, 0, width - 98, 56 });
    more->addTarget(this, ui::ControlEvent::TouchUpInside, [action] {
        if (action)
            action();
    });
    head->addSubview(more);
    return head;
}

// Builds a header naming the day of a section, with the same icon and label places as dayCell but
// a fixed colour. The section must be below the number of days, because timeArray is indexed
// unchecked.
std::shared_ptr<ui::View> NewsListTableSource::dayHeader(int section)
{
    auto colour = ui::Color::fromRGB255(230, 80, 70);
    auto head = std::make_shared<ui::View>(ui::Rect { 0, 0, screenWidth(), 45 });
    head->setBackgroundColor(ui::Color::whiteColor());
    auto icon = NewsCellParts::picture("newstree_time");
    icon->setFrame({ 10, 20, 20, 20 });
    head->addSubview(icon);
    auto label = NewsCellParts::label(ui::Font::boldSystemFont(18), colour);
    label->setFrame({ 37, 18, 200, 22 });
    label->setText(DataTime::weekdayStringFromDate(table.timeArray[static_cast<size_t>(section)]));
    head->addSubview(label);
    // A short stem from the icon's bottom edge at 40 down to the header's end at 45. Its centre is
    // 19.25 + 0.75 = 20, which is also the centre of the 20 pt icon starting at 10.
    auto mark = std::make_shared<ui::View>(ui::Rect { 19.25, 40, 1.5, 5 });
    mark->setBackgroundColor(colour);
    head->addSubview(mark);
    return head;
}
