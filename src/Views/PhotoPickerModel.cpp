/*
 * Keeps the listed and the chosen pictures as two lists of shared records, matched by idName and
 * not by pointer, since a handed-in record and a library record can stand for one picture.
 * listAsset fills the list, sortNewestFirst orders it, and toggle then moves pictures in and out
 * of selectArray while keeping the listed record's tick in step.
 */
#include "Views/PhotoPickerModel.h"

#include "platform/base/Text.h"
#include "platform/services/PhotoAsset.h"

#include <algorithm>

PhotoPickerModel::PhotoPickerModel(const Entities& handedIn)
    : selectArray(handedIn)
{
}

std::shared_ptr<ImageEntity> PhotoPickerModel::findByIdName(const Entities& entities, const std::string& idName)
{
    for (const auto& entity : entities) {
        // Null records in a handed-in list are skipped.
        if (entity && entity->idName == idName)
            return entity;
    }
    return nullptr;
}

void PhotoPickerModel::listAsset(const std::shared_ptr<services::PhotoAsset>& asset)
{
    if (!asset || asset->type() != services::PhotoAsset::Type::Photo)
        return;
    auto entity = std::make_shared<ImageEntity>();
    entity->thumImage = asset->thumbnail();
    entity->url = asset;
    entity->isChoose = false;
    entity->dateTime = asset->date();
    entity->idName = ImageEntity::idNameFromAssetUrl(asset->url());
    // A photo in several groups is one picture: listed once.
    if (findByIdName(showArray, entity->idName))
        return;
    if (findByIdName(selectArray, entity->idName))
        entity->isChoose = true;
    showArray.push_back(std::move(entity));
}

void PhotoPickerModel::sortNewestFirst()
{
    // A photo without a date counts as 0, so it sorts behind those dated after 1970.
    auto seconds = [](const ImageEntity& entity) { return entity.dateTime ? entity.dateTime->secondsSince1970 : 0.0; };
    std::stable_sort(showArray.begin(), showArray.end(),
        [&](const auto& a, const auto& b) { return seconds(*a) > seconds(*b); });
}

std::shared_ptr<ImageEntity> PhotoPickerModel::entityAt(size_t row, size_t slot) const
{
    const size_t index = row * slotsPerRow + slot;
    // Seven photos make three rows: row 2 slot 0 is index 6, slot 1 is past the end and null. The
    // slot test stops slot 3 of row 0 from reading row 1's first picture.
    return slot < slotsPerRow && index < showArray.size() ? showArray[index] : nullptr;
}

PhotoPickerModel::Toggle PhotoPickerModel::toggle(const std::shared_ptr<ImageEntity>& entity, int totalCount)
{
    if (entity->isChoose) {
        // One picture is attached once, whatever record the row held.
        if (auto chosen = findByIdName(selectArray, entity->idName)) {
            if (auto listed = findByIdName(showArray, entity->idName))
                listed->isChoose = true;
            return Toggle::AlreadyChosen;
        }
        // A negative limit counts as 0; cast directly, it would become a huge size_t and allow
        // everything.
        if (selectArray.size() >= size_t(std::max(totalCount, 0))) {
            entity->isChoose = false;
            return Toggle::RefusedAtLimit;
        }
    }
    if (auto listed = findByIdName(showArray, entity->idName))
        listed->isChoose = entity->isChoose;
    if (entity->isChoose) {
        // Only a picture being added loads its full-screen image, before it joins the list.
        if (entity->url)
            entity->orinalImage = entity->url->fullScreenImage();
        selectArray.push_back(entity);
        return Toggle::Chosen;
    }
    // The first record of that picture goes, which may be a handed-in one.
    auto found = std::find_if(selectArray.begin(), selectArray.end(),
        [&](const auto& chosen) { return chosen && chosen->idName == entity->idName; });
    if (found != selectArray.end())
        selectArray.erase(found);
    return Toggle::Unchosen;
}

std::string PhotoPickerModel::limitText(int64_t most)
{
    return base::Text::format("最多选择%lld张照片", static_cast<long long>(most));
}
