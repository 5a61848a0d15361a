// The floor of an idle window: an SDL window of the program's size and settings (its surface as
// its framebuffer, one frame shown) that waits for events as the program's window does and
// shows its frame again when the desktop asks, until it is closed. WindowBench weighs the
// program's idle window against it.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    // The program's window at its default size and scale: 320 x 568 points at 2 pixels each.
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 1136, SDL_WINDOW_SHOWN);
    if (!window)
        return 1;
    SDL_StopTextInput();
    auto show = [window] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface)
            return;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y)
            std::memset(static_cast<char*>(surface->pixels) + y * surface->pitch, 0x80, size_t(surface->w) * 4);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
    };
    show();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            show();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
