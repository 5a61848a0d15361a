#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class AskInfoDetailEntity;
namespace ui { class Button; class Label; }

// The question row of a question channel: who asked and when, the question, its text (folded
// after 100 characters until opened), up to three pictures, and the answer block. It stands in
// for the community screens' own row until they are built, and lays itself out as
// NewsRowLayout::questionRowHeight measures it.
class AskAnswerTableViewCell : public ui::TableViewCell {
public:
    explicit AskAnswerTableViewCell(std::string reuseIdentifier = "CellAskAnswer");

    std::shared_ptr<AskInfoDetailEntity> showEntity;
    std::shared_ptr<ui::Label> askUserNameLabel, askTimeLabel, askTitleLabel, contentLabel;
    std::shared_ptr<ui::Label> answerNameLabel, answerTimeLabel, answerContentLabel;
    std::shared_ptr<ui::Button> contentMoreButton, answerMoreButton;
    std::shared_ptr<ui::Button> pic1Button, pic2Button, pic3Button;

    void resetViewShowAction();
};
