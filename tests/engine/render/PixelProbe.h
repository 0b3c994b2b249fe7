#pragma once
// Reading back pixels of a drawn picture in render tests.
#include <SDL.h>

#include <cstring>
#include <ostream>

namespace orvo::test {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b};
}

} // namespace orvo::test
