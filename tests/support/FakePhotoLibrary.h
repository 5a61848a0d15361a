#pragma once

#include "platform/services/PhotoLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A photo library the test fills: groups of assets made in memory, or a failure (the reader
// denied access). It answers like the real one, later on the main loop.
class FakePhotoLibrary final : public services::PhotoLibrary {
public:
    class Asset final : public services::PhotoAsset {
    public:
        Type kind = Type::Photo;
        std::shared_ptr<ui::Image> thumb;
        std::shared_ptr<ui::Image> full;
        std::optional<base::Date> taken;
        std::string address;
        mutable int fullScreenReads = 0;

        Type type() const override { return kind; }
        std::shared_ptr<ui::Image> thumbnail() const override { return thumb; }
        std::optional<base::Date> date() const override { return taken; }
        std::string url() const override { return address; }
        std::shared_ptr<ui::Image> fullScreenImage() const override
        {
            ++fullScreenReads;
            return full;
        }
    };

    // Installs a new fake in the current process context.
    static std::shared_ptr<FakePhotoLibrary> install();

    // A photo with the id (its address "assets-library://asset/asset.JPG?id=ID&ext=JPG") taken
    // at `seconds` since 1970, with plain pictures.
    static std::shared_ptr<Asset> photo(const std::string& id, double seconds);
    static std::shared_ptr<Asset> video(const std::string& id, double seconds);

    std::vector<services::PhotoGroup> groups;
    // Set: the enumeration fails with this description.
    std::optional<std::string> failure;
    void denyAccess() { failure = deniedAccessDescription; }
    int enumerations = 0;

    void enumerateGroups(std::function<void(const services::PhotoGroup*)> group,
        std::function<void(const std::string& description)> fail) override;
};

}
