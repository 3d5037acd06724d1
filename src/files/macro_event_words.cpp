/*
 * Turns one word of a macro's text form, "kind:what", into an event appended to the list. The
 * caller's stamp is advanced for each event. The result is nullopt on success, or else a message
 * that quotes the word.
 */
#include "files/macro_event_words.hpp"

#include <map>

#include "common/text.hpp"
#include "keys/key_names.hpp"
#include "keys/mouse_buttons.hpp"

namespace korvane {

namespace {

const std::map<std::string, int, std::less<>>& ButtonWords() {
  // Built once on first use; std::less<> lets find take the string_view directly.
  static const std::map<std::string, int, std::less<>> words{{"left", kLeftButtonBits},
                                                             {"right", kRightButtonBits},
                                                             {"middle", kMiddleButtonBits},
                                                             {"back", kBackButtonBits},
                                                             {"forward", kForwardButtonBits}};
  return words;
}

}  // namespace

std::optional<std::string> AppendEventWord(EventList& list, std::string_view word, int& stamp) {
  const auto colon = word.find(':');
  const std::string_view kind = word.substr(0, colon);
  // Without a colon, kind is the whole word and what is empty, so "down" alone fails as an unknown
  // key.
  const std::string_view what = colon == std::string_view::npos ? std::string_view() : word.substr(colon + 1);
  if (kind == "down" || kind == "up") {
    const auto key = KeyFromName(what);
    if (!key) return "unknown key \"" + std::string(what) + "\" in " + std::string(word);
    list.push_back(KeyEvent(kind == "down", *key, UsKeyName(*key), ++stamp));
    return std::nullopt;
  }
  if (kind == "click" || kind == "press" || kind == "release") {
    const auto button = ButtonWords().find(what);
    if (button == ButtonWords().end()) return "unknown button \"" + std::string(what) + "\" in " + std::string(word);
    if (kind == "click") {
      InsertClick(list, std::nullopt, button->second, ++stamp);
      // In all, a click advances the stamp by three, and every other event advances it by one.
      stamp += 2;
    } else {
      list.push_back(MouseEvent(kind == "press", button->second, ++stamp));
    }
    return std::nullopt;
  }
  // An unknown kind, or a wait whose delay does not parse or is out of range, gets the general
  // message below.
  const auto delay = ParseDecimal(what);
  if (kind == "wait" && delay && DelayInRange(*delay)) {
    list.push_back(DelayEvent(*delay, ++stamp));
    return std::nullopt;
  }
  return "\"" + std::string(word) + "\" is not down:KEY, up:KEY, click:BUTTON, press:BUTTON, release:BUTTON or wait:MS";
}

}  // namespace korvane
