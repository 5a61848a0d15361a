#pragma once

// The parts of the walks, each defined in the file of its area, and the steps and helpers one
// area's file lends another's.

#include "app/WalkPart.h"
#include "app/WalkReader.h"

#include "platform/services/ShareClient.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class Button;
class TextField;
class View;
class ViewController;
}

class ChooseLocationViewController;
class HomeTableViewController;
class HomeViewController;
class ItemlistViewController;
class MultipleSelectImageController;
class NewsCatogoryEntity;
class NewsCommentUnit;
class NewsCommentViewController;
class NewsDetailViewController;

namespace walkpart {

using Result = WalkStep::Result;
using Step = WalkStep;
class WalkedList;

// WalkLaunch.cpp: the launch, the start-up check, the channels; the step into the app.
const WalkPart& launchPart();
const WalkPart& enterPart();
// WalkHome.cpp: the home screen; the channels walk.
const WalkPart& startPart();
const WalkPart& channelsPart();
const WalkPart& mainPart(); // WalkRoad.cpp
const WalkPart& drawersPart(); // WalkDrawer.cpp
const WalkPart& galleryPart(); // WalkGallery.cpp
const WalkPart& articlePart(); // WalkArticle.cpp
const WalkPart& mediaPart(); // WalkMedia.cpp
const WalkPart& pushPart(); // WalkPush.cpp
const WalkPart& listPart(); // WalkNewsList.cpp
const WalkPart& listsPart(); // WalkLists.cpp
const WalkPart& toolsPart(); // WalkArticleTools.cpp
const WalkPart& openingPart(); // WalkOpening.cpp
const WalkPart& commentsPart(); // WalkComments.cpp
const WalkPart& votesPart(); // WalkArticleVotes.cpp
const WalkPart& accountPart(); // WalkAccount.cpp
const WalkPart& paperPart(); // WalkPaper.cpp
const WalkPart& topicPart(); // WalkTopic.cpp
// The demo topic's comments, rows, link and share, after its votes (WalkTopicComments.cpp); the
// demo topic opened again from the home list's topic row (WalkTopic.cpp).
void addTopicCommentSteps(std::vector<AreaStep>& steps);
Result reopenRichTopic(WalkReader& r, Step& step);

// The launch screens' steps (WalkLaunchScreens.cpp): the guide's pages before the step into the
// app, or the launch ad after the start-up check, as the launch shows one or the other.
void addLaunchScreenSteps(const WalkReader& r, std::vector<WalkPart::Step>& steps);
// The address and the push notification of the options, after the step into the app
// (WalkPush.cpp).
void addDeliverySteps(const WalkOptions& options, std::vector<WalkPart::Step>& steps);

// The home screen (WalkHome.cpp).
Result nextChannel(WalkReader& r, Step& step);
// Waits for the list of page p to show rows: the stored ones, or the server's.
bool waitForPage(WalkReader& r, HomeViewController& home, size_t page);
// Waits until the home's first channel page shows its rows or its failure.
void waitForHomeFirstList(WalkReader& r);

// The screens of the drawers (WalkDrawerScreens.cpp).
// The first row of a home list that shows a news item: its index path in the list layout.
std::optional<ui::IndexPath> firstNewsRow(HomeTableViewController& list);
Result leftDrawerMenu(WalkReader& r, Step& step);
Result settingsPanel(WalkReader& r, Step& step);
Result aboutPage(WalkReader& r, Step& step);
Result rightDrawerMenu(WalkReader& r, Step& step);
Result recommendFriends(WalkReader& r, Step& step);
Result downloadCode(WalkReader& r, Step& step);
Result downloadCodeClosed(WalkReader& r, Step& step);
Result cityPicker(WalkReader& r, Step& step);
// The button of the local channel's area head on a list's table (the view holding the "更多地区
// 点此切换" label), or null.
std::shared_ptr<ui::Button> areaHeadButton(HomeTableViewController& list);
// The city picker's request for a level of areas (WalkTraffic::endedSince).
inline const std::vector<std::string_view> kAreaRequest { "user.php", "m=area" };
// Opens the city picker by a tap on the list's area head and waits for its city request to end
// (`answered` says whether it did in time); `failure` says why it failed, when it did (the cached
// cities may show). Null, with why, when no picker opened.
std::shared_ptr<ChooseLocationViewController> openCityPicker(WalkReader& r, HomeTableViewController& list, bool& answered, std::string& failure);
// The control a reader closes the screen with (WalkArticle.cpp): the back arrow of an article's
// bottom bar, the close mark or back arrow of the gallery, the back button of a title bar; null
// when it shows none.
std::shared_ptr<ui::View> backControl(ui::ViewController& screen);
// Back on the home screen by the back buttons, an open drawer first closed by a tap beside it;
// false, with why, when a screen had no way back.
bool backToHome(WalkReader& r, std::string& failure);
// A screen pushed on the home stack and dragged halfway back, the finger held (WalkDragBack.cpp).
Result dragBack(WalkReader& r, Step& step);

// The article screen (WalkArticle.cpp).
Result showArticle(WalkReader& r, Step& step, const std::shared_ptr<NewsDetailViewController>& screen);
// Pushes the demo article `id` straight on the home stack, for the steps that start from it.
Result openArticle(WalkReader& r, Step& step, const char* id, bool paper);
// The first comment on a comment page, hot or latest, that `match` accepts, with its section; -1
// and null when none does (WalkComments.cpp).
std::pair<int, std::shared_ptr<NewsCommentUnit>> findComment(const NewsCommentViewController& page,
    const std::function<bool(const NewsCommentUnit&)>& match);
// The login screen on top of the home stack: the reader types the demo reader's number and
// password and taps the login button; the screen closes and tells its opener. False, with why on
// the step and the app's notice as its "error", when the login failed (WalkRoad.cpp).
bool logInOnLoginScreen(WalkReader& r, Step& step);
// The account walks' keyboard and notices (WalkAccount.cpp): a tap on the field, then its text
// replaced by `text` on the keyboard (false when the tap did not start editing or the field did not
// take the text); the text of the front-most notice on the top window, or "".
bool typeInto(WalkReader& r, ui::TextField& field, const std::string& text);
std::string noticeText();
// Ends a step whose request failed (WalkAccount.cpp): Failed, with the notice the screen showed as
// the step's "error" fact and `what` failing in its line, or no answer within the step limit.
Result failedOn(Step& step, const WalkReader::Outcome& outcome, const std::string& what);
// After a tap that shows a reader who was not logged in the login screen: the login there, and
// its close let end. True at once for a reader logged in before; false, with why in the step,
// when the login failed (`purpose` says what it was for).
bool logInWhenAsked(WalkReader& r, Step& step, bool wasLoggedIn, const std::string& purpose);
// Shares (WalkShare.cpp): `touch` (a tap on a share button) with the walk's stand-in share service,
// whose sheet is drawn over the window and stays up for the next step (false, with why, when none
// came);
// then the platform or item titled `title` tapped in that sheet, which closes it: the sheet's
// request, or none, with why, when it was not there.
bool openShareSheet(WalkReader& r, Step& step, const std::function<void()>& touch);
std::optional<services::ShareClient::Request> tapInShareSheet(WalkReader& r, Step& step, const std::string& title);
// The in-app web page and the article's neighbours (WalkWeb.cpp).
Result webPage(WalkReader& r, Step& step);
Result webActionSheet(WalkReader& r, Step& step);
Result nextArticlePanel(WalkReader& r, Step& step);
Result nextArticle(WalkReader& r, Step& step);
// The article body at the four font sizes (WalkArticleBody.cpp).
Result articleBody(WalkReader& r, Step& step);
Result articleFont14(WalkReader& r, Step& step);
Result articleFont20(WalkReader& r, Step& step);
Result articleFont23(WalkReader& r, Step& step);

// A news list (WalkNewsList.cpp). Pushes the channel's list on the home stack; null without a
// home stack.
std::shared_ptr<WalkedList> pushChannelList(WalkReader& r, std::shared_ptr<NewsCatogoryEntity> channel);
// Waits for the list's first reply; true when it came from the server.
bool waitForFirstAnswer(WalkReader& r, WalkedList& list);
// Back on the home screen, pushes the channel's list on a screen of its own (WalkOpening.cpp);
// null without a home stack.
std::shared_ptr<ItemlistViewController> pushSingleList(WalkReader& r, const std::shared_ptr<NewsCatogoryEntity>& category);

const WalkPart& questionsPart(); // WalkQuestions.cpp
// The home's question channel ("问政") in view by a tap on its tab, loaded with its question bar;
// null, with why in the step, when it is not (WalkQuestions.cpp).
std::shared_ptr<HomeTableViewController> homeQuestionChannel(WalkReader& r, Step& step);
const WalkPart& composerPart(); // WalkComposer.cpp
// Saves the demo pictures into the photo library's folder as the reader's photos, one an hour
// apart from the newest down; answers how many were saved (WalkMedia.cpp).
int addLibraryPhotos();
// Waits until the photo picker shows its grid with the thumbnails of its first screen; false,
// with why in the step, when they do not come (WalkMedia.cpp).
bool waitForPickerGrid(WalkReader& r, MultipleSelectImageController& picker, Step& step);
const WalkPart& favouritesPart(); // WalkKept.cpp
const WalkPart& inboxPart(); // WalkKept.cpp
const WalkPart& settingsPart(); // WalkSettings.cpp

// The reader's road through the rest of the app after the home (WalkRoad.cpp) takes the steps of
// the other walks, each area adding its own, named as in its walk.
// The channel `name` shown on the home by a tap on its tab (none when it shows already; then
// `shownAlready` says so), its list once it shows rows or its failure; null, with why in the step,
// when the home has no such channel (WalkRoad.cpp).
std::shared_ptr<HomeTableViewController> showChannel(WalkReader& r, Step& step, const std::string& name, bool* shownAlready = nullptr);
// Each area's steps, listed once with the ones the road takes marked (AreaStep::road): the demo
// topic from the first channel's row with a vote, a comment liked and the enrolment sent
// (WalkTopic.cpp); the printed paper from the home's right button (WalkPaper.cpp); a question with
// photos asked in the question channel (WalkComposer.cpp); the favourites from the personal
// settings and the inbox's topic message (WalkKept.cpp); the nickname changed and the logout
// (WalkSettings.cpp).
const std::vector<AreaStep>& topicSteps();
const std::vector<AreaStep>& paperSteps();
const std::vector<AreaStep>& composerSteps();
const std::vector<AreaStep>& favouritesSteps();
const std::vector<AreaStep>& inboxSteps();
const std::vector<AreaStep>& settingsSteps();
// The question channel's "我的提问" on the road (WalkQuestions.cpp).
Result roadMyQuestions(WalkReader& r, Step& step);
// The personal settings' favourites row, for a reader of any kind (WalkSettings.cpp).
Result openSettingsFavourites(WalkReader& r, Step& step);

}
