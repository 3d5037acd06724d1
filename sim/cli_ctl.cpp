/*
 * Defines the `ctl` subcommand and runs it. Parsing fills `CtlOptions`. `RunCtl` then sends the
 * command words to the serving mouse over its socket and prints the answer on standard output, or
 * the reason for failure on standard error, returning 0 or 1.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "sim/cli_commands.hpp"
#include "sim/control_commands.hpp"
#include "sim/socket_client.hpp"

namespace korvane::sim::cli {

namespace {

// "link | unlink | … | dpi-button COUNT INDEX | …", from the commands' own table.
std::string CommandChoices() {
  std::string choices;
  for (const ControlCommandHelp& command : ControlCommandHelps()) {
    // The separator goes in front of every name except the first, so the list neither starts nor
    // ends with " | ".
    choices += (choices.empty() ? "" : " | ") + command.name;
    if (!command.arguments.empty()) choices += ' ' + command.arguments;
  }
  return choices;
}

}  // namespace

void AddCtlCommand(CLI::App& app, CtlOptions& options) {
  CLI::App* ctl = app.add_subcommand("ctl", "Send a control command to a serving virtual mouse");
  ctl->add_option("--socket", options.socket, "Socket of the server")->required();
  ctl->add_option("--device", options.device, "Only the device of this name (wired, receiver); default: all");
  // As a vector option, this positional takes every remaining word, so the command name and its
  // arguments arrive together, such as {"dpi-button", "4", "1"}.
  ctl->add_option("command", options.command, CommandChoices())->required();
}

int RunCtl(const CtlOptions& options) {
  std::string error;
  const std::optional<ControlResult> result = SendControl(options.socket, options.device, options.command, &error);
  // A missing result means the server could not be reached or did not answer. A refusal from the
  // server comes back as a result with `ok` false and is handled below.
  if (!result) {
    std::cerr << "korvane-virtual-mouse: " << error << '\n';
    return 1;
  }
  if (!result->ok) {
    std::cerr << "korvane-virtual-mouse: " << result->text << '\n';
    return 1;
  }
  std::cout << result->text << '\n';
  return 0;
}

}  // namespace korvane::sim::cli
