/*
 * Turns a packed colour into words a screen reader can say. ColourNameId sorts the colour by HSL
 * lightness and saturation into black, grey or white, or else finds its band in the hue table.
 * ColourName and ColourComponents then turn text ids into strings of the current language.
 */
#include "frontend/qt/colour_names.hpp"

#include <QColor>
#include <array>
#include <utility>

#include "common/text_ids.hpp"
#include "frontend/qt/palette_widget.hpp"
#include "frontend/qt/qt_text.hpp"

namespace korvane::qt {

namespace {

// Where each hue's name ends, in degrees, going round from red.
constexpr std::array<std::pair<int, int>, 8> kHues{{{15, text_id::kColourRed},
                                                    {45, text_id::kColourOrange},
                                                    {70, text_id::kColourYellow},
                                                    {160, text_id::kColourGreen},
                                                    {200, text_id::kColourCyan},
                                                    {260, text_id::kColourBlue},
                                                    {290, text_id::kColourPurple},
                                                    {345, text_id::kColourMagenta}}};

}  // namespace

int ColourNameId(int colour) {
  const QColor hsl = UnpackQColor(colour).toHsl();
  const double lightness = hsl.lightnessF();
  // Black is decided first, so any very dark colour is black however saturated.
  if (lightness < 0.12) return text_id::kColourBlack;
  // Qt reports hue -1 for a colour with no hue, so such colours are also sorted only into grey or
  // white.
  if (hsl.hslSaturationF() < 0.2 || hsl.hslHue() < 0) {
    if (lightness > 0.85) return text_id::kColourWhite;
    return text_id::kColourGrey;
  }
  // A saturated colour needs more lightness to be called white (above 0.94) than a grey does
  // (above 0.85).
  if (lightness > 0.94) return text_id::kColourWhite;
  for (const auto& [end, name] : kHues) {
    // The first band whose end lies above the hue names it: hue 30 is not below 15 but is below
    // 45, so orange.
    if (hsl.hslHue() < end) return name;
  }
  // Hues from 345 up wrap round to red.
  return text_id::kColourRed;
}

QString ColourName(const TextLookup& text, int colour) { return ToQ(text(ColourNameId(colour))); }

QString ColourComponents(const TextLookup& text, int colour) {
  const QColor rgb = UnpackQColor(colour);
  // The component labels reuse the red, green and blue colour names.
  return QString("%1 %2, %3 %4, %5 %6")
      .arg(ToQ(text(text_id::kColourRed)))
      .arg(rgb.red())
      .arg(ToQ(text(text_id::kColourGreen)))
      .arg(rgb.green())
      .arg(ToQ(text(text_id::kColourBlue)))
      .arg(rgb.blue());
}

}  // namespace korvane::qt
