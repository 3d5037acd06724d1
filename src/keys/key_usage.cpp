/*
 * Maps Windows virtual-key codes to USB HID keyboard usages and names a few keys, each by a linear
 * search of constant tables. Runs cover ranges where the codes and usages rise together, and
 * kSingles lists the rest. kModifiers gives the eight modifier keys their bits.
 */
#include "keys/key_usage.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace korvane {

namespace {

// Keys first_key..last_key map one for one to usages starting at first_usage, so a run's usage
// span has the same length as its key span.
struct Run {
  int first_key;
  int last_key;
  int first_usage;
};

// Consecutive virtual-key codes with consecutive usages.
constexpr std::array kRuns{
    Run{0x41, 0x5A, 0x04},  // A-Z
    Run{0x31, 0x39, 0x1E},  // 1-9
    Run{0x70, 0x7B, 0x3A},  // F1-F12
    Run{0x61, 0x69, 0x59},  // keypad 1-9
    Run{0x7C, 0x87, 0x68},  // F13-F24
    Run{0x88, 0x8B, 0x88},  // passed through unchanged
};

// clang-format off
constexpr std::pair<int, int> kSingles[] = {
    {0x30, 0x27}, {0x0D, 0x28}, {0x1B, 0x29}, {0x08, 0x2A}, {0x09, 0x2B}, {0x20, 0x2C},
    {0xBD, 0x2D}, {0xBB, 0x2E}, {0xDB, 0x2F}, {0xDD, 0x30}, {0xDC, 0x31}, {666, 0x32},
    {0xBA, 0x33}, {0xDE, 0x34}, {0xC0, 0x35}, {0xBC, 0x36}, {0xBE, 0x37}, {0xBF, 0x38},
    {0x14, 0x39}, {0x2C, 0x46}, {0x91, 0x47}, {0x13, 0x48},
    {0x2D, 0x49}, {0x24, 0x4A}, {0x21, 0x4B}, {0x2E, 0x4C}, {0x23, 0x4D}, {0x22, 0x4E},
    {0x27, 0x4F}, {0x25, 0x50}, {0x28, 0x51}, {0x26, 0x52},
    {0x90, 0x53}, {0x6F, 0x54}, {0x6A, 0x55}, {0x6D, 0x56}, {0x6B, 0x57}, {0x6C, 0x58},
    {0x60, 0x62}, {0x6E, 0x63}, {0xE2, 0x64}, {0x5D, 0x65},
    {0xA2, 0xE0}, {0xA0, 0xE1}, {0xA4, 0xE2}, {0x5B, 0xE3},
    {0xA3, 0xE4}, {0xA1, 0xE5}, {0xA5, 0xE6}, {0x5C, 0xE7},
    {0xFE, 0xAF}, {301, 0xEC}, {302, 0xEB},
};

// Virtual-key code, usage, modifier bit.
constexpr std::array<int, 2> kModifiers[] = {
    {0xA2, 0x01}, {0xA0, 0x02}, {0xA4, 0x04}, {0x5B, 0x08},
    {0xA3, 0x10}, {0xA1, 0x20}, {0xA5, 0x40}, {0x5C, 0x80},
};

constexpr std::pair<int, std::string_view> kSpecialNames[] = {
    {0xA0, "Shift"}, {0xA1, "RShift"}, {0xA2, "Ctrl"}, {0xA3, "RCtrl"}, {0xA4, "Alt"}, {0xA5, "RAlt"},
    {0x5B, "Windows"}, {0x5C, "RWindows"}, {0x5D, "Application"}, {0x2C, "Print Screen"},
    {0x13, "Pause"}, {0x90, "Num Lock"}, {0x6C, "Num Enter"}, {0x89, "\xEF\xBF\xA5"},
};
// clang-format on

}  // namespace

// Runs are searched first: 0x43 falls in the first run and gives 0x04 + 0x43 - 0x41 = 0x06.
int VirtualKeyToUsage(int virtual_key) {
  for (const Run& run : kRuns) {
    if (virtual_key >= run.first_key && virtual_key <= run.last_key)
      return run.first_usage + virtual_key - run.first_key;
  }
  for (const auto& [key, usage] : kSingles) {
    if (key == virtual_key) return usage;
  }
  // Any negative or unlisted code also gives 0.
  return 0;
}

bool IsKeyUsage(int usage) {
  if (usage <= 0) return false;
  // A run's usages end at first_usage plus the number of its keys minus one.
  for (const Run& run : kRuns) {
    if (usage >= run.first_usage && usage <= run.first_usage + run.last_key - run.first_key) return true;
  }
  for (const auto& [key, single] : kSingles) {
    if (single == usage) return true;
  }
  return false;
}

// An unlisted code comes back unchanged, so 0 gives 0 and a non-modifier code is not turned into a
// bit.
int ModifierBit(int code) {
  for (const auto& [key, bit] : kModifiers) {
    if (code == key) return bit;
  }
  return code;
}

bool IsModifierKey(int virtual_key) {
  for (const auto& modifier : kModifiers) {
    if (modifier[0] == virtual_key) return true;
  }
  return false;
}

// The names are string literals, so the returned view stays valid after the call; an unknown code
// gives an empty view.
std::string_view SpecialKeyName(int virtual_key) {
  for (const auto& [key, name] : kSpecialNames) {
    if (key == virtual_key) return name;
  }
  return {};
}

}  // namespace korvane
