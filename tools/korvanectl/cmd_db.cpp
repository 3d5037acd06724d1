/*
 * Adds the db subcommand, which opens the settings database of the model named by --model and
 * prints its profiles and the active profile's configuration. AddDbCommand registers the option
 * and a callback that runs RunDb. RunDb opens the context, creates the database folder, opens the
 * store, and builds one ordered JSON object through DatabaseJson. That same object is either
 * written as indented JSON under --json or rendered as text by PrintDatabaseText, so both outputs
 * show the same data.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_help.hpp"
#include "cli_json.hpp"
#include "cli_options.hpp"
#include "commands.hpp"
#include "platform/private_files.hpp"
#include "store/config_store.hpp"
#include "store/config_table.hpp"
#include "store/device_database.hpp"
#include "store/profile_table.hpp"

namespace korvane::cli {

namespace {

using nlohmann::ordered_json;

ordered_json DatabaseJson(ConfigStore& store) {
  ordered_json out;
  out["path"] = store.Path();
  out["profiles"] = ordered_json::array();
  std::vector<ProfileRecord> profiles;
  // ListProfiles fills a local vector, and each record is copied into the JSON array with only its
  // profile, name and status.
  ListProfiles(store, profiles);
  for (const ProfileRecord& profile : profiles) {
    out["profiles"].push_back({{"profile", profile.profile}, {"name", profile.name}, {"status", profile.status}});
  }
  // The configuration shown is the one of whichever profile GetActiveProfile returns.
  out["config"] = ConfigJson(store, GetActiveProfile(store));
  return out;
}

void PrintDatabaseText(const ordered_json& out) {
  std::cout << "Database: " << out["path"].get<std::string>() << '\n';
  std::cout << "Profiles:" << (out["profiles"].empty() ? " none" : "") << '\n';
  for (const auto& profile : out["profiles"]) {
    // A profile whose status is 1 is prefixed with an asterisk, and every other status gets four
    // spaces, so the names stay in one column.
    std::cout << (profile["status"] == 1 ? "  * " : "    ") << profile["profile"] << "  "
              << profile["name"].get<std::string>() << '\n';
  }
  std::cout << "Configuration of the active profile:" << (out["config"].empty() ? " none" : "") << '\n';
  PrintKeys(out["config"], "    ");
}

ExitCode RunDb(const CliOptions& options, const std::string& model_attr) {
  const auto context = OpenContext(options);
  // The database folder is made before the store is opened.
  EnsurePrivateDirectory(context->DatabaseFolder());
  ConfigStore store;
  if (!OpenDeviceDatabase(store, context->DataFolder(), model_attr)) {
    return Fail({"cannot open the settings database " + store.Path(), ExitCode::kFile});
  }
  const ordered_json out = DatabaseJson(store);
  if (options.json) {
    std::cout << JsonText(out, 2) << '\n';
  } else {
    PrintDatabaseText(out);
  }
  return ExitCode::kSuccess;
}

}  // namespace

void AddDbCommand(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* command =
      app.add_subcommand("db", "Open or create a model's settings database and show its profiles and settings");
  command->group(kFilesGroup);
  SetExamples(*command, {{"korvanectl db --model korvane_slate", "the profiles and settings stored for the model"}});
  // The string lives in a shared_ptr that the callback captures by value, so it outlives this
  // function, which returns before CLI11 parses and fills it.
  auto model_attr = std::make_shared<std::string>();
  command->add_option("--model", *model_attr, "The model's device_attr")->required();
  command->callback([&options, &exit_code, model_attr] { exit_code = RunDb(options, *model_attr); });
}

}  // namespace korvane::cli
