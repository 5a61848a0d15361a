/*
 * Builds a fixed page of labels, an icon and a dividing line inside a scroll view, once, when the
 * view loads. The title and status strip belong to the base screen and are set at each appearance
 * instead.
 */
#include "Shell/AboutUsViewController.h"

#include "platform/base/Bundle.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {

// The clear background lets the page's white show through; callers place the label and give it its
// parent.
std::shared_ptr<ui::Label> label(ui::Rect frame, std::string text, ui::Color color = ui::Color::blackColor())
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setBackgroundColor(ui::Color::clearColor());
    made->setTextColor(color);
    made->setText(std::move(text));
    return made;
}

}

const char* AboutUsViewController::introduction()
{
    // Adjacent literals join with nothing between them, so a break in the source is not one in the
    // text; the leading spaces indent.
    return "        《岱川日报》是本省发行量最大的综合性日报，坚持权威、主流"
           "、贴近的办报方针，每天为读者提供时政、经济、社会、文化、体育等各方面的新闻报道与"
           "深度评论，是读者了解本省、认识本省的重要窗口。报社拥有遍布全省各市县的记者站，第"
           "一时间把身边发生的大事小情送到读者面前。"
           "        Ferroval是报社推出的新闻客户端，读者可以按频道浏览新闻，"
           "阅读带有图片、视频和投票的文章，参与评论、投票和报名活动，翻阅当天的电子版报纸，"
           "向记者提问并查看回答，还能收藏文章、接收推送消息，选择所在城市和区县后阅读本地新"
           "闻，并可调整正文字号与夜间模式，欢迎您提出宝贵的意见和建议。新闻分分秒秒，互动时"
           "时刻刻，阅读随时随地，服务全心全意。";
}

void AboutUsViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    const auto screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();

    contentScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 64, screen.width(), screen.height() - 64));
    // A width of 0 leaves nothing to scroll sideways. The introduction ends at 183 + 430 = 613,
    // inside the 620; a longer text needs both heights raised.
    contentScrollView->setContentSize(ui::Size(0, kContentHeight));
    contentScrollView->addSubview(label(ui::Rect(25, 25, 100, 25), "Ferroval"));
    contentScrollView->addSubview(label(ui::Rect(25, 60, 85, 20), "软件版本：", ui::Color::fromRGB255(85, 85, 85)));
    contentScrollView->addSubview(label(ui::Rect(106, 60, 100, 20), base::Bundle::shortVersion()));
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(225, 26, 70, 70));
    icon->setImage(ui::Image::named("icon_70"));
    contentScrollView->addSubview(icon);
    auto line = std::make_shared<ui::View>(ui::Rect(15, 130, 290, 0.5));
    line->setBackgroundColor(ui::Color::fromRGB255(190, 190, 190));
    contentScrollView->addSubview(line);
    contentScrollView->addSubview(label(ui::Rect(25, 155, 55, 20), "简介："));
    auto text = label(ui::Rect(25, 183, 270, 430), introduction());
    // 0 lifts the line limit, so the text wraps within its 270 points.
    text->setNumberOfLines(0);
    contentScrollView->addSubview(text);
    view()->addSubview(contentScrollView);
}

void AboutUsViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (titleLabel)
        titleLabel->setText("关于产品");
    if (statusView)
        statusView->setHidden(false);
}
