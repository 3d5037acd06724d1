// The update commands of the program: update check, update download and
// update auto, over the same functions the update page uses.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "catalog/catalog_file.hpp"
#include "cli_help.hpp"
#include "cli_json.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "commands.hpp"
#include "platform/desktop_opener.hpp"
#include "update/firmware_upgrade.hpp"
#include "update/software_update.hpp"
#include "update/update_schedule.hpp"
#include "update/update_service.hpp"
#include "update/versions.hpp"
#include "update_support.hpp"

namespace korvane::cli {

namespace {

using nlohmann::ordered_json;

// The program's version and update address, from config.xml.
std::optional<SoftwareSource> ReadSoftwareSource(const AppContext& context) {
  // A catalog that cannot be read is printed here. Callers turn the nullopt into kFile.
  LoadReport report;
  const DeviceCatalog catalog = ReadCatalogFile(CatalogFilePath(context.Resources()), context.SkinFolder(), report);
  if (!report.loaded) {
    PrintError("cannot read " + report.file.string() + ": " + report.error);
    return std::nullopt;
  }
  return SoftwareSource{catalog.version, catalog.upgrade_url};
}

// What a check found; an unknown version is nullopt.
struct VersionCheck {
  // nullopt means the installed version is unknown; an empty version string is stored as nullopt,
  // not as "".
  std::optional<std::string> installed;
  // nullopt when the offer could not be read or no address is configured.
  std::optional<std::string> offered;
};

// The version a server offers, or one line on standard error naming the
// server and why when none could be read.
std::optional<std::string> ReadOffer(HttpDownloader& downloader, const std::string& url, const std::string& what) {
  const OfferedVersion offered = FetchOfferedVersion(downloader, url);
  // The failure is printed but not returned; the caller just gets nullopt and goes on.
  if (!offered.version) PrintError("cannot read the offered " + what + " version from " + url + ": " + offered.problem);
  return offered.version;
}

// The connected mouse's firmware version and the one its model's server
// offers; both unknown without a reachable mouse.
VersionCheck CheckFirmware(const CliOptions& options, HttpDownloader& downloader) {
  std::optional<Failure> failure;
  // Failing to open a session makes both firmware versions unknown but does not fail the check.
  auto session = CliSession::Open(options, nullptr, failure);
  if (!session) {
    PrintError(failure->text);
    return {};
  }
  session->Connect();
  VersionCheck check;
  // A negative connection mode is taken as no reachable mouse.
  if (session->Manager().GetConnectionMode() < 0) {
    PrintError("no mouse is reachable; its firmware version is unknown");
  } else {
    const std::string installed = DeviceFirmwareVersion(session->Manager(), session->State().ReceiverVersion());
    // An empty version from the device leaves installed unknown.
    if (!installed.empty()) check.installed = installed;
    const std::string address = session->Model().Get().firmware_url;
    // With no firmware address for the model, offered stays unknown and nothing is printed.
    if (!address.empty()) check.offered = ReadOffer(downloader, FirmwareVersionUrl(address), "firmware");
  }
  CliSession::Finish(std::move(session));
  return check;
}

std::optional<bool> Newer(const VersionCheck& check, VersionForm form) {
  // Newer is only decided when both versions are known; the comparison depends on form.
  if (!check.installed || !check.offered) return std::nullopt;
  return IsNewerVersion(*check.installed, *check.offered, form);
}

ordered_json CheckJson(const VersionCheck& check, VersionForm form) {
  const auto text = [](const std::optional<std::string>& value) {
    // Unknown versions become JSON null. Example: installed known and offered unknown gives
    // {"installed": "...", "offered": null, "newer": null}.
    return value ? ordered_json(*value) : ordered_json();
  };
  const std::optional<bool> newer = Newer(check, form);
  return {{"installed", text(check.installed)},
          {"offered", text(check.offered)},
          {"newer", newer ? ordered_json(*newer) : ordered_json()}};
}

// "Firmware: installed v1.01, offered v1.02 (newer)", versions spelled as
// the desktop application spells them.
void PrintCheck(const std::string& name, const VersionCheck& check, VersionForm form) {
  const auto shown = [form](const std::optional<std::string>& version) {
    return version ? ShownVersion(*version, form) : std::string("unknown");
  };
  std::cout << name << ": installed " << shown(check.installed) << ", offered " << shown(check.offered);
  // The "(newer)" or "(not newer)" suffix appears only when both versions are known.
  if (const std::optional<bool> newer = Newer(check, form)) std::cout << (*newer ? " (newer)" : " (not newer)");
  std::cout << '\n';
}

// Reports what it could learn: an unknown version is said on standard error
// and shown as unknown, and the check still succeeds. An automatic check
// (--auto, for a timer or a log-in script) runs only when the settings
// page's switch is on and none ran in the last day, as the desktop
// application's own.
ExitCode RunCheck(const CliOptions& options, bool automatic) {
  const auto context = OpenContext(options);
  if (automatic) {
    // The automatic gate is passed only when the switch is on and TakeAutomaticCheck allows this
    // run. Each refusal is a success with a note on standard error.
    UpdateSchedule schedule(context->Settings());
    if (!schedule.Enabled()) {
      std::cerr << "Automatic update checks are off; `korvanectl update auto on` turns them on\n";
      return ExitCode::kSuccess;
    }
    if (!schedule.TakeAutomaticCheck("software")) {
      std::cerr << "The updates were checked automatically less than a day ago\n";
      return ExitCode::kSuccess;
    }
  }
  const std::optional<SoftwareSource> source = ReadSoftwareSource(*context);
  // A catalog that cannot be read is the only failure this command reports.
  if (!source) return ExitCode::kFile;
  HttpDownloader downloader;
  VersionCheck software;
  if (!source->installed_version.empty()) software.installed = source->installed_version;
  if (!source->address.empty()) {
    // Software and firmware share one downloader. The software offer is read first.
    software.offered = ReadOffer(downloader, SoftwareVersionUrl(source->address), "software");
  }
  const VersionCheck firmware = CheckFirmware(options, downloader);
  if (options.json) {
    const ordered_json out{{"software", CheckJson(software, VersionForm::kSoftware)},
                           {"firmware", CheckJson(firmware, VersionForm::kFirmware)}};
    std::cout << JsonText(out, 2) << '\n';
  } else {
    PrintCheck("Software", software, VersionForm::kSoftware);
    PrintCheck("Firmware", firmware, VersionForm::kFirmware);
  }
  // Succeeds even when some versions stayed unknown; those are reported on standard error.
  return ExitCode::kSuccess;
}

ExitCode RunDownload(const CliOptions& options, bool install) {
  const auto context = OpenContext(options);
  const std::optional<SoftwareSource> source = ReadSoftwareSource(*context);
  if (!source) return ExitCode::kFile;
  // Without an update address nothing can be fetched, so this is a kFile failure.
  if (source->address.empty()) {
    return Fail({CatalogFilePath(context->Resources()).string() + " names no update address; nothing to download",
                 ExitCode::kFile});
  }
  HttpDownloader downloader;
  const std::optional<std::string> offered = ReadOffer(downloader, SoftwareVersionUrl(source->address), "software");
  // A missing offer has already been explained on standard error by ReadOffer.
  if (!offered) return Fail({"no update is offered; nothing was downloaded", ExitCode::kFile});
  ProgressLine progress;
  const std::string label = "Downloading " + ShownVersion(*offered, VersionForm::kSoftware);
  // Unpacks into the software package folder under the data folder's temp folder. Progress
  // percentages redraw one line.
  const SoftwareDownload download = DownloadSoftwareUpdate(downloader, source->address, *offered,
                                                           SoftwarePackageFolder(TempFolder(context->DataFolder())),
                                                           [&](int percent) { progress.Show(label, percent); });
  // Ends the progress line before any result or error is printed.
  progress.End();
  UpdateOutcome outcome;
  outcome.problem = download.problem;
  // The downloader's own problem text is attached only for download failures.
  if (outcome.problem == UpdateProblem::kDownload) outcome.detail = downloader.LastProblem();
  if (outcome.problem != UpdateProblem::kNone) return Fail(OutcomeFailure(*context, outcome));
  // The installer path is printed before opening it, so it is on standard output even when
  // --install fails.
  std::cout << download.installer.string() << '\n';
  if (install && !OpenWithDesktop(download.installer)) {
    outcome.problem = UpdateProblem::kInstallerStart;
    return Fail(OutcomeFailure(*context, outcome));
  }
  return ExitCode::kSuccess;
}

// Shows or sets the settings page's "Check for updates automatically".
ExitCode RunAutomatic(const CliOptions& options, const std::string& choice) {
  const auto context = OpenContext(options);
  UpdateSchedule schedule(context->Settings());
  // An empty choice only shows the setting. CLI11 limits a given STATE to on or off.
  if (choice == "on" || choice == "off") schedule.SetEnabled(choice == "on");
  // Read back after any change, so the output reflects the stored setting.
  const bool on = schedule.Enabled();
  if (options.json) {
    std::cout << JsonText(ordered_json{{"automatic_checks", on}}) << '\n';
  } else {
    std::cout << "Automatic update checks: " << (on ? "on" : "off") << '\n';
  }
  return ExitCode::kSuccess;
}

}  // namespace

void AddUpdateCommands(CLI::App& app, CliOptions& options, ExitCode& exit_code) {
  auto* update =
      app.add_subcommand("update", "Check for updates of the program and the mouse's firmware; download the program's");
  update->group(kUpdatesGroup);
  SetExamples(*update, {{"korvanectl update check", "installed and offered versions"},
                        {"korvanectl update download --install", "fetch the offered program and open its installer"},
                        {"korvanectl update auto off", "no automatic checks, here or in the desktop application"}});
  // Exactly one subcommand is required; a bare `update` is an error.
  update->require_subcommand(1);
  auto* check = update->add_subcommand(
      "check", "Show the installed and offered versions of the program and the mouse's firmware");
  SetExamples(*check, {{"korvanectl update check", "installed and offered versions"},
                       {"korvanectl update check --json", "the same, unknown versions as null"},
                       {"korvanectl update check --auto", "check as the automatic checks do: when on, once a day"}});
  auto automatic = std::make_shared<bool>(false);
  check->add_flag("--auto", *automatic,
                  "Check only when automatic checks are on and none ran in the last day (for timers and scripts)");
  check->callback([&options, &exit_code, automatic] { exit_code = RunCheck(options, *automatic); });
  auto* download = update->add_subcommand(
      "download", "Download and unpack the offered program update, and print the installer's path");
  SetExamples(*download, {{"korvanectl update download", "prints the unpacked installer's path"},
                          {"korvanectl update download --install", "then opens the installer"}});
  auto install = std::make_shared<bool>(false);
  download->add_flag("--install", *install, "Then open the installer with the desktop's opener (xdg-open)");
  download->callback([&options, &exit_code, install] { exit_code = RunDownload(options, *install); });
  auto* automatic_checks =
      update->add_subcommand("auto", "Show or set whether updates are checked automatically (on by default)");
  SetExamples(*automatic_checks, {{"korvanectl update auto", "whether automatic checks are on"},
                                  {"korvanectl update auto off", "turn them off"}});
  auto choice = std::make_shared<std::string>();
  // STATE is optional; when it is left out, the choice stays empty.
  automatic_checks->add_option("STATE", *choice, "on or off")->check(CLI::IsMember({"on", "off"}));
  automatic_checks->callback([&options, &exit_code, choice] { exit_code = RunAutomatic(options, *choice); });
}

}  // namespace korvane::cli
