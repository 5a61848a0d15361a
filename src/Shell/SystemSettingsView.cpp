/*
 * Lays out the settings panel in fixed points against the screen width and slides it in and out
 * for its host. The header, table and close bar are made once, while the table's single row, which
 * holds the slider, is rebuilt on every load. The font setting goes round through the user
 * defaults: letting the slider go writes its position and a font size, and the next row build
 * reads the position back. Presenting and dismissing work on pointers kept by the host, so the
 * same panel serves one opening after another.
 */
#include "Shell/SystemSettingsView.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Util/ImageExtend.h"
#include "Shell/Base/NightMode.h"
#include "Shell/ShellSettings.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace {

const ui::Color kTextColor = ui::Color::fromRGB255(72, 72, 72);
const ui::Color kLineColor = ui::Color::fromRGB255(220, 220, 220);
// The heights add up: the header takes 64, this row 105, so the close bar starts at 169 and with
// its 47 ends at 216, which is kContentHeight. Changing one means changing the others.
constexpr double kRowHeight = 105;

std::shared_ptr<ui::Label> label(ui::Rect frame, std::string text, double fontSize, ui::TextAlignment alignment)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setFont(ui::Font::systemFont(fontSize));
    made->setTextColor(kTextColor);
    made->setTextAlignment(alignment);
    made->setText(std::move(text));
    return made;
}

}

// The slider's 0 to 100 falls into four quarters: 50 gives 17, while 50.5 already gives 20. A
// value above 75 gives 23, with no upper check.
int SystemSettingsView::detailFontForSliderValue(double value)
{
    if (value <= 25)
        return 14;
    if (value <= 50)
        return 17;
    if (value <= 75)
        return 20;
    return 23;
}

std::shared_ptr<SystemSettingsView> SystemSettingsView::initWithFrame(ui::Rect frame)
{
    auto panel = std::make_shared<SystemSettingsView>(frame);
    // Building is a separate step because build() calls shared_from_this(), which needs a shared
    // pointer that already owns the panel; the constructor is too early for that.
    panel->build();
    return panel;
}

SystemSettingsView::SystemSettingsView(ui::Rect frame)
    : ui::View(frame)
{
}

void SystemSettingsView::build()
{
    const double width = ui::Screen::main().bounds().width();
    setBackgroundColor(ui::Color::whiteColor());

    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 64));
    header->setBackgroundColor(ui::Color::fromRGB255(250, 248, 251));
    auto title = label(ui::Rect(0, 20, width, 44), "设置", 21, ui::TextAlignment::Center);
    title->setTextColor(ui::Color::fromRGB255(212, 44, 44));
    header->addSubview(title);
    auto line = std::make_shared<ui::View>(ui::Rect(0, 63.5, width, 0.5));
    line->setBackgroundColor(kLineColor);
    header->addSubview(line);
    addSubview(header);

    // Added after the header, so it covers the header's top 20 points; the title starts at 20 for
    // that reason.
    auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, width, 20));
    strip->setBackgroundColor(ui::Color::blackColor());
    addSubview(strip);

    contentTableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, width, kRowHeight));
    auto self = std::static_pointer_cast<SystemSettingsView>(shared_from_this());
    contentTableView->setDataSource(self);
    contentTableView->setDelegate(self);
    contentTableView->setSeparatorColor(kLineColor);
    contentTableView->setScrollEnabled(false);
    addSubview(contentTableView);

    closeButton = std::make_shared<ui::Button>(ui::Rect(0, 169, width, 47));
    closeButton->setImage(ui::Image::named("person_up"));
    // The panel holds the button and the button holds this handler, so a strong capture would be a
    // cycle that keeps the panel alive for good.
    closeButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr<SystemSettingsView>(self)] {
        if (auto self = weak.lock())
            self->closeButtonClicked();
    });
    addSubview(closeButton);
    contentTableView->reloadData();
}

// Only panel is tested, so the host must keep or reset both pointers together. The height,
// delegate and backdropTapped count on the first opening alone; a later call reuses what that one
// set up.
void SystemSettingsView::present(std::shared_ptr<SystemSettingsView>& panel, std::shared_ptr<ui::View>& backdrop,
    double height, double duration, const std::shared_ptr<SystemSettingsDelegate>& delegate,
    std::function<void()> backdropTapped, std::function<void()> shown)
{
    const auto screen = ui::Screen::main().bounds();
    if (panel) {
        panel->reloadDataAction();
    } else {
        panel = initWithFrame(ui::Rect(0, -height, screen.width(), height));
        panel->delegate = delegate;
        backdrop = std::make_shared<ui::View>(screen);
        backdrop->setBackgroundColor(ui::Color::blackColor());
        backdrop->setAlpha(0);
        backdrop->setUserInteractionEnabled(true);
        auto cover = std::make_shared<ui::Button>(ui::Rect(0, 0, screen.width(), screen.height()));
        cover->addTarget(backdrop.get(), ui::ControlEvent::TouchUpInside, std::move(backdropTapped));
        backdrop->addSubview(cover);
    }
    if (auto window = ui::Application::shared().keyWindow()) {
        // The backdrop goes in before the panel: it spans the whole screen and its button takes
        // taps, so it has to lie beneath.
        NightMode::addUnderShade(*window, backdrop);
        NightMode::addUnderShade(*window, panel);
    }
    ui::View::animate(duration, [panel, back = backdrop] {
        auto frame = panel->frame();
        frame.origin.y = 0;
        panel->setFrame(frame);
        back->setAlpha(0.4);
    }, [shown = std::move(shown)](bool) {
        if (shown)
            shown();
    });
}

// Both pointers must be set. The host's fields are left as they are, which lets the next present()
// reuse the views.
void SystemSettingsView::dismiss(const std::shared_ptr<SystemSettingsView>& panel, const std::shared_ptr<ui::View>& backdrop,
    double duration, std::function<void()> hidden)
{
    ui::View::animate(duration, [panel, backdrop] {
        auto frame = panel->frame();
        // A panel 216 high ends at y -216, just above the window, where the next opening starts
        // its slide.
        frame.origin.y = -frame.height();
        panel->setFrame(frame);
        backdrop->setAlpha(0);
    }, [panel, backdrop, hidden = std::move(hidden)](bool) {
        // Removal waits for the completion, since taking the views off earlier would cut the slide
        // short.
        panel->removeFromSuperview();
        backdrop->removeFromSuperview();
        if (hidden)
            hidden();
    });
}

void SystemSettingsView::reloadDataAction()
{
    contentTableView->reloadData();
}

void SystemSettingsView::closeButtonClicked()
{
    if (auto host = delegate.lock())
        host->closeViewAction();
}

// Runs throughout a drag, so it leaves the settings alone; a row rebuilt before the release goes
// back to the stored position.
void SystemSettingsView::scrub()
{
    if (m_slider)
        sliderValue = m_slider->value();
}

void SystemSettingsView::endScrubbing()
{
    if (!m_slider)
        return;
    const double value = m_slider->value();
    auto& defaults = base::UserDefaults::standard();
    // The two keys are written as a pair so that slider and article text agree: letting go at 60
    // stores 60 and font size 20.
    defaults.set(kSettingsFontKey, value);
    defaults.set(kDetailFontKey, detailFontForSliderValue(value));
    (void)defaults.synchronize();
}

void SystemSettingsView::pushButtonClicked()
{
    // Any stored value other than "yes", or none, counts as off, so the first toggle turns push
    // on.
    ShellSettings::setPush(!ShellSettings::pushIsOn());
    contentTableView->reloadData();
}

void SystemSettingsView::makeCacheClearAction()
{
    auto& images = ui::ImageCache::shared();
    images.clearDisk();
    images.clearMemory();
    // Narrower than ShellSettings::clearCaches: the stored news lists, question categories and
    // printed-paper index stay in the database.
    DataBaseOperations::shareInst().clearDetailAction();
    ShellSettings::removeCachedListPages();
    contentTableView->reloadData();
}

void SystemSettingsView::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex)
{
    if (alertView.tag() == kCacheAlertTag && buttonIndex == 1)
        makeCacheClearAction();
}

int SystemSettingsView::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return 1;
}

double SystemSettingsView::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> SystemSettingsView::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    static const std::string identifier = "cellIdentifer";
    auto cell = tableView.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    }
    // The row is built afresh on every reload.
    const auto& content = cell->contentView();
    // A reused cell still carries the labels and slider of its last build, which would pile up.
    // The list is read again on each pass because removal shrinks it.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();

    const double width = ui::Screen::main().bounds().width();
    content->addSubview(label(ui::Rect(0, 5, 55, 100), "小", 13, ui::TextAlignment::Right));
    content->addSubview(label(ui::Rect(20, 20, width - 40, 22), "正文字号", 16, ui::TextAlignment::Center));

    // On a screen 320 wide the slider runs from 62.5 to 257.5, between the small label ending at
    // 55 and the large one starting at 262.
    m_slider = std::make_shared<ui::Slider>(ui::Rect((width - 195) / 2, 35, 195, 40));
    m_slider->setBackgroundColor(ui::Color::clearColor());
    m_slider->setMinimumValue(0);
    m_slider->setMaximumValue(100);
    m_slider->setValue(base::UserDefaults::standard().doubleValue(kSettingsFontKey));
    auto track = ImageExtend::imageWithColor_size(ui::Color::fromRGB255(184, 184, 184), ui::Size(50, 3));
    m_slider->setMinimumTrackImage(track);
    m_slider->setMaximumTrackImage(track);
    m_slider->setThumbImage(ui::Image::named("settings_font"));
    std::weak_ptr<SystemSettingsView> weak = std::static_pointer_cast<SystemSettingsView>(shared_from_this());
    m_slider->addTarget(this, ui::ControlEvent::ValueChanged, [weak] {
        if (auto self = weak.lock())
            self->scrub();
    });
    // A drag can end on the slider, outside it or by cancellation; each must store the position,
    // or the next reload would undo it.
    for (auto event : { ui::ControlEvent::TouchUpInside, ui::ControlEvent::TouchUpOutside, ui::ControlEvent::TouchCancel }) {
        m_slider->addTarget(this, event, [weak] {
            if (auto self = weak.lock())
                self->endScrubbing();
        });
    }
    content->addSubview(m_slider);
    content->addSubview(label(ui::Rect(width - 58, 5, 58, 100), "大", 19, ui::TextAlignment::Left));
    return cell;
}
