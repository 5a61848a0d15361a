#pragma once

#include "platform/services/MediaEngine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace services {

// The program's media engine as a module of its own: the FFmpeg engine and FFmpeg's libraries
// are loaded when the first video is opened, not when the program starts, so that a run that
// plays no video never loads them. A module that cannot be loaded (missing, or missing a symbol)
// makes every opening answer null, later on the main loop as any failed opening; the reason is
// kept in loadError and written to the error stream once. Main thread only.
class LoadedMediaEngine final : public MediaEngine {
public:
    // The function the module exports: a new engine, owned by the caller.
    static constexpr const char* factoryName = "ferroval_make_media_engine";

    // The module the build makes next to the program.
    static std::filesystem::path defaultModule();

    explicit LoadedMediaEngine(std::filesystem::path module = defaultModule());
    ~LoadedMediaEngine() override;

    void open(const std::string& url, Opened done) override;

    bool isLoaded() const { return m_engine != nullptr; }
    // Why the module could not be loaded; empty while it was not tried or it loaded.
    const std::string& loadError() const { return m_error; }

private:
    void load();

    std::filesystem::path m_module;
    std::unique_ptr<MediaEngine> m_engine;
    bool m_tried { false };
    std::string m_error;
};

}
