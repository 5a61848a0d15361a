#pragma once

#include <memory>

class PaperAreaEntity;

// The list's article buttons report the tapped area.
class PaperTwoAreaDelegate {
public:
    virtual ~PaperTwoAreaDelegate() = default;
    virtual void clickedWithEntity(const std::shared_ptr<PaperAreaEntity>& area) = 0;
};
