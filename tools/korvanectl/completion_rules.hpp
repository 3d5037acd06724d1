#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::cli {

// What the shell offers for one value on korvanectl's command line.
enum class CompletionKind {
  kNothing,    // free text: a name, a number, a colour
  kWords,      // the words given
  kFiles,      // file names
  kFolders,    // folder names
  kHid,        // hidapi, or sim: and a socket file
  kMacroIds,   // the macros' ids, read from the settings database
  kModels,     // the models' device_attr, from the catalog
  kButtonArgs  // N FUNCTION [VALUES] of the button command
};

struct CompletionRule {
  CompletionKind kind = CompletionKind::kNothing;
  std::vector<std::string> words = {};
};

// The rule for the value of the option with this long name ("--file").
std::optional<CompletionRule> OptionCompletion(std::string_view option);

// The rule for the positional argument `name` ("ID") of the command at
// `path` ("macro show").
std::optional<CompletionRule> PositionalCompletion(std::string_view path, std::string_view name);

}  // namespace korvane::cli
