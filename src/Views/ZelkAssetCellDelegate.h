#pragma once

#include "Model/Entity/ImageEntity.h"

#include <memory>

// The picker behind a grid row.
class ZelkAssetCellDelegate {
public:
    virtual ~ZelkAssetCellDelegate() = default;
    // The row has just flipped the picture's isChoose.
    virtual void zelkAssetSelectAction(const std::shared_ptr<ImageEntity>& entity) = 0;
};
