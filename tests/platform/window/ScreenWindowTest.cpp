// The desktop window under a virtual X server (Xvfb) the tests start themselves, driven by real
// input through the X server (XTest), so that the whole path from the OS event to the app runs:
// the app walked to its home in the window, then clicked, dragged, wheeled and typed into, its
// pixels read back from the X server, and the program closed through its window.

#include "WindowFixture.h"

TEST_F(ScreenWindowTest, AClickOnTheFirstRowOpensItsArticle)
{
    click(firstRow());
    EXPECT_TRUE(waitFor([&] { return bool(article()); })) << "the click opened no article";
}

TEST_F(ScreenWindowTest, ADragFromTheLeftEdgeAndEscapeGoBackAndTheWheelScrolls)
{
    openArticle();

    // A drag from the left edge, frame by frame, goes back.
    x.moveTo({ 3, 300 });
    x.button(1, true);
    for (int step = 1; step <= 12; ++step) {
        loop().runUntil([] { return false; }, 1.0 / 60);
        x.moveTo({ 3 + step * 22.0, 300 });
    }
    loop().runUntil([] { return false; }, 1.0 / 60);
    x.button(1, false);
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == home; })) << "the drag went not back";
    settle();

    // Escape goes back one screen too.
    openArticle();
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == home; })) << "Escape went not back";
    settle();

    // A wheel turn down over the list scrolls it.
    auto& table = *home->page(0)->tableView;
    const double before = table.contentOffset().y;
    x.moveTo(table.convertRectTo(table.bounds(), nullptr).center());
    x.button(5, true);
    x.button(5, false);
    EXPECT_TRUE(waitFor([&] { return table.contentOffset().y > before; })) << "the wheel scrolled nothing";
}

TEST_F(ScreenWindowTest, EscapeLeavesTheHomesSearchModeAndStaysOnTheHome)
{
    // The list pulled down to its search bar, which a click opens.
    auto list = home->page(0);
    list->tableView->setContentOffset({ 0, 0 });
    settle(0.3);
    auto& bar = *list->searchBar;
    click(middle(*bar.searchField()));
    ASSERT_TRUE(waitFor([&] { return list->searching && bar.searchField()->isFirstResponder(); })) << "the click opened no search";
    settle();
    ASSERT_TRUE(list->searchContentView->superview());

    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !list->searching; })) << "Escape left the search mode open";
    EXPECT_FALSE(bar.showsCancelButton());
    EXPECT_FALSE(bar.searchField()->isFirstResponder());
    EXPECT_FALSE(list->searchContentView->superview()) << "the history panel stays";
    settle();
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_GE(home->topTitleView->frame().minY(), 0) << "the title bar did not slide back";
}

TEST_F(ScreenWindowTest, AReaderLogsInByTypingMovingOnWithTabAndReturn)
{
    logInByTyping();
}

TEST_F(ScreenWindowTest, AComposedOrPastedChineseWordSearchesTheNews)
{
    auto left = openLeftDrawer();
    ASSERT_TRUE(left);
    auto& rows = *left->tableViewRoof;
    click(rows.convertRectTo(rows.rectForRowAtIndexPath({ 0, LeftDrawerViewController::SearchRow }), nullptr).center());
    std::shared_ptr<ItemlistViewController> search;
    auto drawer = walk->app()->drawerController();
    ASSERT_TRUE(waitFor([&] { return (search = top<ItemlistViewController>()) && drawer->openSide() == ui::DrawerSide::None; }))
        << "no search screen";
    settle();
    auto list = search->contentNewsView;
    ASSERT_TRUE(list && list->searchBar);
    auto& field = *list->searchBar->searchField();
    click(middle(field));
    ASSERT_TRUE(waitFor([&] { return field.isFirstResponder(); })) << "the click gave the search no focus";

    // The input method's composition shows in the field, at its caret, not yet typed.
    SDL_Event editing {};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "ye shi");
    editing.edit.start = 6;
    const uint64_t frames = screen->framesShown();
    postToWindow(editing);
    ASSERT_TRUE(waitFor([&] { return field.markedText() == "ye shi"; })) << "the composition did not reach the field";
    EXPECT_TRUE(waitFor([&] { return screen->framesShown() > frames; })) << "the composition was not drawn";
    EXPECT_EQ(field.text(), "");
    // The chosen words end the composition as typed text; the field is emptied again.
    SDL_Event chosen {};
    chosen.type = SDL_TEXTINPUT;
    std::snprintf(chosen.text.text, sizeof chosen.text.text, "%s", "夜市");
    postToWindow(chosen);
    ASSERT_TRUE(waitFor([&] { return field.text() == "夜市" && field.markedText().empty(); })) << "typed: " << field.text();
    for (int i = 0; i < 2; ++i)
        x.key(XK_BackSpace);
    ASSERT_TRUE(waitFor([&] { return field.text().empty(); })) << "left: " << field.text();

    // Ctrl+V pastes what another program copied.
    testsupport::XClipboard clipboard(s_display->name(), "夜市");
    ASSERT_TRUE(clipboard.isOwner());
    x.key(XK_v, { XK_Control_L });
    ASSERT_TRUE(waitFor([&] { return field.text() == "夜市"; })) << "pasted: " << field.text();
    x.key(XK_Return);
    // Its results: the first row's title holds the words.
    const auto firstTitle = [&] {
        const auto* first = list->listArray.empty() ? nullptr : std::get_if<std::shared_ptr<NewsUnit>>(&list->listArray.front());
        return first && *first ? (*first)->title : std::string();
    };
    EXPECT_TRUE(waitFor([&] { return firstTitle().find("夜市") != std::string::npos; })) << "first result: " << firstTitle();
}

TEST_F(ScreenWindowTest, TheWheelPagesThePrintedPaperAndADragTurnsItsEditionWheel)
{
    logInByTyping();
    click(middle(*home->rightButton));
    std::shared_ptr<PaperHomeViewController> paper;
    ASSERT_TRUE(waitFor([&] { return bool(paper = top<PaperHomeViewController>()); })) << "no printed paper";
    testsupport::PaperHomeViewControllerTestApi inside(*paper);
    const auto pageShown = [&](size_t page) {
        if (page >= inside.scrollPages().size() || !inside.scrollPages()[page])
            return false;
        auto picture = walkviews::findView<ui::ImageView>(inside.scrollPages()[page], [](ui::ImageView&) { return true; });
        return !paper->loader()->reloading() && picture && picture->image();
    };
    ASSERT_TRUE(waitFor([&] { return pageShown(0); })) << "no first page";
    settle();

    // Two notches down over the page view: page 3 is built, the view rests on it and the bar names it.
    auto& pages = *inside.contentScrollView();
    x.moveTo(middle(pages));
    for (int notch = 0; notch < 2; ++notch) {
        x.button(5, true);
        x.button(5, false);
        settle(0.8);
    }
    EXPECT_TRUE(waitFor([&] { return inside.showRow() == 2 && pageShown(2); })) << "at edition " << inside.showRow();
    EXPECT_EQ(inside.bannerNumLabel()->text(), "03");
    const double pitch = pages.contentSize().height / double(paper->paperArray().size());
    EXPECT_DOUBLE_EQ(pages.contentOffset().y, 2 * pitch) << "between pages";

    // The edition picker's wheel turned by a drag up of about a row and a half settles a row on.
    click(middle(*inside.bottomBar().editionButton));
    std::shared_ptr<CommonPickerView> picker;
    ASSERT_TRUE(waitFor([&] {
        picker = inside.pickers()->editionPicker(paper->loader()->showTime());
        return picker && picker->superview() == paper->view();
    })) << "no edition picker";
    settle();
    auto& wheel = *picker->pickerView;
    const int before = wheel.selectedRow();
    ASSERT_LT(before + 1, wheel.numberOfRows());
    const ui::Point start = middle(wheel);
    x.moveTo(start);
    x.button(1, true);
    for (int step = 1; step <= 10; ++step) {
        loop().runUntil([] { return false; }, 1.0 / 60);
        x.moveTo({ start.x, start.y - step * wheel.rowHeight() * 0.14 });
    }
    loop().runUntil([] { return false; }, 1.0 / 60);
    x.button(1, false);
    ASSERT_TRUE(waitFor([&] { return wheel.selectedRow() == before + 1; })) << "the wheel rests on row " << wheel.selectedRow();
    settle();
    click(middle(*picker->commitButton));
    EXPECT_TRUE(waitFor([&] { return inside.showRow() == before + 1 && !picker->superview(); })) << "at edition " << inside.showRow();
}

TEST_F(ScreenWindowTest, TheDrawnKeyboardsKeysTypeDeleteAndReturn)
{
    std::shared_ptr<LoginViewController> login;
    ASSERT_NO_FATAL_FAILURE(openLogin(login));
    auto& phone = *login->loginNameTextFiled;
    auto& password = *login->passWordTextFiled;

    // The number field gets the number pad: its digits type, its delete deletes.
    click(middle(phone));
    ASSERT_TRUE(waitFor([&] { return phone.isFirstResponder(); }));
    settle(0.4);
    EXPECT_EQ(ui::Keyboard::currentType(), ui::KeyboardType::NumberPad);
    for (const char* key : { "1", "3", "9", "删除" })
        clickKey(key);
    EXPECT_EQ(phone.text(), "13");
    phone.setText("13900000001");

    // The password field gets the letters: a shifted letter types a capital, return is the go key.
    click(middle(password));
    ASSERT_TRUE(waitFor([&] { return password.isFirstResponder(); }));
    settle(0.4);
    for (const char* key : { "D", "E", "M", "O" })
        clickKey(key);
    clickKey("123");
    for (const char* key : { "1", "2", "3", "4" })
        clickKey(key);
    EXPECT_EQ(password.text(), "demo1234");
    clickKey("换行");
    EXPECT_TRUE(waitFor([&] { return LoginedController::shareInstance().hasLogined() && navigation->topViewController() == home; }))
        << "the return key did not log in";
}

TEST_F(ScreenWindowTest, ShowsTheRenderersPictureAndDrawsNoFrameAtRest)
{
    settle(1.0);
    // Nothing changes at rest: the window draws no frame for a second.
    const uint64_t frames = screen->framesDrawn();
    settle(1.0);
    EXPECT_EQ(screen->framesDrawn(), frames);

    // What the X server shows is the renderer's picture of the app's window now.
    auto window = walk->app()->window();
    ASSERT_EQ(ui::Application::shared().windows().size(), 1u);
    auto picture = ui::Renderer::snapshot(*window, kScale);
    ASSERT_EQ(x.width(), picture->pixelWidth());
    ASSERT_EQ(x.height(), picture->pixelHeight());
    EXPECT_TRUE(x.pixels() == opaque(*picture)) << "the window's pixels differ from the renderer's picture";
    auto shown = screen->shownPicture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->pixels() == picture->pixels()) << "the picture the window says it shows differs from the renderer's";
}

TEST_F(ScreenWindowTest, TheCaretsBlinkDrawsTheCaretAloneAndShowsWhatAWholeFrameWould)
{
    std::shared_ptr<LoginViewController> login;
    ASSERT_NO_FATAL_FAILURE(openLogin(login));
    auto& phone = *login->loginNameTextFiled;
    click(middle(phone));
    ASSERT_TRUE(waitFor([&] { return phone.isFirstResponder(); }));
    phone.setText("139");
    settle(1.0);

    // The caret's bar in the window's pixels, rounded out to whole ones.
    const ui::Rect caret = phone.convertRectTo(phone.caretRect(), nullptr);
    const double caretPixels = (std::ceil(caret.maxX() * kScale) - std::floor(caret.minX() * kScale))
        * (std::ceil(caret.maxY() * kScale) - std::floor(caret.minY() * kScale));
    auto window = walk->app()->window();
    // Both ways, shown and hidden; another change that came with a blink (which draws a whole
    // frame) lets the next blink be the one looked at.
    for (int turns = 0, checked = 0; checked < 2; ++turns) {
        ASSERT_LT(turns, 8) << "every blink drew a whole frame";
        const bool shown = ui::TextInput::caretShown();
        const uint64_t frames = screen->framesDrawn();
        const uint64_t pixels = screen->pixelsDrawn();
        ASSERT_TRUE(waitFor([&] { return ui::TextInput::caretShown() != shown; })) << "the caret does not blink";
        if (screen->framesDrawn() != frames)
            continue;
        ++checked;
        EXPECT_GT(screen->pixelsDrawn(), pixels) << "the blink was not drawn";
        EXPECT_LE(double(screen->pixelsDrawn() - pixels), caretPixels) << "the blink drew more than the caret";
        auto picture = ui::Renderer::snapshot(*window, kScale);
        auto drawn = screen->shownPicture();
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(drawn->pixels() == picture->pixels()) << "the window shows other than a whole frame would";
        EXPECT_TRUE(x.pixels() == opaque(*picture)) << "the X server shows other than a whole frame would";
    }
}

TEST_F(ScreenWindowTest, TextTypedIntoTheCommentPanelAppearsInIt)
{
    openArticle();
    auto bar = article()->noteToolBar();
    ASSERT_TRUE(bar && bar->commentButton);
    click(bar->commentButton->convertRectTo(bar->commentButton->bounds(), nullptr).center());
    ASSERT_TRUE(waitFor([&] { return article()->panelHost() && article()->panelHost()->panel(); }));
    settle();
    auto text = article()->panelHost()->panel()->commentTextView();
    click(text->convertRectTo(text->bounds(), nullptr).center());
    ASSERT_TRUE(waitFor([&] { return text->isFirstResponder(); }));
    EXPECT_TRUE(ui::Keyboard::isVisible()) << "the keyboard panel shows while the text is edited";

    for (unsigned long key : { XK_h, XK_e, XK_l, XK_l, XK_o, XK_o, XK_BackSpace })
        x.key(key);
    EXPECT_TRUE(waitFor([&] { return text->text() == "hello"; })) << "typed: " << text->text();
}

TEST(ScreenWindowProgram, ClosingTheWindowEndsTheProgramWithZeroAndWritesTheSettings)
{
    VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.start(error)) << error;
    demo::DemoServer server(demo::DemoServer::Options {});
    ASSERT_TRUE(server.start()) << server.errorText();
    const auto home = std::filesystem::temp_directory_path() / ("ferroval-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // The program is built with the sanitizers too: what the X and SDL libraries keep is no leak.
    const auto suppressions = home / "lsan.supp";
    {
        std::ofstream(suppressions) << testsupport::xLibraryLeakSuppressions();
    }

    const pid_t program = ::fork();
    if (program == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::setenv("DISPLAY", display.name().c_str(), 1);
        ::setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str(), 1);
        ::execl(FERROVAL_PROGRAM, FERROVAL_PROGRAM, "--window", "--home", home.c_str(), "--server", server.baseUrl().c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    XInput x(display.name());
    ASSERT_TRUE(x.isOpen());
    unsigned long window = 0;
    for (int i = 0; i < 400 && !(window = x.find(kTitle)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(window, 0u) << "the program opened no window";
    // The app runs a moment, then the person closes the window.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    x.close(window);

    int status = -1;
    for (int i = 0; i < 400; ++i) {
        if (::waitpid(program, &status, WNOHANG) == program)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
        FAIL() << "the program did not end when its window was closed";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(home / "Library" / "Preferences" / "defaults.json"));
    std::filesystem::remove_all(home);
}

TEST(ScreenWindowProgram, RefusesAScaleOutsideOneToFourBeforeOpeningAnything)
{
    for (const char* scale : { "0", "4.5", "2x" }) {
        const pid_t program = ::fork();
        if (program == 0) {
            // No display: a window it tried to open would fail with 1, not 2.
            ::unsetenv("DISPLAY");
            ::execl(FERROVAL_PROGRAM, FERROVAL_PROGRAM, "--window", "--scale", scale, "--home", "/nonexistent/ferroval",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        ::waitpid(program, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << scale << ": status " << status;
    }
}

// Windows on displays of their own, without the app.
class ScreenWindowDisplays : public ScreenWindowTest {
protected:
    void SetUp() override { }
    void TearDown() override { }
};

// SDL's video goes down with the last window: a window opened afterwards opens on the display
// there is then, and the one before may end.
TEST_F(ScreenWindowDisplays, AWindowOpenedAfterTheLastOneClosedOpensOnTheDisplayThereIsThen)
{
    // SDL would not reach the input method on these displays, and would not try again.
    if (inputMethodRuns())
        GTEST_SKIP() << "the input method runs in this program";
    const char* shared = std::getenv("DISPLAY");
    const std::shared_ptr<void> restore(nullptr, [before = std::string(shared ? shared : "")](void*) {
        if (before.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", before.c_str(), 1);
    });
    for (int round = 0; round < 2; ++round) {
        VirtualDisplay display;
        std::string error;
        ASSERT_TRUE(display.start(error)) << error;
        ::setenv("DISPLAY", display.name().c_str(), 1);
        auto screen = ui::ScreenWindow::open({ .scale = 1 }, &error);
        ASSERT_TRUE(screen) << "round " << round << ": " << error;
        XInput x(display.name());
        ASSERT_TRUE(x.isOpen());
        unsigned long window = 0;
        for (int i = 0; i < 400 && !(window = x.find(kTitle)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_NE(window, 0u) << "round " << round << ": no window on " << display.name();
    }
}

TEST_F(ScreenWindowTest, ASecureOrNumberFieldTakesKeysAsTypedWithoutTextInputAndANumberFieldOnlyDigits)
{
    std::shared_ptr<LoginViewController> login;
    ASSERT_NO_FATAL_FAILURE(openLogin(login));
    auto& phone = *login->loginNameTextFiled;
    auto& password = *login->passWordTextFiled;

    // The number field: no text input, so no input method; letters typed or pasted are refused.
    click(middle(phone));
    ASSERT_TRUE(waitFor([&] { return phone.isFirstResponder(); }));
    EXPECT_FALSE(textInputActive()) << "an input method could compose into the number field";
    x.type("139ab0");
    ASSERT_TRUE(waitFor([&] { return phone.text() == "1390"; })) << "typed: " << phone.text();
    testsupport::XClipboard clipboard(s_display->name(), "000 x-0001");
    ASSERT_TRUE(clipboard.isOwner());
    x.key(XK_v, { XK_Control_L });
    ASSERT_TRUE(waitFor([&] { return phone.text() == "13900000001"; })) << "pasted: " << phone.text();

    // The password: the keys' characters on the keyboard's layout, Shift's among them.
    click(middle(password));
    ASSERT_TRUE(waitFor([&] { return password.isFirstResponder(); }));
    EXPECT_FALSE(textInputActive()) << "an input method could compose into the password";
    x.type("Demo");
    x.key(XK_1, { XK_Shift_L });
    x.type("1 2");
    ASSERT_TRUE(waitFor([&] { return password.text() == "Demo!1 2"; })) << "typed: " << password.text();
    EXPECT_EQ(phone.text(), "13900000001");

    // A plain field keeps the text input an input method composes through.
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == home; })) << "Escape went not back";
    settle();
    auto& search = clickHomeSearch();
    EXPECT_TRUE(search.isFirstResponder());
    EXPECT_TRUE(textInputActive()) << "the search field takes no composed text";
}

TEST_F(ScreenWindowTest, EscapeClosesTheComposersPhotoPreviewAndLeavesTheComposer)
{
    ASSERT_TRUE(walkUpTo(walkpart::composerSteps(), "photo previewed", false)) << "the walk did not preview a photo";
    auto root = walk->app()->window()->rootViewController();
    std::shared_ptr<ui::ViewController> shown = root;
    while (shown->presentedViewController())
        shown = shown->presentedViewController();
    ASSERT_TRUE(std::dynamic_pointer_cast<PlexoPhotoScrollViewController>(shown)) << "no preview on top";
    auto composer = shown->presentingViewController();
    ASSERT_TRUE(composer);

    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !composer->presentedViewController(); })) << "Escape left the preview";
    settle();
    EXPECT_TRUE(composer->presentingViewController()) << "Escape closed the composer too";
}

TEST_F(ScreenWindowTest, EscapeClosesTheEnrolmentsPhotoPreviewAndStaysOnTheTopic)
{
    ASSERT_TRUE(walkUpTo(walkpart::topicSteps(), "enrolment gallery", true)) << "the walk did not preview the enrolment's photo";
    ASSERT_TRUE(top<PlexoPhotoScrollViewController>()) << "no preview on top";
    const size_t screens = navigation->viewControllers().size();

    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !top<PlexoPhotoScrollViewController>(); })) << "Escape left the preview";
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), screens - 1) << "Escape went back past the topic";
    // Closed as its own close does, which gives the topic its drag-back again.
    auto dragBack = std::dynamic_pointer_cast<MLNavigationController>(navigation);
    ASSERT_TRUE(dragBack);
    EXPECT_TRUE(dragBack->canDragBack) << "the topic lost its drag-back";
}

// The desktop's input method running, ibus with its pinyin engine, as a Chinese reader has it all day.
class ScreenWindowInputMethodTest : public ScreenWindowTest {
protected:
    static void SetUpTestSuite()
    {
        ScreenWindowTest::SetUpTestSuite();
        if (s_display && !(s_inputMethod && s_inputMethod->compose(true, s_error)))
            s_display.reset();
    }
    // The suites after type their keys past it again.
    static void TearDownTestSuite()
    {
        std::string error;
        if (s_inputMethod)
            EXPECT_TRUE(s_inputMethod->compose(false, error)) << error;
        ScreenWindowTest::TearDownTestSuite();
    }
};

TEST_F(ScreenWindowInputMethodTest, AReaderLogsInByTypingWhileTheInputMethodComposesInPlainFields)
{
    // The number and the password reach their fields as typed, and the login goes through.
    logInByTyping();

    // The search field takes the input method's pinyin composition, and its words once chosen.
    auto& search = clickHomeSearch();
    x.type("ni");
    ASSERT_TRUE(waitFor([&] { return !search.markedText().empty(); })) << "no composition; typed: " << search.text();
    EXPECT_EQ(search.text(), "");
    x.key(XK_space);
    ASSERT_TRUE(waitFor([&] { return !search.text().empty() && search.markedText().empty(); })) << "nothing chosen";
    EXPECT_EQ(search.text().find_first_of("ni "), std::string::npos) << "the pinyin came as typed: " << search.text();
}
