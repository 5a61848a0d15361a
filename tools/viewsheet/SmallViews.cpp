// The small shared views: lines and labels, the badge, page dots, the media tile, the image
// switch, and the spare views.

#include "tools/viewsheet/ViewSheet.h"

#include "Views/ArcLine.h"
#include "Views/BadgeView.h"
#include "Views/ColorLabel.h"
#include "Views/CoverView.h"
#include "Views/CustomPageControl.h"
#include "Views/CustomStatusBar.h"
#include "Views/CustomSwitch.h"
#include "Views/ForiOS5AttributeLabel.h"
#include "Views/HorizonLine.h"
#include "Views/ImageButton.h"
#include "Views/ImageDeleteView.h"
#include "Views/LongBanner.h"
#include "Views/NDNavbar.h"
#include "Views/VerticalLine.h"
#include "platform/base/Text.h"
#include "platform/ui/Renderer.h"

namespace viewsheet {

namespace {

// A plain coloured view at the origin, used as the host that gives a sample its picture size, and
// as the white ground of the switch pictures.
std::shared_ptr<ui::View> ground(ui::Size size, ui::Color color = ui::Color::whiteColor())
{
    auto view = std::make_shared<ui::View>(ui::Rect { { 0, 0 }, size });
    view->setBackgroundColor(color);
    return view;
}

// The badge's frame fills the 60 × 30 host; `showHeight` is passed on separately and is set before
// the value.
std::shared_ptr<ui::View> badge(const char* value, double showHeight)
{
    auto host = ground({ 60, 30 });
    auto view = std::make_shared<BadgeView>(ui::Rect { 0, 0, 60, 30 });
    view->setShowHeight(showHeight);
    view->setBadgeValue(value);
    host->addSubview(view);
    return host;
}

// The switch's two 40 × 18 buttons lie 22.6 pt apart and overlap; the one in front covers the
// other's near end. Each picture is therefore one half of a slide: a coloured band with its word
// at one end and a knob at the other, where the two pictures overlap, so that the switch shows one
// word and one knob in either state. With arrange 0 the on button lies left of the off button:
// the on picture has its band on the left, the off picture on the right; arrange 1 the reverse.
constexpr double kBandBeforeKnob = 22.3; // the width of a band on the left
// Worked out for arrange 0: the on picture's knob area runs from 22.3 to 40, its middle at 31.15.
// The off picture starts at 22.6, so its knob area runs from 22.6 to 40.6, its middle at 31.6. The
// two knobs lie within half a point of each other, so a change to either constant or to the button
// spacing pulls them apart.
constexpr double kKnobBeforeBand = 18; // the width of a knob on the left

// Lays out the band and the knob as ordinary views on a white ground, then draws that small tree
// into an image. The views are dropped on return; just the picture is kept.
std::shared_ptr<ui::Image> switchPicture(const char* word, ui::Color color, bool bandOnLeft)
{
    const double split = bandOnLeft ? kBandBeforeKnob : kKnobBeforeBand;
    // The two areas meet at `split` and fill the picture without a gap: 22.3 + 17.7 with the band
    // on the left, 18 + 22 with the knob on the left.
    const ui::Rect left { 0, 0, split, CustomSwitch::Height };
    const ui::Rect right { split, 0, CustomSwitch::Width - split, CustomSwitch::Height };
    auto picture = ground({ CustomSwitch::Width, CustomSwitch::Height });
    auto band = std::make_shared<ui::Label>(bandOnLeft ? left : right);
    band->setBackgroundColor(color);
    band->setTextColor(ui::Color::whiteColor());
    band->setFont(ui::Font::boldSystemFont(10));
    band->setTextAlignment(ui::TextAlignment::Center);
    band->setText(word);
    picture->addSubview(band);
    const ui::Rect knobArea = bandOnLeft ? right : left;
    constexpr double side = 16;
    // The knob is centred in its area. With the band on the left, the area's middle is 22.3 + 17.7
    // / 2 = 31.15, so the knob spans 23.15 to 39.15 across and 1 to 17 down.
    auto knob = std::make_shared<ui::View>(ui::Rect { knobArea.midX() - side / 2, knobArea.midY() - side / 2, side, side });
    knob->setBackgroundColor(ui::Color::whiteColor());
    // Half the side as radius turns the square into a circle.
    knob->layer().setCornerRadius(side / 2);
    // The knob is white on white; without the grey border it could not be seen.
    knob->layer().setBorderWidth(1);
    knob->layer().setBorderColor(ui::Color::fromRGB255(205, 205, 205));
    picture->addSubview(knob);
    return ui::Renderer::snapshot(*picture, 2);
}

// This test and the one in offPicture are exact opposites, so for any arrange one picture has its
// band on the left and the other on the right. Values other than 1 count as 0.
std::shared_ptr<ui::Image> onPicture(uint64_t arrange) { return switchPicture("ON", ui::Color::fromRGB255(212, 44, 44), arrange != 1); }
std::shared_ptr<ui::Image> offPicture(uint64_t arrange) { return switchPicture("OFF", ui::Color::fromRGB255(150, 150, 150), arrange == 1); }

// The pictures depend on `arrange`, so the same value must go to them and to the switch; otherwise
// the bands would lie at the wrong ends.
std::shared_ptr<ui::View> imageSwitch(uint64_t arrange, uint64_t status)
{
    auto host = ground({ 60, 30 });
    // The margins centre the 40 × 18 switch on its host: 10 + 40 + 10 = 60 and 6 + 18 + 6 = 30.
    auto made = CustomSwitch::fromLayout({ 10, 6, CustomSwitch::Width, CustomSwitch::Height });
    made->setOnImage(onPicture(arrange));
    made->setOffImage(offPicture(arrange));
    made->setArrange(arrange);
    // Status 0 is not set, so those samples show the state the switch has when made.
    if (status)
        made->setStatus(status);
    host->addSubview(made);
    return host;
}

}

// Adds the samples in the order in which they stand here. The functions capture by value what they
// need from the loops, so they stay valid after the loop that made them has ended.
void addSmallViews(Sheet& sheet)
{
    // The first pair fixes the element type, const char* and double, for the braces after it. The
    // captured pointers refer to string literals, which live as long as the program. %g drops the
    // empty decimals, giving "badge 12, height 20".
    for (auto [value, height] : { std::pair { "1", 16.0 }, { "1", 20.0 }, { "12", 20.0 }, { "999", 20.0 } })
        sheet.add(base::Text::format("badge %s, height %g", value, height), [value, height] { return badge(value, height); });
    sheet.add("badge 0 shown (not hidden at zero)", [] {
        auto host = ground({ 60, 30 });
        auto view = std::make_shared<BadgeView>(ui::Rect { 0, 0, 60, 30 });
        // Set before the value, so that the badge already knows to stay visible when it is given
        // "0". The show height is left as the view has it, which is why badge() is not used.
        view->setShouldHideBadgeAtZero(false);
        view->setBadgeValue("0");
        host->addSubview(view);
        return host;
    });

    // Four samples, one for each pairing of arrange and status.
    for (uint64_t arrange : { 0, 1 }) {
        for (uint64_t status : { 0, 1 }) {
            // The casts match the %d in the format; a 64-bit value passed there would be read
            // wrongly.
            sheet.add(base::Text::format("switch arrange %d, status %d", int(arrange), int(status)),
                [arrange, status] { return imageSwitch(arrange, status); });
        }
    }
    sheet.add("switch built in code (unmasked: the off button reaches past it)", [] {
        auto host = ground({ 60, 30 });
        // Built in code, the off button lies 22 pt right of the on button, as with arrange 0.
        auto made = CustomSwitch::withImages(onPicture(0), offPicture(0), 0);
        // No frame is passed to withImages, so the switch is placed by its centre, the middle of
        // the 60 × 30 host.
        made->setCenter({ 30, 15 });
        host->addSubview(made);
        return host;
    });

    sheet.add("keyword label: 岱川 and nba", [] {
        auto label = std::make_shared<ColorLabel>(ui::Rect { 0, 0, 300, 44 });
        label->setFont(ui::Font::boldSystemFont(15));
        label->setText("岱川新闻：岱川日报直播NBA总决赛（第3场）");
        // Both keywords go in as one string. The text has 岱川 twice and NBA in capitals, so the
        // sample also shows how repeats and a difference in case are treated.
        label->setKeyWord("岱川nba");
        // Called last, once the font, text and keywords it works with are set.
        label->showTextAction();
        label->setBackgroundColor(ui::Color::whiteColor());
        return label;
    });
    sheet.add("bold-range label, indent 30", [] {
        auto label = std::make_shared<ForiOS5AttributeLabel>(ui::Rect { 0, 0, 300, 10 });
        label->setFontSize(14);
        label->setFirstlineindent(30);
        // The range covers the first four characters, 岱川日报, the paper's name at the head of the
        // story.
        label->setBoldRangeArray({ { 0, 4 } });
        label->setString("岱川日报讯 本报记者从市交通局获悉，城区三条公交线路自下月起延长运营时间，末班车推迟到晚上十一点。");
        label->setBackgroundColor(ui::Color::whiteColor());
        return label;
    });

    sheet.add("horizontal line 221 grey, 1 pt", [] {
        auto host = ground({ 120, 12 });
        // The line view takes the lower half of the 12 pt host. Its 6 pt frame is taller than the
        // line, which leaves room for the 4 pt line of the next sample.
        auto line = std::make_shared<HorizonLine>(ui::Rect { 0, 6, 120, 6 });
        line->setLineColor(ui::Color::fromRGB255(221, 221, 221));
        host->addSubview(line);
        return host;
    });
    sheet.add("horizontal line red, 4 pt", [] {
        auto host = ground({ 120, 12 });
        auto line = std::make_shared<HorizonLine>(ui::Rect { 0, 6, 120, 6 });
        line->setLineColor(ui::Color::fromRGB255(212, 44, 44));
        line->setLineHeight(4);
        host->addSubview(line);
        return host;
    });
    sheet.add("vertical line, never coloured", [] {
        auto host = ground({ 30, 40 });
        // No colour is set on purpose: the sample shows the line as it looks when its owner never
        // gives it one.
        host->addSubview(std::make_shared<VerticalLine>(ui::Rect { 15, 0, 10, 40 }));
        return host;
    });

    sheet.add("page dots: 5 pages, third current", [] {
        // A dark ground in place of the usual white, for the dot images to stand out against.
        auto host = ground({ 120, 20 }, ui::Color::fromRGB255(82, 82, 82));
        auto dots = std::make_shared<CustomPageControl>(ui::Rect { 0, 0, 120, 20 });
        dots->setActiveImage(ui::Image::named("add_discount_h.png"));
        dots->setInactiveImage(ui::Image::named("add_discount.png"));
        dots->setNumberOfPages(5);
        // Pages count from 0, so 2 is the third. The number of pages is set first, so that page 2
        // exists when it is chosen.
        dots->setCurrentPage(2);
        host->addSubview(dots);
        return host;
    });

    sheet.add("media tile, empty", [] { return std::make_shared<ImageDeleteView>(ui::Rect { 0, 0, 70, 70 }); });
    // The icon and the delete button are both unhidden by hand, as nothing else here tells the
    // tile that it holds a video.
    sheet.add("media tile, video with delete", [] {
        auto tile = std::make_shared<ImageDeleteView>(ui::Rect { 0, 0, 70, 70 });
        tile->imageView()->setImage(ui::Image::named("news_default"));
        tile->iconImageView()->setHidden(false);
        tile->deleteButton()->setHidden(false);
        return tile;
    });

    sheet.add("banner, shown", [] {
        auto host = ground({ 320, 40 });
        // showInView puts the banner on the host and returns it, so the title is filled in
        // afterwards.
        auto banner = LongBanner::showInView(*host);
        banner->titleLabel()->setText("已为您推荐 12 条新闻");
        return host;
    });
    sheet.add("message strip, system message", [] {
        // The strip is given no frame or host; it is returned as it lays itself out. The same goes
        // for the status message below.
        auto bar = std::make_shared<CustomStatusBar>();
        bar->showSystemMessage("您有一条新消息");
        return bar;
    });
    sheet.add("message strip, status message", [] {
        auto bar = std::make_shared<CustomStatusBar>();
        bar->showStatusMessage("同步完成");
        return bar;
    });
    sheet.add("cover view (clear)", [] { return std::make_shared<CoverView>(ui::Rect { 0, 0, 60, 40 }); });
    sheet.add("slide-in bar, shown", [] {
        auto host = ground({ 320, 70 }, ui::Color::fromWhite(0.95));
        // The bar starts at y = -44, its own height above the host and so just out of sight.
        auto bar = std::make_shared<NDNavbar>(ui::Rect { 0, -44, 320, 44 });
        bar->setBackgroundColor(ui::Color::fromRGB255(212, 44, 44));
        // Shown without animation, so the still picture has the bar in its final place and not
        // part of the way in.
        bar->showFromView_Animated(*host, false);
        return host;
    });
    for (bool upper : { true, false }) {
        sheet.add(upper ? "arc shape, top corners" : "arc shape, bottom corners", [upper] {
            auto host = ground({ 100, 40 });
            // Placed 10 pt in from the left and top, so that the border and corners are clear of
            // the picture's edge.
            auto shape = std::make_shared<ArcLine>(ui::Rect { 10, 10, 80, 24 });
            shape->setIsCornerUpper(upper);
            shape->setFillColor(ui::Color::fromRGB255(250, 248, 251));
            shape->setBorderColor(ui::Color::fromRGB255(212, 44, 44));
            host->addSubview(shape);
            return host;
        });
    }
    sheet.add("icon button", [] {
        auto button = std::make_shared<ImageButton>(ui::Rect { 0, 0, 100, 18 });
        button->setBackgroundColor(ui::Color::whiteColor());
        button->iconView()->setImage(ui::Image::named("collect_delete"));
        button->titleLabe()->setText("我的主页和收藏");
        return button;
    });
}

}
