#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace korvane::cli {

// The bash completion of korvanectl, from the command line it parses and
// the completion rules: command names, each command's options, and every
// option's and positional argument's values (words, file and folder names,
// the --hid forms, the macros' ids and the buttons from the settings
// database, the models from the catalog). nullopt with problem set when an
// option or argument has no rule, so that a new one cannot go without.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string& problem);

}  // namespace korvane::cli
