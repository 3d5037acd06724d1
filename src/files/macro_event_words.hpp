#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "macros/macro_events.hpp"

namespace korvane {

// The words the command line takes for macro events, as text from the
// user's arguments or scripts: down:KEY and up:KEY (a key name, see
// KeyFromName), click:BUTTON, press:BUTTON and release:BUTTON (left, right,
// middle, back or forward; a click is a press, a delay and a release) and
// wait:MS (1 to 65535). Appends the events of one word to list, their time
// stamps counting on from stamp; returns why when the word is none of these,
// leaving the list as it was.
std::optional<std::string> AppendEventWord(EventList& list, std::string_view word, int& stamp);

}  // namespace korvane
