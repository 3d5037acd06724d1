#pragma once

#include <QString>

#include "common/text_lookup.hpp"

namespace korvane::qt {

// Colours as a screen reader says them. Colours are R + 256*G + 65536*B.

// The text number of the colour's everyday name: black, grey and white by
// lightness and saturation, else the name of its hue (red, orange, yellow,
// green, cyan, blue, purple, magenta).
int ColourNameId(int colour);
// "Orange", in the current language.
QString ColourName(const TextLookup& text, int colour);
// "Red 255, Green 165, Blue 0", in the current language.
QString ColourComponents(const TextLookup& text, int colour);

}  // namespace korvane::qt
