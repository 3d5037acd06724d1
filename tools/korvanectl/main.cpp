/*
 * Runs korvanectl: it installs the terminal filter for the whole run, then parses the command
 * line. It handles --version and a bare invocation itself, and otherwise ends with the code the
 * chosen command left in the CommandLine.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "catalog/catalog_file.hpp"
#include "command_line.hpp"
#include "platform/paths.hpp"
#include "terminal_output.hpp"

int main(int argc, char** argv) {
  using namespace korvane;
  // Declared first so it outlives every print below; its destructor passes on whatever text is
  // still held.
  const cli::TerminalSafeOutput terminal_output;
  cli::CommandLine line;
  try {
    line.app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help ends here too, printed by CLI11 with its success code.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return line.app.exit(error);
    // Any other parse error is a usage failure, printed as one line and ending with kUsage.
    return static_cast<int>(cli::Fail(error.what()));
  }

  if (line.show_version) {
    std::string version, problem;
    if (!ReadProductVersion(ResourcesFolder(line.options.resources), version, problem)) {
      return static_cast<int>(cli::Fail({problem, cli::ExitCode::kFile}));
    }
    std::cout << version << '\n';
    return 0;
  }
  // With neither a subcommand nor --version, the help is printed and the program ends with success
  // rather than a usage failure.
  if (line.app.get_subcommands().empty()) {
    std::cout << line.app.help();
    return 0;
  }
  return static_cast<int>(line.exit_code);
}
