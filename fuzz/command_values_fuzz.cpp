// The values korvanectl takes as text: key names and key combinations,
// macro event words, colours and numbers. The input is read whole by each
// parser, then word by word (split at blanks and line breaks) as event words.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/colour.hpp"
#include "common/text.hpp"
#include "files/macro_event_words.hpp"
#include "keys/key_names.hpp"

namespace {

void CheckKeyName(std::string_view text) {
  const auto key = korvane::KeyFromName(text);
  if (!key) return;
  // A key found by name has a name of its own that finds it again.
  const std::string_view name = korvane::UsKeyName(*key);
  if (name.empty() || korvane::KeyFromName(name) != key) __builtin_trap();
}

void CheckCombination(std::string_view text) {
  const korvane::ParsedCombination parsed = korvane::ParseCombination(text);
  if (parsed.combination && !parsed.unknown.empty()) __builtin_trap();
}

void CheckEventWords(std::string_view text) {
  korvane::EventList list;
  int stamp = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of(" \t\n"), text.size());
    const std::size_t before = list.size();
    const auto refused = korvane::AppendEventWord(list, text.substr(0, end), stamp);
    // A refused word adds nothing; a word taken adds one event, or three for a click.
    if (refused ? list.size() != before : list.size() == before || list.size() > before + 3) __builtin_trap();
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

void CheckColour(std::string_view text) {
  for (const std::string& typed : {std::string(text), "#" + std::string(text)}) {
    const auto colour = korvane::StrictColourFromText(typed);
    if (colour && (*colour < 0 || *colour > 0xFFFFFF)) __builtin_trap();
  }
}

// A number read back from its own digits is the same number.
void CheckNumbers(std::string_view text) {
  if (const auto number = korvane::ParseDecimal(text)) {
    if (korvane::ParseDecimal(std::to_string(*number)) != number) __builtin_trap();
  }
  if (const auto hex = korvane::ParseHex(text)) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, *hex, 16).ptr;
    if (korvane::ParseHex(std::string_view(digits, static_cast<std::size_t>(end - digits))) != hex) __builtin_trap();
  }
  korvane::LeadingNumber(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckKeyName(text);
  CheckCombination(text);
  CheckEventWords(text);
  CheckColour(text);
  CheckNumbers(text);
  return 0;
}
