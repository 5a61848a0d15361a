#include "platform/services/LoadedMediaEngine.h"

#include "platform/base/ResidentPages.h"
#include "platform/base/RunLoop.h"

#include <dlfcn.h>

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

// The module stays loaded to the end of the process: the engine's videos and threads run its code.
LoadedMediaEngine::~LoadedMediaEngine() = default;

void LoadedMediaEngine::load()
{
    m_tried = true;
    // The module needs about a hundred libraries: loaded one by one, their loading's pages go as it goes.
    const auto loaded = base::ResidentPages::loadLibrary(m_module, RTLD_NOW | RTLD_LOCAL);
    void* module = loaded.handle;
    if (!module) {
        m_error = "the media module " + m_module.string() + " could not be loaded: " + loaded.error;
    } else if (auto make = reinterpret_cast<MediaEngine* (*)()>(dlsym(module, factoryName))) {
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
    base::RunLoop::main().post([done = std::move(done)] {
        if (done)
            done(nullptr);
    });
}

}
