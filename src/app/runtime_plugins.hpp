#pragma once

#include <array>

namespace korvane {

// A Qt plugin the desktop program loads at run time, named as Qt looks it
// up: the plugin type (its folder under Qt's plugin folder) and the key it
// is asked for ("svg" in imageformats reads SVG images).
struct RuntimePlugin {
  const char* type;
  const char* key;
  // false: only some desktops need it; the package recommends what brings it.
  bool required;
  const char* purpose;  // what does not work without it
};

// The plugins korvane needs beyond the libraries it links. At start-up it
// says which image formats Qt cannot read; the package declares the packages
// the plugin files come from, and its test checks each against this list.
inline constexpr std::array<RuntimePlugin, 6> kRuntimePlugins{{
    {"imageformats", "svg", true,
     "the skin's images: check boxes, radio buttons, title-bar buttons, tab icons and the logo"},
    {"iconengines", "svg", true, "the skin's icons drawn sharp at every size"},
    {"imageformats", "ico", true, "the program's icon in the window, the task bar and the tray"},
    {"platforms", "xcb", true, "the window on an X11 session"},
    {"platforms", "wayland", false, "the window on a Wayland session of its own (else through XWayland)"},
    {"wayland-shell-integration", "xdg-shell", false, "the windows on a Wayland session"},
}};

}  // namespace korvane
