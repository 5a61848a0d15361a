// What a reader types in the window stays where it was typed: Escape closes a comment panel or
// ends a form's editing rather than leaving the screen with the text, and an input method's
// composition stays in the field it was typed in when a click moves the focus.

#include "WindowFixture.h"

#include "Account/RegistrationViewController.h"
#include "Model/Entity/EnrollEntity.h"
#include "Special/EnrollFormView.h"
#include "Special/SpecialViewController.h"

#include "support/RegistrationViewControllerTestApi.h"

namespace {

class TypedTextWindowTest : public ScreenWindowTest {
protected:
    // The article's comment panel, opened by a click on the tool bar's comment entry.
    std::shared_ptr<WriteCommentView> openCommentPanel()
    {
        auto bar = article()->noteToolBar();
        EXPECT_TRUE(bar && bar->commentButton);
        if (!bar || !bar->commentButton)
            return nullptr;
        click(middle(*bar->commentButton));
        EXPECT_TRUE(waitFor([&] { return article()->panelHost() && article()->panelHost()->isOpen(); })) << "no panel opened";
        settle();
        return article()->panelHost() ? article()->panelHost()->panel() : nullptr;
    }
};

}

TEST_F(TypedTextWindowTest, EscapeClosesTheCommentPanelAndKeepsItsDraftForTheNextOpening)
{
    openArticle();
    auto detail = article();
    auto panel = openCommentPanel();
    ASSERT_TRUE(panel);
    auto text = panel->commentTextView();
    click(middle(*text));
    ASSERT_TRUE(waitFor([&] { return text->isFirstResponder(); }));
    x.type("hen hao");
    ASSERT_TRUE(waitFor([&] { return text->text() == "hen hao"; })) << "typed: " << text->text();

    // Escape is the panel's close: the article stays and the draft with it.
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !detail->panelHost()->isOpen(); })) << "Escape left the panel open";
    settle();
    EXPECT_EQ(article(), detail) << "Escape left the article";
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(text->text(), "hen hao");

    // Opened again for a new comment, it shows the draft.
    ASSERT_EQ(openCommentPanel(), panel);
    EXPECT_EQ(text->text(), "hen hao");

    // With the panel closed, Escape goes back.
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !detail->panelHost()->isOpen(); }));
    settle();
    x.key(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return navigation->topViewController() == home; })) << "Escape went not back";
}

TEST_F(TypedTextWindowTest, EscapeEndsTheEnrolmentFormsEditingWithItsTextAndStaysOnTheTopic)
{
    ASSERT_TRUE(walkUpTo(walkpart::topicSteps(), "enrolment form", true)) << "the walk did not show the enrolment form";
    auto page = top<SpecialViewController>();
    ASSERT_TRUE(page && page->enrollForm());
    std::shared_ptr<ui::TextField> name;
    for (const auto& controls : page->enrollForm()->controls()) {
        if (controls.field && controls.field->icon == "uname")
            name = controls.textField;
    }
    ASSERT_TRUE(name) << "the demo form has no name field";
    click(middle(*name));
    ASSERT_TRUE(waitFor([&] { return name->isFirstResponder(); })) << "the click gave the name field no focus";
    x.type("wang");
    ASSERT_TRUE(waitFor([&] { return name->text() == "wang"; })) << "typed: " << name->text();
    const size_t screens = navigation->viewControllers().size();

    // Escape ends the editing as a touch beside the form does: the text counts, the topic stays.
    x.key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return !name->isFirstResponder(); })) << "Escape did not end the editing";
    settle();
    EXPECT_EQ(top<SpecialViewController>(), page) << "Escape left the topic";
    EXPECT_EQ(navigation->viewControllers().size(), screens);
    EXPECT_EQ(name->text(), "wang");
    const auto& values = page->enrollForm()->values().values();
    ASSERT_TRUE(values.contains("uname")) << "the typed name was not recorded";
    EXPECT_EQ(std::get<std::string>(values.at("uname")), "wang");

    // With nothing being edited, Escape leaves the topic as its back button does.
    x.key(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return navigation->viewControllers().size() == screens - 1; })) << "Escape went not back";
}

namespace {

// The desktop's input method running, ibus with its pinyin engine (the shared one, composing).
class ScreenWindowInputMethodFocusTest : public ScreenWindowInputMethodTest {
protected:
    // The registration screen, from the login screen's register button.
    std::shared_ptr<RegistrationViewController> openRegistration()
    {
        std::shared_ptr<LoginViewController> login;
        openLogin(login);
        if (!login)
            return nullptr;
        click(middle(*login->registerBtn));
        std::shared_ptr<RegistrationViewController> registration;
        EXPECT_TRUE(waitFor([&] { return bool(registration = top<RegistrationViewController>()); })) << "no registration screen";
        settle();
        return registration;
    }

    // Clicks the field and composes `pinyin` in it with the input method.
    void composeIn(ui::TextField& field, const std::string& pinyin)
    {
        click(middle(field));
        ASSERT_TRUE(waitFor([&] { return field.isFirstResponder(); })) << "the click gave the field no focus";
        settle(0.2);
        x.type(pinyin);
        ASSERT_TRUE(waitFor([&] { return !field.markedText().empty(); })) << "no composition; typed: " << field.text();
        ASSERT_EQ(field.text(), "");
    }

};

}

TEST_F(ScreenWindowInputMethodFocusTest, ACompositionStaysInItsFieldWhenAClickMovesTheFocus)
{
    auto registration = openRegistration();
    ASSERT_TRUE(registration);
    testsupport::RegistrationViewControllerTestApi inside(*registration);
    auto& name = *inside.nameField();
    auto& depart = *inside.departField();
    auto& password = *inside.passwordTextfiled();
    // The form scrolled up so that the password and the department both lie above the keyboard.
    auto& table = *inside.contentTableView();
    table.setContentOffset({ 0, std::max(0.0, middle(depart).y - 300) });
    settle(0.3);
    const double keyboardTop = walk->app()->window()->bounds().height() - ui::Keyboard::height();
    ASSERT_LT(middle(depart).y, keyboardTop - 10);
    ASSERT_GT(middle(password).y, table.convertRectTo(table.bounds(), nullptr).minY() + 10);

    // A click into another composing field: the composition is the first field's text, and the
    // second composes afresh.
    ASSERT_NO_FATAL_FAILURE(composeIn(name, "ni"));
    const std::string composed = name.markedText();
    click(middle(depart));
    ASSERT_TRUE(waitFor([&] { return depart.isFirstResponder(); })) << "the click gave the department no focus";
    settle();
    EXPECT_EQ(name.text(), composed);
    EXPECT_EQ(name.markedText(), "");
    EXPECT_EQ(depart.text(), "");
    EXPECT_EQ(depart.markedText(), "") << "the composition went on in the next field";
    x.type("a");
    ASSERT_TRUE(waitFor([&] { return !depart.markedText().empty(); })) << "no composition; typed: " << depart.text();
    settle();
    EXPECT_FALSE(depart.markedText().starts_with(composed)) << "the next field composes on the first's: " << depart.markedText();
    EXPECT_EQ(depart.text(), "");
    EXPECT_EQ(name.text(), composed);

    // A click into the password, which takes its keys past the input method: the composition
    // stays with the department, and the password gets nothing of it.
    const std::string second = depart.markedText();
    click(middle(password));
    ASSERT_TRUE(waitFor([&] { return password.isFirstResponder(); })) << "the click gave the password no focus";
    settle();
    EXPECT_EQ(depart.text(), second);
    EXPECT_EQ(password.text(), "");
    x.type("b1");
    EXPECT_TRUE(waitFor([&] { return password.text() == "b1"; })) << "typed: " << password.text();
    EXPECT_EQ(depart.text(), second);
    EXPECT_EQ(name.text(), composed);
}
