#pragma once

#include "Model/Entity/ImageEntity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace services {
class PhotoAsset;
}

// What the multi-photo picker decides without drawing: the listed photos, newest first, each
// picture once; the chosen ones, the handed-in first; the limit; and the rows of three.
class PhotoPickerModel {
public:
    using Entities = std::vector<std::shared_ptr<ImageEntity>>;
    static constexpr size_t slotsPerRow = 3;

    enum class Toggle {
        Chosen,
        Unchosen,
        RefusedAtLimit, // the picture goes back to not chosen
        AlreadyChosen, // its picture is chosen already (under another record): nothing is added
    };

    // The handed-in records themselves start the chosen list (the caller's list is not kept).
    explicit PhotoPickerModel(const Entities& handedIn = {});

    // Lists one asset of a group: photos only, and each picture (idName) once, however many
    // groups it is in; it shows chosen when a chosen record names the same picture.
    void listAsset(const std::shared_ptr<services::PhotoAsset>& asset);
    // Newest first. Photos less than a second apart keep no particular order.
    void sortNewestFirst();

    size_t rowCount() const { return (showArray.size() + slotsPerRow - 1) / slotsPerRow; }
    // The picture in slot 0, 1 or 2 of the row; null past the end of the list.
    std::shared_ptr<ImageEntity> entityAt(size_t row, size_t slot) const;

    // A picture the row has just flipped: chosen (its full-screen picture read then) or
    // unchosen, or refused when `totalCount` pictures are chosen already.
    Toggle toggle(const std::shared_ptr<ImageEntity>& entity, int totalCount);

    // The row's own check: a tap that would choose one more picture when `chosen` already
    // reach `most` is refused. Unchoosing is always allowed.
    static bool rowRefuses(const ImageEntity& entity, int64_t chosen, int64_t most) { return !entity.isChoose && chosen >= most; }
    // The notice shown for a refused choice.
    static std::string limitText(int64_t most);

    Entities selectArray;
    Entities showArray;

private:
    static std::shared_ptr<ImageEntity> findByIdName(const Entities& entities, const std::string& idName);
};
