#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

class AskInfoDetailEntity;
namespace ui { class Button; class ImageView; class Label; class View; }

// One question with its answer, drawn as a white card: a red "问" header with the asker's name
// and time, the question, its description (cut after 100 characters until opened), up to three
// pictures, and a blue "答" block with the answer when there is one. The list fills the labels,
// then resetViewShowAction lays the card out from QuestionRowLayout, which also gives the row
// height; the list wires the buttons.
class AskAnswerTableViewCell : public ui::TableViewCell {
public:
    explicit AskAnswerTableViewCell(std::string reuseIdentifier = "CellAskAnswer");

    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::View> answerView;
    std::shared_ptr<ui::Label> askUserNameLabel;
    std::shared_ptr<ui::Label> askTimeLabel;
    std::shared_ptr<ui::Label> askTitleLabel;
    std::shared_ptr<ui::Label> askContentLabel;
    std::shared_ptr<ui::ImageView> pic1ImageView, pic2ImageView, pic3ImageView;
    // Invisible tap targets over the pictures.
    std::shared_ptr<ui::Button> pic1Button, pic2Button, pic3Button;
    std::shared_ptr<ui::Label> answerNameLabel;
    std::shared_ptr<ui::Label> answerTimeLabel;
    std::shared_ptr<ui::Label> answerContentLabel;
    std::shared_ptr<ui::Button> contentMoreButton; // "查看全部" under a cut description
    std::shared_ptr<ui::Button> answerMoreButton; // "查看全部" under a cut answer
    std::shared_ptr<AskInfoDetailEntity> showEntity;

    // Lays the card out for showEntity; the picture views load their addresses.
    void resetViewShowAction();
};
