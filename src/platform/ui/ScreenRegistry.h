#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

class View;
class ViewController;

// What a look-up in the screen registry gives: the new object, or a text saying why there is none.
template<typename T>
struct ScreenLookup {
    std::shared_ptr<T> object;
    std::string error;

    bool ok() const { return object != nullptr; }
    explicit operator bool() const { return ok(); }
};

// Where screens are found by name, in place of the platform's storyboards and layout files: the
// app registers a factory for each storyboard scene ("Main" with its scene ids) and for each
// layout file (named after the class it makes), and every look-up makes a new object.
//
// Asking for a name that was never registered (or a factory that makes nothing, or an object of
// another class than asked for) gives an empty result with an error text, never a crash.
class ScreenRegistry {
public:
    using ControllerFactory = std::function<std::shared_ptr<ViewController>()>;
    using ViewFactory = std::function<std::shared_ptr<View>()>;

    static ScreenRegistry& shared();

    // A later registration of the same name replaces the earlier one.
    void registerScene(std::string storyboard, std::string identifier, ControllerFactory factory);
    // A layout file whose owner is a view controller (a screen named after its class).
    void registerControllerLayout(std::string name, ControllerFactory factory);
    // A layout file whose first object is a view.
    void registerViewLayout(std::string name, ViewFactory factory);

    bool hasScene(std::string_view storyboard, std::string_view identifier) const;

    ScreenLookup<ViewController> instantiateViewController(std::string_view storyboard, std::string_view identifier) const;
    ScreenLookup<ViewController> loadViewController(std::string_view layout) const;
    ScreenLookup<View> loadView(std::string_view layout) const;

    // The same, checked to be of class T.
    template<typename T>
    ScreenLookup<T> instantiateViewControllerAs(std::string_view storyboard, std::string_view identifier) const
    {
        return as<T>(instantiateViewController(storyboard, identifier), "scene \"" + std::string(identifier) + "\"");
    }
    template<typename T>
    ScreenLookup<T> loadViewControllerAs(std::string_view layout) const
    {
        return as<T>(loadViewController(layout), "layout file \"" + std::string(layout) + "\"");
    }
    template<typename T>
    ScreenLookup<T> loadViewAs(std::string_view layout) const
    {
        return as<T>(loadView(layout), "layout file \"" + std::string(layout) + "\"");
    }

private:
    template<typename T, typename U>
    static ScreenLookup<T> as(ScreenLookup<U> found, const std::string& what)
    {
        if (!found)
            return { nullptr, std::move(found.error) };
        if (auto object = std::dynamic_pointer_cast<T>(found.object))
            return { std::move(object), {} };
        return { nullptr, what + " makes an object of another class than the one asked for" };
    }

    std::map<std::pair<std::string, std::string>, ControllerFactory, std::less<>> m_scenes;
    std::map<std::string, ControllerFactory, std::less<>> m_controllerLayouts;
    std::map<std::string, ViewFactory, std::less<>> m_viewLayouts;
};

}
