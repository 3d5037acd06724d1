#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The program and arguments that open the desktop's own mouse settings,
// chosen by XDG_CURRENT_DESKTOP: GNOME (and Unity, Budgie), KDE Plasma,
// Xfce, Cinnamon, MATE and LXQt each have theirs. On a desktop without
// one, or when its panel is not installed, the first panel that
// `installed` finds, so a system with any of them still gets one. Empty
// when none is installed.
std::vector<std::string> SystemMouseSettingsCommand(std::string_view current_desktop,
                                                    const std::function<bool(const std::string&)>& installed);

// Starts that command detached and returns at once, without waiting for the
// panel; false when no panel could be started.
bool OpenSystemMouseSettings();

}  // namespace korvane
