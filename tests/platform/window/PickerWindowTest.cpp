// The image picker in the window: the enrolment's photo tile reached by clicks, its album offered
// as a grid of the album's photos, left by Escape or answered by a click on a photo.

#include "WindowFixture.h"

#include "Model/Entity/EnrollEntity.h"
#include "Special/EnrollFormView.h"
#include "Special/SpecialViewController.h"
#include "Views/ImageDeleteView.h"
#include "platform/base/Paths.h"
#include "platform/services/FolderPhotoLibrary.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/ImagePickerView.h"
#include "platform/services/PhotoAsset.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"

namespace {

// A colour the topic page does not show, for finding the album's photos among the window's pixels.
constexpr uint8_t kPhotoRed = 220, kPhotoGreen = 30, kPhotoBlue = 160;

class PickerWindowTest : public ScreenWindowTest {
protected:
    // Two photos in the album, the newer one first in the picker.
    void fillAlbum()
    {
        const auto album = services::FolderPhotoLibrary::defaultFolder();
        std::filesystem::create_directories(album);
        const std::pair<const char*, ui::Size> photos[] = { { "IMG_0101.JPG", { 640, 480 } }, { "IMG_0102.JPG", { 300, 200 } } };
        int64_t taken = 1450000000;
        for (const auto& [name, size] : photos) {
            auto picture = ui::Image::filled(ui::Color::fromRGB255(kPhotoRed, kPhotoGreen, kPhotoBlue), size);
            std::ofstream(album / name, std::ios::binary) << picture->jpegData(0.9);
            const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(taken += 100));
            std::filesystem::last_write_time(album / name, std::chrono::file_clock::from_sys(when));
        }
    }

    // The enrolment form of the demo topic, reached by the walk's clicks.
    std::shared_ptr<EnrollFormView> enrolmentForm()
    {
        EXPECT_TRUE(walkUpTo(walkpart::topicSteps(), "enrolment form", true)) << "the walk did not reach the enrolment form";
        auto page = top<SpecialViewController>();
        return page ? page->enrollForm() : nullptr;
    }

    // The form's first photo tile brought into sight, clicked, and "从相册选择" clicked in its sheet:
    // the picker, once it shows the album.
    std::shared_ptr<services::ImagePickerController> openAlbum(EnrollFormView& form)
    {
        const EnrollFormView::FieldControls* photos = nullptr;
        for (const auto& controls : form.controls()) {
            if (controls.field && controls.field->icon == "uppic")
                photos = &controls;
        }
        EXPECT_TRUE(photos && !photos->tiles.empty()) << "the form has no photo tile";
        if (!photos || photos->tiles.empty())
            return nullptr;
        const auto& button = *photos->tiles[0]->actionButton();
        auto& table = *top<SpecialViewController>()->tableView;
        const ui::Rect inList = button.convertRectTo(button.bounds(), &table);
        table.setContentOffset({ 0, std::max(0.0, inList.midY() - table.bounds().height() / 2) });
        settle(0.3);
        click(middle(button));
        std::shared_ptr<ui::ActionSheet> sheet;
        EXPECT_TRUE(waitFor([&] { return (sheet = form.sourceSheet()) && sheet->isVisible(); })) << "the click offered no sources";
        if (!sheet)
            return nullptr;
        settle();
        std::shared_ptr<ui::Button> album;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == EnrollFormView::kLibraryTitle)
                album = sheet->buttons()[size_t(i)];
        }
        EXPECT_TRUE(album) << "no \"从相册选择\"";
        if (!album)
            return nullptr;
        click(middle(*album));
        std::shared_ptr<services::ImagePickerController> picker;
        const bool up = waitFor([&] { return (picker = form.picker()) && picker->isViewLoaded() && picker->hasReadLibrary(); });
        EXPECT_TRUE(up) << "the click brought up no picker that read the album";
        settle();
        return up ? picker : nullptr;
    }

    // Whether the window shows the album photo's colour at a point.
    bool showsPhotoAt(ui::Point at)
    {
        const auto pixels = x.pixels();
        const size_t column = size_t(at.x * kScale), row = size_t(at.y * kScale);
        const size_t i = (row * size_t(x.width()) + column) * 4;
        if (i + 3 >= pixels.size())
            return false;
        const auto near = [](uint8_t value, uint8_t wanted) { return std::abs(int(value) - int(wanted)) < 24; };
        return near(pixels[i], kPhotoRed) && near(pixels[i + 1], kPhotoGreen) && near(pixels[i + 2], kPhotoBlue);
    }
};

TEST_F(PickerWindowTest, TheEnrolmentsAlbumShowsItsPhotosAndEscapeLeavesAWindowThatStillAnswers)
{
    fillAlbum();
    auto form = enrolmentForm();
    ASSERT_TRUE(form) << "no enrolment form";
    auto picker = openAlbum(*form);
    ASSERT_TRUE(picker);

    // The album's photos, drawn in the window as thumbnails.
    auto grid = picker->pickerView();
    ASSERT_GE(grid->items().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitFor([&] { return grid->thumbnailOfItem(i) != nullptr; })) << "photo " << i << " got no thumbnail";
        settle();
        auto tile = grid->tileForItem(i);
        ASSERT_TRUE(tile);
        EXPECT_TRUE(showsPhotoAt(middle(*tile))) << "the window does not show photo " << i;
    }

    // Escape cancels the picker, and the topic is still there to click.
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !form->picker() && !walk->app()->window()->rootViewController()->presentedViewController(); }))
        << "Escape left the picker up";
    settle();
    ASSERT_TRUE(top<SpecialViewController>()) << "Escape went back past the topic";
    auto again = openAlbum(*form);
    ASSERT_TRUE(again) << "the window no longer answers clicks";
    click(middle(*again->pickerView()->cancelButton()));
    ASSERT_TRUE(waitFor([&] { return !form->picker(); })) << "\"取消\" left the picker up";
}

TEST_F(PickerWindowTest, AClickOnAnAlbumPhotoPutsItInTheEnrolmentsTile)
{
    fillAlbum();
    auto form = enrolmentForm();
    ASSERT_TRUE(form) << "no enrolment form";
    auto picker = openAlbum(*form);
    ASSERT_TRUE(picker);
    auto grid = picker->pickerView();
    const std::string older = services::FolderPhotoLibrary::assetUrl(services::FolderPhotoLibrary::defaultFolder(),
        services::FolderPhotoLibrary::defaultFolder() / "IMG_0101.JPG");
    const auto& items = grid->items();
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto& asset) { return asset->url() == older; });
    ASSERT_NE(item, items.end());
    auto tile = grid->tileForItem(size_t(item - items.begin()));
    ASSERT_TRUE(tile);

    click(middle(*tile));
    ASSERT_TRUE(waitFor([&] { return !form->picker() && form->values().pictures().size() == 1; })) << "the click picked no photo";
    settle();
    const auto& picture = form->values().pictures()[0];
    EXPECT_EQ(picture->pixelWidth(), 640) << "the whole photo";
    EXPECT_EQ(picture->pixelHeight(), 480);
    EXPECT_TRUE(top<SpecialViewController>());
}

}
