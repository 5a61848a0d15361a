#include "support/LaidOutCharacters.h"

#include <pango/pango.h>

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<uint64_t> g_laidOut { 0 };

}

// The program's own definition comes before the library's, so every layout the program makes
// passes here first (it is linked in with LaidOutCharacters, which refers to this file).
extern "C" void pango_layout_set_text(PangoLayout* layout, const char* text, int length)
{
    using SetText = void (*)(PangoLayout*, const char*, int);
    static const auto pangos = reinterpret_cast<SetText>(dlsym(RTLD_NEXT, "pango_layout_set_text"));
    if (text)
        g_laidOut += uint64_t(g_utf8_strlen(text, length));
    pangos(layout, text, length);
}

namespace testsupport {

LaidOutCharacters::LaidOutCharacters()
    : m_start(g_laidOut.load())
{
}

uint64_t LaidOutCharacters::count() const
{
    return g_laidOut.load() - m_start;
}

}
