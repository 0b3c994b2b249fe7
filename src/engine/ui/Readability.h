#pragma once
#include "engine/ui/Geometry.h"

namespace orvo {

class GameObject;

// The smallest text and tap target a player can use on this screen, in points: window points on a
// desktop, CSS pixels on the page. The 1920x1080 layout stays as it is; only where the screen
// shows it so small that a word or a button falls under these limits does a text draw larger
// (wrapped inside its own rectangle) and a control take taps around itself, never moving it.
struct Readability {
    static constexpr float kMinCapHeight = 12.f;  // capital letters, points
    static constexpr float kMinTapSide = 44.f;    // either side of a tap area, points
    // Capital letter height per font pixel size of DejaVu Sans, both weights (1493 of 2048 units).
    static constexpr float kCapHeightPerEm = 0.729f;

    // Drawn pixels per point: 1 on most desktops, the page's density in the browser.
    static float density();
    // Non-positive values stand for 1.
    static void setDensity(float pixelsPerPoint);

    // The smallest font pixel size whose capitals are kMinCapHeight points tall.
    static int minFontPixels();
    // The font size a text of fontSize (in its own units) is laid out and drawn at, where one unit of
    // its canvas covers layoutPixels drawn pixels: its own size, or more where that draws too small.
    static int readableFontSize(int fontSize, float layoutPixels);
    // Height of capital letters in points for a font of fontSize units drawn at pixelsPerUnit.
    static float capHeightPoints(float fontSize, float pixelsPerUnit);

    // The area around a control of rect (its own space) that takes taps: the rect grown about its
    // centre to kMinTapSide points a side where it is smaller; pixelsPerUnit maps the space to pixels.
    static Rect tapArea(const Rect& rect, float pixelsPerUnit);
    // The object takes taps: it catches the pointer and presses or clicks.
    static bool isTapTarget(const GameObject& object);
};

} // namespace orvo
