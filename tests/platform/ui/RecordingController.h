#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A controller that writes its appearance calls into a journal shared with others, so that a test
// can compare the order of calls across controllers: "A willAppear", "B didDisappear", …
struct Journal {
    std::vector<std::string> lines;
    // The lines written since the last call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<Journal> journal)
        : m_name(std::move(name))
        , m_journal(std::move(journal))
    {
    }

    int loadCount = 0;
    const std::string& name() const { return m_name; }

    void viewWillAppear(bool animated) override { write("willAppear", animated); }
    void viewDidAppear(bool animated) override { write("didAppear", animated); }
    void viewWillDisappear(bool animated) override { write("willDisappear", animated); }
    void viewDidDisappear(bool animated) override { write("didDisappear", animated); }

protected:
    void viewDidLoad() override { ++loadCount; }

private:
    void write(const char* call, bool animated)
    {
        // Animated calls are marked, so that a test can tell both kinds apart.
        m_journal->lines.push_back(m_name + " " + call + (animated ? "*" : ""));
    }

    std::string m_name;
    std::shared_ptr<Journal> m_journal;
};
