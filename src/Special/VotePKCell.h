#pragma once

#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class VoteInfoUnit;

namespace ui {
class Button;
class ImageView;
class Label;
}

// A "pk" row of a topic: the title, the two sides' banners (red left, blue right), a support
// button under each and the two bars, the left growing right from x 77 and the right growing
// left from x 259, with their percentages.
class VotePKCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CellId_votepk";
    static constexpr const char* kLayoutName = "VotePKCell";
    static void registerLayout();
    static std::shared_ptr<VotePKCell> load();

    VotePKCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> leftImgView, rightImgView;
    std::shared_ptr<ui::View> leftProgressView, rightProgressView;
    std::shared_ptr<ui::Label> leftPercentLabel, rightPercentLabel;
    std::shared_ptr<ui::Button> leftSupportButton, rightSupportButton;
    int leftNum { 0 }, rightNum { 0 }, sum { 0 };
    std::shared_ptr<ui::Label> leftName, rightName;
    // A support: true for the left side, then the row's section and row.
    std::function<void(bool left, int section, int row)> vote;
    int belongSection { 0 };
    int belongRow { 0 };

    // Fills the row from the vote: names, counts, bars, the buttons' state and images.
    void show(const VoteInfoUnit& voteInfo);
    void supportLeft();
    void supportRight();
    void setProgress_rightNum_Sum(int left, int right, int total);
    void freshProgress() { setProgress_rightNum_Sum(leftNum, rightNum, sum); }
};
