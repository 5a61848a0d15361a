#pragma once

#include <string>

namespace ui {

// The system pasteboard: one text that the app puts there for other apps. The process context
// keeps it, so it lives as long as the process. Main thread only.
class Pasteboard {
public:
    // The process context's pasteboard.
    static Pasteboard& general();

    const std::string& string() const { return m_string; }
    void setString(std::string text) { m_string = std::move(text); }

private:
    std::string m_string;
};

}
