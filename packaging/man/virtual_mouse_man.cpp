// Writes the manual page of the virtual mouse from the command line the
// program parses with and its table of control commands:
//   korvane-virtual-mouse-man VERSION MANPAGE
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <string>

#include "common/man_page.hpp"
#include "common/man_page_cli.hpp"
#include "sim/cli_commands.hpp"
#include "sim/control_commands.hpp"

namespace {

korvane::ManPage Page(const CLI::App& app, const std::string& version) {
  using namespace korvane;
  ManPage page;
  page.name = "korvane-virtual-mouse";
  page.version = version;
  page.summary = "a virtual Korvane mouse for tests, demonstrations and protocol work";
  page.synopsis = "serve|ctl --socket SOCKET [OPTIONS] [COMMAND [ARGUMENTS...]]";
  ManSection description{
      "Description",
      app.get_description() +
          "\n\nserve plays a wired mouse, a 2.4 GHz receiver with its wireless mouse, or both, answering every "
          "configuration and firmware-update command as the mouse does, until it is ended by SIGINT, SIGTERM or "
          "SIGHUP. korvane and korvanectl talk to it with --hid sim:SOCKET (or KORVANE_HID=sim:SOCKET) instead "
          "of the system's HID devices; no real mouse is needed. ctl changes a serving mouse from another "
          "terminal: link or unplug it, press its DPI button, or make it answer late, busy or not at all.",
      {}};
  ManSection commands{"Commands", "", {}};
  for (const CLI::App* command : app.get_subcommands({})) {
    commands.entries.push_back({command->get_name(), CliPositionals(*command), command->get_description(), false});
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_positional() || option->check_lname("help")) continue;
      commands.entries.push_back(CliOptionEntry(*option, true));
    }
  }
  ManSection control{"Control commands",
                     "The COMMAND of ctl, with its arguments as decimal numbers. It acts on every device of the "
                     "bus it applies to, or with --device on that one; it fails when no device could do it.",
                     {}};
  for (const sim::ControlCommandHelp& command : sim::ControlCommandHelps()) {
    control.entries.push_back({command.name, command.arguments, command.help, false});
  }
  ManSection exit_status{
      "Exit status",
      "",
      {{"0", "", "serve was ended by a signal; ctl's command was done (its answer is on standard output).", false},
       {"1", "",
        "The socket or the state file could not be opened, or the command failed; standard error says "
        "why.",
        false}}};
  ManSection examples{"Examples",
                      "korvane-virtual-mouse serve --socket /tmp/korvane.sock --preset receiver &\n"
                      "korvane --hid sim:/tmp/korvane.sock\n"
                      "korvane-virtual-mouse ctl --socket /tmp/korvane.sock unlink\n"
                      "korvane-virtual-mouse ctl --socket /tmp/korvane.sock dpi-button 4 1\n"
                      "korvane-virtual-mouse ctl --socket /tmp/korvane.sock state",
                      {}};
  ManSection files{"Files",
                   "",
                   {{"../share/korvane/", "",
                     "Beside the program's folder: config.xml and the model definitions the presets are built "
                     "from, unless --resources names another folder.",
                     false}}};
  ManSection see_also{"See also", "korvane(1), korvanectl(1)", {}};
  page.sections = {description, commands, control, exit_status, examples, files, see_also};
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: korvane-virtual-mouse-man VERSION MANPAGE\n";
    return 2;
  }
  CLI::App app;
  korvane::sim::cli::ServeOptions serve;
  korvane::sim::cli::CtlOptions ctl;
  korvane::sim::cli::DefineCommandLine(app, serve, ctl);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << korvane::RenderManPage(Page(app, argv[1]));
  out.close();
  if (!out) {
    std::cerr << "korvane-virtual-mouse-man: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
