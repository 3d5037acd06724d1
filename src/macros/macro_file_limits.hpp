#pragma once

#include <cstddef>
#include <string_view>

#include "common/text.hpp"

namespace korvane {

// The bounds of macros that the macro page, the command line and macro
// files share, so a name one of them takes is taken by all.

// The longest macro name, in characters (code points).
inline constexpr std::size_t kMaxMacroNameChars = 64;
// The most macros one macro file may bring in.
inline constexpr std::size_t kMaxMacrosPerFile = 1000;

inline bool MacroNameFits(std::string_view name) { return Utf8Length(name) <= kMaxMacroNameChars; }

}  // namespace korvane
