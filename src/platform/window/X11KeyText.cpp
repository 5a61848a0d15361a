#include "platform/window/X11KeyText.h"

#include "platform/base/LoadedLibrary.h"
#include "platform/base/Text.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace ui {

namespace {

using LookupString = int (*)(XKeyEvent*, char*, int, KeySym*, XComposeStatus*);
LookupString lookupString = nullptr;

// The character a keysym stands for: Latin-1 keysyms are their own code point and Unicode keysyms
// carry theirs; 0 for the rest.
char32_t characterOf(KeySym keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return char32_t(keysym);
    if ((keysym & 0xff000000) == 0x01000000)
        return char32_t(keysym & 0x00ffffff);
    return 0;
}

}

bool X11KeyText::load()
{
    if (!lookupString)
        lookupString = base::LoadedLibrary::load("libX11.so.6").function<LookupString>("XLookupString");
    return lookupString != nullptr;
}

std::string X11KeyText::typed(const void* message)
{
    const auto* raw = static_cast<const SDL_SysWMmsg*>(message);
    if (!lookupString || !raw || raw->subsystem != SDL_SYSWM_X11 || raw->msg.x11.event.type != KeyPress)
        return {};
    XKeyEvent key = raw->msg.x11.event.xkey;
    if (key.state & (ControlMask | Mod1Mask | Mod4Mask))
        return {};
    char bytes[8] = {};
    KeySym keysym = NoSymbol;
    const int count = lookupString(&key, bytes, sizeof bytes - 1, &keysym, nullptr);
    char32_t character = characterOf(keysym);
    // The keypad's keys type a digit or sign of their own (with Num Lock), which the lookup gives.
    if (!character && count == 1 && bytes[0] > 0x20 && bytes[0] < 0x7f)
        character = char32_t(bytes[0]);
    if (character < 0x20 || (character >= 0x7f && character < 0xa0) || (character >= 0xd800 && character < 0xe000) || character > 0x10ffff)
        return {};
    if (character < 0x10000)
        return base::Text::fromUtf16(std::u16string(1, char16_t(character)));
    const char32_t above = character - 0x10000;
    const char16_t pair[] = { char16_t(0xd800 + (above >> 10)), char16_t(0xdc00 + (above & 0x3ff)) };
    return base::Text::fromUtf16({ pair, 2 });
}

}
