#pragma once

// What the walk's steps look up on screen and do there, shared by the files of the walk: the home
// screen, the screen on top of a stack, the views of a class under another, an article's first
// link.

#include "News/Lists/HomeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace walkviews {

// How long a pushed or popped screen's slide takes, with a margin.
constexpr double kSlide = 0.5;

// The home screen at the root of the first tab's stack, or null.
inline std::shared_ptr<HomeViewController> homeOf(const std::shared_ptr<ui::NavigationController>& navigation)
{
    return navigation && !navigation->viewControllers().empty()
        ? std::dynamic_pointer_cast<HomeViewController>(navigation->viewControllers().front())
        : nullptr;
}

// The screen on top of the stack when it is a T, or null.
template<typename T>
std::shared_ptr<T> topAs(const std::shared_ptr<ui::NavigationController>& navigation)
{
    return navigation ? std::dynamic_pointer_cast<T>(navigation->topViewController()) : nullptr;
}

// The first view under `root` (itself included), depth first, of class T that `match` accepts.
template<typename T, typename Match>
std::shared_ptr<T> findView(const std::shared_ptr<ui::View>& root, const Match& match)
{
    if (!root)
        return nullptr;
    if (auto view = std::dynamic_pointer_cast<T>(root); view && match(*view))
        return view;
    for (const auto& child : root->subviews()) {
        if (auto found = findView<T>(child, match))
            return found;
    }
    return nullptr;
}

// Every view under `root` (itself included) of class T that `match` accepts, depth first.
template<typename T, typename Match>
std::vector<std::shared_ptr<T>> findViews(const std::shared_ptr<ui::View>& root, const Match& match)
{
    std::vector<std::shared_ptr<T>> found;
    (void)findView<ui::View>(root, [&found, &match](ui::View& view) {
        if (auto typed = std::dynamic_pointer_cast<T>(view.shared_from_this()); typed && match(*typed))
            found.push_back(std::move(typed));
        return false;
    });
    return found;
}

// The first link of an article's text, "[URL]{"s": words, "t": address}[URL]": its words and
// its address; none without a readable one.
inline std::optional<std::pair<std::string, std::string>> firstLink(const std::string& text)
{
    constexpr std::string_view mark = "[URL]";
    const size_t open = text.find(mark);
    const size_t close = open == std::string::npos ? open : text.find(mark, open + mark.size());
    if (close == std::string::npos)
        return std::nullopt;
    auto link = nlohmann::json::parse(text.substr(open + mark.size(), close - open - mark.size()), nullptr, false);
    if (!link.is_object() || !link.contains("t") || !link["t"].is_string())
        return std::nullopt;
    return std::pair { link.value("s", std::string()), link["t"].get<std::string>() };
}

}
