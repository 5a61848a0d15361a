#include "platform/ui/Screen.h"

namespace ui {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::resetForTesting()
{
    main() = Screen {};
}

}
