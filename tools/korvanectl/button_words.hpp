#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvane::cli {

// A function group's words on the command line, each with the value it
// stores ("mute" -> 8).
using Words = std::vector<std::pair<std::string, int>>;

// The words after "button N" that name a function group ("media"), with
// the group's function type and its words. The button command takes them;
// the shell completion offers them.
const std::map<std::string, std::pair<int, Words>>& FunctionWords();

// The other functions "button N" takes, and what a button number may be
// instead.
inline constexpr const char* kOtherButtonFunctions[] = {"key", "repeat", "macro", "disable", "reset"};
inline constexpr const char* kResetAllButtons = "reset-all";

}  // namespace korvane::cli
