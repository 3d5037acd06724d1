/*
 * Gathers the options every command shares and the helpers built on them. AddCommonOptions binds
 * the shared flags into a CliOptions and records the root app, which CommandName later walks to
 * name the command that ran. HidFailure checks the --hid choice before anything is opened, and
 * OpenContext builds the application context from the folders given. All of these read the
 * options, so they only mean something once the command line has been parsed.
 */
#include "cli_options.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "app/hid_link.hpp"
#include "language/locale_lcid.hpp"

namespace korvane::cli {

AppContextOptions CliOptions::ContextOptions() const {
  AppContextOptions context;
  context.resources = resources;
  context.data_dir = data_dir;
  return context;
}

void AddCommonOptions(CLI::App& app, CliOptions& options) {
  options.root = &app;
  app.add_option("--resources", options.resources, "Folder that holds config.xml, device/ and language/");
  app.add_option("--data-dir", options.data_dir, "Folder for the settings databases and downloads");
  app.add_option("--hid", options.hid,
                 "HID access: sim:SOCKET for a virtual mouse, or hidapi for the system's HID devices "
                 "(default: $KORVANE_HID, else hidapi)");
  app.add_flag("--json", options.json, "Print JSON instead of text");
  // The check keeps the wait within 0 to 600 seconds, and capture_default_str shows the bound
  // field's starting value (8) in the help.
  app.add_option("--sync-wait", options.sync_wait_seconds,
                 "Seconds a setting command keeps sending what the mouse did not take before it gives up "
                 "(exit 3); the change stays stored either way")
      ->check(CLI::Range(0, 600))
      ->capture_default_str();
}

std::string CommandName(const CliOptions& options) {
  std::string name = "korvanectl";
  // Follows the first subcommand given at each level down from the root. With root still null,
  // because AddCommonOptions was never called, the name is just "korvanectl".
  for (const CLI::App* command = options.root; command;) {
    const std::vector<CLI::App*> given = command->get_subcommands();
    command = given.empty() ? nullptr : given.front();
    if (command) name += " " + command->get_name();
  }
  return name;
}

void PrintError(const std::string& text) { std::cerr << "korvanectl: " << text << '\n'; }

std::optional<Failure> HidFailure(const CliOptions& options) {
  const std::string choice = HidChoice(options.hid);
  const std::string problem = HidChoiceProblem(choice);
  // An empty problem text means the chosen HID access can be used.
  if (problem.empty()) return std::nullopt;
  return Failure(problem, IsVirtualMouseChoice(choice) ? ExitCode::kNoMouse : ExitCode::kUsage);
}

std::unique_ptr<AppContext> OpenContext(const CliOptions& options) {
  auto context = std::make_unique<AppContext>(options.ContextOptions());
  context->Language().ChooseStartupLanguage(UserUiLanguage());
  return context;
}

}  // namespace korvane::cli
