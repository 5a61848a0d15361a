/*
 * Builds assets in memory and hands the test's groups to the caller from a task on the main loop.
 * The task reads the groups and the failure when it runs, not when the enumeration is asked for,
 * so changes made in between still count.
 */
#include "support/FakePhotoLibrary.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

namespace testsupport {

std::shared_ptr<FakePhotoLibrary> FakePhotoLibrary::install()
{
    auto library = std::make_shared<FakePhotoLibrary>();
    base::ProcessContext::current().install<services::PhotoLibrary>(library);
    return library;
}

std::shared_ptr<FakePhotoLibrary::Asset> FakePhotoLibrary::photo(const std::string& id, double seconds)
{
    auto asset = std::make_shared<Asset>();
    asset->thumb = ui::Image::filled(ui::Color::fromRGB255(200, 120, 40), { 75, 75 }, 2);
    asset->full = ui::Image::filled(ui::Color::fromRGB255(200, 120, 40), { 320, 240 }, 2);
    asset->taken = base::Date { seconds };
    asset->address = "assets-library://asset/asset.JPG?id=" + id + "&ext=JPG";
    return asset;
}

std::shared_ptr<FakePhotoLibrary::Asset> FakePhotoLibrary::video(const std::string& id, double seconds)
{
    // Starting from a photo gives a video the same pictures and date; only the kind and the
    // address differ.
    auto asset = photo(id, seconds);
    asset->kind = services::PhotoAsset::Type::Video;
    asset->address = "assets-library://asset/asset.MOV?id=" + id + "&ext=MOV";
    return asset;
}

void FakePhotoLibrary::enumerateGroups(std::function<void(const services::PhotoGroup*)> group,
    std::function<void(const std::string& description)> fail)
{
    ++enumerations;
    // The weak pointer keeps a posted task from prolonging the library's life; once the library is
    // gone, neither callback runs.
    std::weak_ptr<FakePhotoLibrary> weak = std::static_pointer_cast<FakePhotoLibrary>(shared_from_this());
    base::RunLoop::main().post([weak, group = std::move(group), fail = std::move(fail)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->failure) {
            if (fail)
                fail(*self->failure);
            return;
        }
        for (const auto& each : self->groups)
            group(&each);
        // The null marks the end of the groups, so an empty library still gets this one call. A
        // failed enumeration never reaches it.
        group(nullptr);
    });
}

}
