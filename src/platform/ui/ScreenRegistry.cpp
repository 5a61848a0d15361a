/*
 * Keeps factories in three maps, for scenes, controller layouts and view layouts, and runs the
 * matching one on a look-up. A look-up goes through findFactory and then make, which turns a
 * missing factory or a null result into an error text. The maps hold factories and not the objects
 * made, so the result's lifetime is up to its holders and the factory.
 */
#include "platform/ui/ScreenRegistry.h"

#include "platform/base/ProcessContext.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

template<typename Map, typename Key>
auto findFactory(const Map& map, const Key& key) -> const typename Map::mapped_type*
{
    auto it = map.find(key);
    // An empty std::function counts as unregistered, because calling it would throw
    // std::bad_function_call.
    return it == map.end() || !it->second ? nullptr : &it->second;
}

template<typename T, typename Factory>
ScreenLookup<T> make(const Factory* factory, const std::string& what)
{
    if (!factory)
        return { nullptr, "no " + what + " is registered" };
    if (auto object = (*factory)())
        return { std::move(object), {} };
    return { nullptr, what + " made nothing" };
}

}

ScreenRegistry& ScreenRegistry::shared()
{
    return base::ProcessContext::current().service<ScreenRegistry>();
}

void ScreenRegistry::registerScene(std::string storyboard, std::string identifier, ControllerFactory factory)
{
    // Storing an empty factory under a known name makes the scene unavailable again, since
    // findFactory skips it.
    m_scenes[{ std::move(storyboard), std::move(identifier) }] = std::move(factory);
}

void ScreenRegistry::registerControllerLayout(std::string name, ControllerFactory factory)
{
    m_controllerLayouts[std::move(name)] = std::move(factory);
}

void ScreenRegistry::registerViewLayout(std::string name, ViewFactory factory)
{
    m_viewLayouts[std::move(name)] = std::move(factory);
}

bool ScreenRegistry::hasScene(std::string_view storyboard, std::string_view identifier) const
{
    return findFactory(m_scenes, std::pair<std::string, std::string>(storyboard, identifier)) != nullptr;
}

ScreenLookup<ViewController> ScreenRegistry::instantiateViewController(std::string_view storyboard, std::string_view identifier) const
{
    auto factory = findFactory(m_scenes, std::pair<std::string, std::string>(storyboard, identifier));
    return make<ViewController>(factory, "scene \"" + std::string(identifier) + "\" of the storyboard \"" + std::string(storyboard) + "\"");
}

ScreenLookup<ViewController> ScreenRegistry::loadViewController(std::string_view layout) const
{
    // The map compares with std::less<>, so the string_view is looked up without building a
    // string; the one built here is for the error text.
    return make<ViewController>(findFactory(m_controllerLayouts, layout), "screen layout file \"" + std::string(layout) + "\"");
}

ScreenLookup<View> ScreenRegistry::loadView(std::string_view layout) const
{
    return make<View>(findFactory(m_viewLayouts, layout), "view layout file \"" + std::string(layout) + "\"");
}

}
