#pragma once

// The app as it runs, for the benchmarks that time it whole: the demo server in-process, and the
// app started twice on one temporary home by the program's start walk. The first start passes the
// guide and stores the channels and the first list's page; the app measured is the second, which
// a reader meets on every later start, with its window, drawer, tab container (whose views are 1,024 pt tall) and home list, its
// pictures loaded as in the app and its text laid out by Pango. As at the end of a walk, the
// reader has opened an article before: the pinch guide laid over the first article ever opened is
// seen, and the demo server's article kArticle is stored as the server sends it, so that a
// measured opening decodes no guide picture and does not wait for the server.
//
//     RunningApp app("figures");
//     figures::openStoredArticle(*app.navigation, { "news", RunningApp::kArticle });
//
// Users link demo_server.

#include "Model/DB/DataBaseOperations.h"
#include "News/Detail/ArticleFont.h"
#include "Shell/App/AppDelegate.h"
#include "app/Allocator.h"
#include "app/Walk.h"
#include "demo-server/DemoApi.h"
#include "demo-server/DemoServer.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/NavigationController.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

class RunningApp {
public:
    // The stored article opened by the benchmarks.
    static constexpr const char* kArticle = "1001";

    // The demo API's reply to a request of `script`, as the server at `server` sends it.
    static std::string demoReply(const std::string& server, const std::string& script, const std::string& operation,
        demo::DemoRequest::Fields fields)
    {
        static const demo::DemoContent content = [] {
            demo::DemoContent loaded;
            std::string error;
            if (!loaded.load(demo::DemoServer::defaultContentFolder(), error))
                throw std::runtime_error("the demo content: " + error);
            return loaded;
        }();
        demo::DemoStore store;
        demo::DemoApi api(content, store, [] { return int64_t(std::time(nullptr)); });
        return api.handle({ .script = script, .m = operation, .act = {}, .fields = std::move(fields), .fileField = {},
                              .fileContent = {}, .baseUrl = server })
            .body;
    }

    // The home is a temporary folder named after `name` and the process, removed again at the end.
    explicit RunningApp(const std::string& name, demo::DemoServer::Options serverOptions = {})
        : m_server(std::move(serverOptions))
        , m_folder(std::filesystem::temp_directory_path() / ("ferroval-" + name + "-bench-" + std::to_string(getpid())))
    {
        // The program's heap: the figures are its own.
        program::setAllocator();
        if (!m_server.start())
            throw std::runtime_error("the demo server: " + m_server.errorText());

        startProcess();
        {
            Walk first({});
            const bool started = first.run("start");
            (void)first.end();
            if (!started)
                throw std::runtime_error("the first start walk failed");
        }
        endProcess();

        startProcess();
        m_walk = std::make_unique<Walk>(Walk::Options {});
        if (!m_walk->run("start"))
            throw std::runtime_error("the second start walk failed");
        navigation = m_walk->app()->homeNavigationController();
        if (!navigation)
            throw std::runtime_error("the app shows no home screen");

        base::UserDefaults::standard().set(ArticleFont::kGuideShownKey, "whatever");
        (void)DataBaseOperations::shareInst().storeDetailInfoAction_aid(
            "news", kArticle, demoReply(m_server.baseUrl(), "news.php", "detail", { { "id", kArticle } }), std::nullopt);
    }

    ~RunningApp()
    {
        navigation.reset();
        if (m_walk)
            (void)m_walk->end();
        m_walk.reset();
        endProcess(); // closes the database and the transport before the folder and the server go
        std::filesystem::remove_all(m_folder);
    }

    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    base::RunLoop& loop() { return m_process->loop(); }
    AppDelegate& app() { return *m_walk->app(); }
    demo::DemoServer& server() { return m_server; }

    // The home screen's navigation, where the benchmarks push their screens.
    std::shared_ptr<ui::NavigationController> navigation;

private:
    void startProcess()
    {
        m_process.emplace(base::ProcessContext::Options { .home = m_folder, .clock = nullptr, .server = m_server.baseUrl() });
        ui::TextMeasurer::setCurrent(std::make_shared<ui::PangoTextMeasurer>());
    }
    void endProcess()
    {
        ui::TextMeasurer::setCurrent(nullptr);
        m_process.reset();
    }

    demo::DemoServer m_server;
    std::filesystem::path m_folder;
    std::optional<base::ProcessContext> m_process;
    std::unique_ptr<Walk> m_walk;
};
