/*
 * Turns CLI11 options and commands into the pieces a manual page prints, using only CLI11's
 * getters.
 */
#include "common/man_page_cli.hpp"

#include <CLI/CLI.hpp>

namespace korvane {

ManEntry CliOptionEntry(const CLI::Option& option, bool nested) {
  ManEntry entry;
  // Short names come first, then long ones, each with its dashes, giving "-n, --name".
  for (const std::string& name : option.get_snames()) entry.term += (entry.term.empty() ? "-" : ", -") + name;
  for (const std::string& name : option.get_lnames()) entry.term += (entry.term.empty() ? "--" : ", --") + name;
  // An argument is shown only when the option takes at least one value of a nonzero type size, so
  // a plain flag shows none.
  if (option.get_expected_max() > 0 && option.get_type_size_max() > 0) entry.argument = option.get_type_name();
  entry.text = option.get_description();
  if (!option.get_default_str().empty()) entry.text += " (default: " + option.get_default_str() + ")";
  entry.nested = nested;
  return entry;
}

std::string CliPositionals(const CLI::App& command) {
  std::string out;
  for (const CLI::Option* option : command.get_options()) {
    // Only positional arguments appear in the synopsis, in CLI11's option order.
    if (option->nonpositional()) continue;
    const std::string name = option->get_name(true);
    out += (out.empty() ? "" : " ") + (option->get_required() ? name : "[" + name + "]");
  }
  return out;
}

}  // namespace korvane
