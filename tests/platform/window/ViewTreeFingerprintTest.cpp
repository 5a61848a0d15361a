// The fingerprint a window compares to decide whether to draw: every change that shows moves it
// (or marks the take), while changes that cannot show and settings that change nothing leave it.

#include "platform/window/ViewTreeFingerprint.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A window with a panel holding a label, and a hidden panel holding another.
struct Tree {
    // The frames are fixed so that the changes can be worked out against them: the panel at (10,
    // 20), 200 by 100, has its centre at (110, 70).
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 320, 568 });
    std::shared_ptr<ui::View> panel = std::make_shared<ui::View>(ui::Rect { 10, 20, 200, 100 });
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(ui::Rect { 5, 5, 100, 20 });
    std::shared_ptr<ui::View> hiddenPanel = std::make_shared<ui::View>(ui::Rect { 0, 200, 320, 100 });
    std::shared_ptr<ui::Label> hiddenLabel = std::make_shared<ui::Label>(ui::Rect { 5, 5, 100, 20 });

    Tree()
    {
        window->setHidden(false);
        window->addSubview(panel);
        panel->addSubview(label);
        window->addSubview(hiddenPanel);
        hiddenPanel->addSubview(hiddenLabel);
        // The hidden panel and its label stay in the tree, so a change to the label is one that
        // the window holds but does not show.
        hiddenPanel->setHidden(true);
    }
    // Taking is not a plain read: it also takes the marks of the views it covers, so the order and
    // number of calls on one tree matter.
    ui::ViewTreeFingerprint::Take take() { return ui::ViewTreeFingerprint::take({ window }); }
};

// One row of the table: a change to a fresh tree, and whether the next take must tell of it.
struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
    bool shows;
    // Runs ahead of the first take, so its own effect belongs to the state compared against. The
    // transparent label is one such case: its alpha is already 0 when the text changes.
    std::function<void(Tree&)> before = {}; // the tree's state before the change, when not the start
};

}

TEST(ViewTreeFingerprint, ChangesWhenWhatTheWindowShowsChangesAndOnlyThen)
{
    testsupport::TestProcess process;
    // The move goes from centre (110, 70) to (111, 70), so a single point must count, while
    // setting the centre to the value it already has must not.
    const std::vector<Change> changes {
        { "a move", [](Tree& t) { t.panel->setCenter({ 111, 70 }); }, true },
        { "a resize", [](Tree& t) { t.label->setFrame({ 5, 5, 120, 20 }); }, true },
        { "a scroll (the bounds' origin)", [](Tree& t) { t.panel->setBounds({ 0, 30, 200, 100 }); }, true },
        { "a transform", [](Tree& t) { t.panel->setTransform(ui::AffineTransform::makeScale(0.9, 0.9)); }, true },
        { "an alpha", [](Tree& t) { t.label->setAlpha(0.5); }, true },
        { "a background", [](Tree& t) { t.panel->setBackgroundColor(ui::Color::whiteColor()); }, true },
        { "hiding", [](Tree& t) { t.panel->setHidden(true); }, true },
        { "showing", [](Tree& t) { t.hiddenPanel->setHidden(false); }, true },
        { "clipping", [](Tree& t) { t.panel->setClipsToBounds(true); }, true },
        { "rounded corners", [](Tree& t) { t.panel->layer().setCornerRadius(4); }, true },
        { "a border", [](Tree& t) { t.panel->layer().setBorderWidth(1); }, true },
        { "a text", [](Tree& t) { t.label->setText("新闻"); }, true },
        { "a subview added", [](Tree& t) { t.panel->addSubview(std::make_shared<ui::View>(ui::Rect { 0, 0, 1, 1 })); }, true },
        { "a subview removed", [](Tree& t) { t.label->removeFromSuperview(); }, true },
        { "an order changed", [](Tree& t) { t.window->sendSubviewToBack(t.hiddenPanel.get()); }, true },
        { "a text inside a hidden view", [](Tree& t) { t.hiddenLabel->setText("看不见"); }, false },
        { "a move inside a hidden view", [](Tree& t) { t.hiddenLabel->setCenter({ 90, 90 }); }, false },
        { "a transparent view's text", [](Tree& t) { t.label->setText("透明"); }, false, [](Tree& t) { t.label->setAlpha(0); } },
        { "the same place again", [](Tree& t) { t.panel->setCenter(t.panel->center()); }, false },
        { "a tag", [](Tree& t) { t.panel->setTag(7); }, false },
    };
    for (const Change& change : changes) {
        // Built anew for each row, so that no change or leftover mark reaches the next one.
        Tree tree;
        // An empty std::function throws when called, and most rows leave this one empty.
        if (change.before)
            change.before(tree);
        // Besides giving the digest to compare with, this takes the marks left by building the
        // tree and by `before`, which could otherwise pass for the change's own.
        const auto before = tree.take();
        change.apply(tree);
        const auto after = tree.take();
        // Either signal is enough for a change that shows. One that does not show must give
        // neither: no mark, and the same digest.
        EXPECT_EQ(after.marked || after.digest != before.digest, change.shows) << change.name;
        // The marks are taken: asked again, nothing changed.
        const auto again = tree.take();
        EXPECT_FALSE(again.marked) << change.name;
        EXPECT_EQ(again.digest, after.digest) << change.name;
    }
}

TEST(ViewTreeFingerprint, AViewMarkedWhileHiddenIsDrawnWhenItShows)
{
    testsupport::TestProcess process;
    Tree tree;
    // The text is set while the panel is hidden, and the take that follows must leave the label's
    // mark in place although nothing of it shows yet.
    tree.hiddenLabel->setText("稍后");
    (void)tree.take();
    tree.hiddenPanel->setHidden(false);
    // The mark itself is asked for, not a differing digest: the panel's appearing is a change of
    // its own, so a new digest would not prove that the label's was kept.
    EXPECT_TRUE(tree.take().marked) << "the mark waited for the view to show";
}
