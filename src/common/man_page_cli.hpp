#pragma once

#include <string>

#include "common/man_page.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace korvane {

// A CLI11 option as a manual page lists it: its names ("-n, --name") as the
// term, its value's type as the argument, and its help, with the default
// when the option shows one.
ManEntry CliOptionEntry(const CLI::Option& option, bool nested);

// The positional arguments of a command as a synopsis shows them:
// required ones by name, optional ones in brackets.
std::string CliPositionals(const CLI::App& command);

}  // namespace korvane
