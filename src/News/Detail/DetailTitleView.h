#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class HorizonLine;
class NewsDetailUnit;
namespace ui {
class Button;
class Label;
}

// The header above an article: the title in large bold type, a printed-paper article's lead
// title above it and subtitle below, and a row with the time, the source and the comment count
// whose button switches to the comment page. The article screen and the comment page each build
// one from the same article.
class DetailTitleView : public ui::View {
public:
    explicit DetailTitleView(ui::Rect frame);

    // Lays out lead title, title and subtitle and sets the header's height; the lead title's and
    // subtitle's texts are set before.
    virtual void setTitle(const std::string& title);
    // The article's time without seconds, source, comment count and title; a printed-paper
    // article's lead title and subtitle too.
    void showArticle(const NewsDetailUnit& article, bool paper);
    // "9999+" from 10000 on, as the lists count.
    void setCommentCount(int64_t count);
    // YES hides the time row.
    void setShowTitleOnly(bool titleOnly);
    bool showTitleOnly() const { return m_showTitleOnly; }

    std::shared_ptr<ui::View> authorTimeView;
    std::shared_ptr<ui::Label> timeLabelInGrayView;
    std::shared_ptr<ui::Label> authorLabelInGrayView;
    std::shared_ptr<ui::Label> commentLabel;
    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<ui::Label> topBigTitleLabel;
    std::shared_ptr<ui::Label> leadtitle;
    std::shared_ptr<ui::Label> subtitle;
    std::shared_ptr<HorizonLine> line;

private:
    bool m_showTitleOnly = false;
};
