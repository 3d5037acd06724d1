/*
 * Holds the one table that turns a function group word into its function type and the words, each
 * with the value it stores, that a button may take. The table is built on first use and only read
 * after that.
 */
#include "button_words.hpp"

#include "buttons/button_functions.hpp"

namespace korvane::cli {

const std::map<std::string, std::pair<int, Words>>& FunctionWords() {
  // Built once, on the first call, as a function-local static; every later call returns the same
  // map. Each group's words keep the order given here.
  static const std::map<std::string, std::pair<int, Words>> words{
      {"mouse",
       {kFunctionMouse,
        {{"left", 1},
         {"right", 3},
         {"middle", 2},
         {"forward", 5},
         {"back", 6},
         {"triple", 4},
         {"wheel-up", 7},
         {"wheel-down", 8}}}},
      {"media",
       {kFunctionMultimedia,
        {{"player", 1},
         {"play-pause", 2},
         {"stop", 3},
         {"previous", 4},
         {"next", 5},
         {"volume-up", 6},
         {"volume-down", 7},
         {"mute", 8}}}},
      {"dpi", {kFunctionDpi, {{"up", 1}, {"down", 2}, {"cycle", 3}}}},
      {"special", {kFunctionSpecial, {{"1", 1}, {"2", 2}}}},
      {"system",
       {kFunctionSystem,
        {{"brightness-up", 1},
         {"brightness-down", 2},
         {"calculator", 3},
         {"computer", 4},
         {"browser-home", 5},
         {"mail", 6},
         {"show-desktop", 7},
         {"task-view", 8},
         {"copy", 9},
         {"paste", 10},
         {"cut", 11}}}},
  };
  return words;
}

}  // namespace korvane::cli
