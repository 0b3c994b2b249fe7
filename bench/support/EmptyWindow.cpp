// The floor of a window's start and memory: SDL opening a window of the given size, with the
// software renderer and framebuffer acceleration off as the game's window chooses on a processor-
// drawn display, clearing and presenting it until it is closed or the given seconds have passed.
// It prints "first frame drawn after N ms" as the game does, counted from the process's start.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

// Milliseconds since the system started the process (field 22 of /proc/self/stat), as the game counts.
long long processAgeMs() {
    std::ifstream stat("/proc/self/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t at = line.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
    unsigned long long ticks = 0;
    double up = 0;
    std::ifstream uptime("/proc/uptime");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, " %llu", &ticks) != 1 || !(uptime >> up)) return -1;
    return static_cast<long long>(up * 1000.0 - static_cast<double>(ticks) * 1000.0 / sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080;
    double seconds = 3.0;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [WxH [seconds]]\n", argv[0]);
        return 2;
    }
    if (argc > 2) seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * SDL_GetPerformanceFrequency());
    bool first = true, running = true;
    while (running && SDL_GetPerformanceCounter() < end) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (first) std::printf("first frame drawn after %lld ms\n", processAgeMs());
        first = false;
        SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
