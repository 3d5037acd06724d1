// Writes korvanectl's manual page and its bash completion from the same
// command line the program parses with:
//   korvanectl-docs VERSION MANPAGE COMPLETION
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_help.hpp"
#include "command_line.hpp"
#include "common/man_page.hpp"
#include "common/man_page_cli.hpp"
#include "completion_script.hpp"
#include "exit_codes.hpp"

namespace {

using namespace korvane;

bool IsHelp(const CLI::Option* option) { return option->check_lname("help"); }

// A command with its arguments, its own options, its examples, then its
// commands.
void AddCommand(const CLI::App* command, const std::string& prefix, std::vector<ManEntry>& entries);

// Calls AddCommand for each subcommand, and AddCommand calls back here for its own subcommands, so
// nested commands follow their parent in depth-first order.
void AddCommands(const CLI::App* parent, const std::string& prefix, std::vector<ManEntry>& entries) {
  for (const CLI::App* command : parent->get_subcommands({})) AddCommand(command, prefix, entries);
}

void AddCommand(const CLI::App* command, const std::string& prefix, std::vector<ManEntry>& entries) {
  {
    const std::string path = prefix + command->get_name();
    // The prefix builds up with each level, so a nested command's entry reads e.g. "macro show".
    entries.push_back({path, CliPositionals(*command), command->get_description(), false});
    for (const CLI::Option* option : command->get_options()) {
      // Positionals are left out here and listed after the options, only when they have a
      // description.
      if (option->get_positional() || IsHelp(option)) continue;
      entries.push_back(CliOptionEntry(*option, true));
    }
    for (const CLI::Option* option : command->get_options()) {
      // A positional without a description gets no entry of its own; it still appears in the
      // command's positional summary.
      if (option->nonpositional() || option->get_description().empty()) continue;
      ManEntry argument{option->get_name(true), "", option->get_description(), true};
      entries.push_back(argument);
    }
    for (const auto& [example, what] : cli::ExamplesOf(*command)) entries.push_back({example, "", what, true});
    AddCommands(command, path + " ", entries);
  }
}

ManPage Page(const CLI::App& app, const std::string& version) {
  ManPage page;
  page.name = "korvanectl";
  page.version = version;
  page.summary = "configure Korvane gaming mice from the command line";
  page.synopsis = "[OPTIONS] [COMMAND [ARGUMENTS...] [OPTIONS]]";
  ManSection description{"Description",
                         app.get_description() +
                             "\n\nkorvanectl reads and changes the same settings as the desktop application "
                             "korvane: it connects to the mouse, changes the current profile and returns once the "
                             "mouse has the change. A value the mouse or the model does not take, or no "
                             "reachable mouse, ends with a non-zero exit status (see Exit status) and one line on "
                             "standard error saying why. A setting command says in one line what it changed (with "
                             "--json, one JSON object).\n\n"
                             "The commands that only read the settings (show, the lists, the exports, catalog, db) "
                             "never need the mouse and run while another program holds it. "
                             "The commands that talk to the mouse use the stored model; when it is not connected, "
                             "or none is stored, they use the supported mouse that is connected and say which on "
                             "standard error. Commands take turns at the mouse: one that finds it held waits up to "
                             "10 seconds, saying for whom, then gives up. korvanectl watch steps aside for a "
                             "command that waits and comes back when it has finished.",
                         {}};
  ManSection options{"Options", "Common options are accepted before and after the command name.", {}};
  for (const CLI::Option* option : app.get_options()) options.entries.push_back(CliOptionEntry(*option, false));
  // One section per group, in the order --help lists them.
  std::vector<ManSection> commands;
  // A section is created when a group first appears, so sections follow the order in which groups
  // are first registered. Commands of the same group gather in one section even when they are not
  // registered next to each other.
  for (const CLI::App* command : app.get_subcommands({})) {
    const std::string title = "Commands: " + command->get_group();
    auto section = std::find_if(commands.begin(), commands.end(),
                                [&title](const ManSection& listed) { return listed.title == title; });
    // Uses the iterator insert returns, since the insert may invalidate section.
    if (section == commands.end()) section = commands.insert(commands.end(), ManSection{title, "", {}});
    AddCommand(command, "", section->entries);
  }
  ManSection exit_status{"Exit status", "", {}};
  // Each exit code is listed by its numeric value with its meaning, so the page follows
  // kExitCodeMeanings.
  for (const cli::ExitCodeMeaning& meaning : cli::kExitCodeMeanings) {
    exit_status.entries.push_back({std::to_string(static_cast<int>(meaning.code)), "", meaning.meaning, false});
  }
  ManSection environment{
      "Environment",
      "",
      {{"KORVANE_HID", "", "The default of --hid: sim:SOCKET talks to a korvane-virtual-mouse.", false},
       {"KORVANE_LOG", "", "debug prints every report written and read, in hex, on standard error.", false},
       {"XDG_DATA_HOME", "", "Below it, \"Korvane Center Files\" holds the settings databases.", false},
       {"XDG_CONFIG_HOME", "", "Below it, \"Korvane Center\" holds the application settings.", false}}};
  ManSection files{"Files",
                   "",
                   {{"../share/korvane/", "",
                     "Beside the program's folder: config.xml, the model definitions, the language files and the "
                     "skins, unless --resources names another folder.",
                     false}}};
  ManSection see_also{"See also", "korvane(1), korvane-virtual-mouse --help", {}};
  // The page order is description, options, the command groups, then exit status, environment,
  // files and see also.
  page.sections = {description, options};
  page.sections.insert(page.sections.end(), commands.begin(), commands.end());
  page.sections.insert(page.sections.end(), {exit_status, environment, files, see_also});
  return page;
}

// Failures from opening, writing or flushing leave the stream failed, so a single check after
// close catches all of them and returns false.
bool WriteFile(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "korvanectl-docs: cannot write " << file << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: korvanectl-docs VERSION MANPAGE COMPLETION\n";
    return 2;
  }
  // Builds the same CommandLine that korvanectl parses with, so the manual page and the completion
  // describe the real options and commands.
  const cli::CommandLine line;
  std::string problem;
  const std::optional<std::string> completion = cli::CompletionScript(line.app, problem);
  // The completion is generated before any file is written, so a missing rule stops the run with
  // exit status 1 and leaves both files untouched.
  if (!completion) {
    std::cerr << "korvanectl-docs: " << problem << '\n';
    return 1;
  }
  // argv[1] is the version, argv[2] the manual page path and argv[3] the completion path. Because
  // && short-circuits, the completion file is not written if writing the manual page fails.
  const bool written = WriteFile(argv[2], RenderManPage(Page(line.app, argv[1]))) && WriteFile(argv[3], *completion);
  return written ? 0 : 1;
}
