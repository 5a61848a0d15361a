/*
 * Puts off loading the media module until the first open, then passes each request to the engine
 * the module made. Each object makes one attempt, and its outcome, an engine or an error text,
 * decides how later requests are answered.
 */
#include "platform/services/LoadedMediaEngine.h"

#include "platform/base/LoadedLibrary.h"
#include "platform/base/RunLoop.h"

#include <cstdio>

namespace services {

std::filesystem::path LoadedMediaEngine::defaultModule()
{
    return FERROVAL_MEDIA_MODULE;
}

LoadedMediaEngine::LoadedMediaEngine(std::filesystem::path module)
    : m_module(std::move(module))
{
}

// The module is never closed (LoadedLibrary): the engine's videos and threads run its code.
LoadedMediaEngine::~LoadedMediaEngine() = default;

void LoadedMediaEngine::load()
{
    // Set before the attempt, so a failed load is not repeated on the next open and its message is
    // written once.
    m_tried = true;
    const auto module = base::LoadedLibrary::load(m_module.string());
    if (!module.isLoaded()) {
        m_error = "the media module " + m_module.string() + " could not be loaded: " + module.error();
    } else if (auto make = module.function<MediaEngine* (*)()>(factoryName)) {
        m_engine.reset(make());
        if (!m_engine)
            m_error = "the media module " + m_module.string() + " made no engine";
    } else {
        m_error = "the media module " + m_module.string() + " has no " + factoryName;
    }
    if (!m_error.empty())
        std::fprintf(stderr, "ferroval: %s; videos will not play\n", m_error.c_str());
}

void LoadedMediaEngine::open(const std::string& url, Opened done)
{
    if (!m_tried)
        load();
    if (m_engine) {
        m_engine->open(url, std::move(done));
        return;
    }
    // The null answer is posted rather than given here, so done does not run before open has
    // returned.
    base::RunLoop::main().post([done = std::move(done)] {
        if (done)
            done(nullptr);
    });
}

}
