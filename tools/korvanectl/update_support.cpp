/*
 * Helps the firmware update commands report to the user. ProgressLine draws one progress bar per
 * label on standard error, or plain percent lines when standard error is not a terminal; its lock
 * lets several threads call it. OutcomeFailure turns an update outcome into a localized failure
 * line and exit code. TellUnfinishedFlash warns when the application settings record a flash that
 * did not finish.
 */
#include "update_support.hpp"

#include <unistd.h>

#include <algorithm>
#include <iomanip>
#include <iostream>

#include "catalog/current_model.hpp"
#include "cli_options.hpp"
#include "update/unfinished_flash.hpp"
#include "update/versions.hpp"

namespace korvane::cli {

namespace {
constexpr int kBarWidth = 30;
}  // namespace

// Whether standard error is a terminal is decided once, at construction.
ProgressLine::ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Show(const std::string& label, int percent) {
  percent = std::clamp(percent, 0, 100);
  const std::lock_guard lock(mutex_);
  // A repeat of the same label and percent prints nothing, so frequent calls do not flood a log.
  if (label == label_ && percent == percent_) return;
  if (!terminal_) {
    std::cerr << label << ": " << percent << "%\n";
  } else {
    // A new label starts on its own line, leaving the previous bar as it ended.
    if (label != label_ && !label_.empty()) std::cerr << '\n';
    // Integer arithmetic: 50% fills 15 of the 30 cells, and 99% fills 29.
    const int filled = percent * kBarWidth / 100;
    std::cerr << '\r' << label << ": [" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << std::setw(3) << percent
              << '%' << std::flush;
  }
  label_ = label;
  percent_ = percent;
}

void ProgressLine::End() {
  const std::lock_guard lock(mutex_);
  if (terminal_ && !label_.empty()) std::cerr << '\n';
  label_.clear();
  // Resetting percent to -1 makes the next Show print even with the same label and value.
  percent_ = -1;
}

Failure OutcomeFailure(const AppContext& context, const UpdateOutcome& outcome) {
  const UpdateProblem problem = outcome.problem;
  // These four problems happened at the mouse and end with kMouse; every other problem is a file,
  // download or package problem and ends with kFile.
  const bool at_mouse = problem == UpdateProblem::kNoInterface || problem == UpdateProblem::kStartRefused ||
                        problem == UpdateProblem::kWriteFailed || problem == UpdateProblem::kBatteryLow;
  const LanguageCatalog& language = context.Language();
  return Failure(DescribeOutcome(outcome, [&language](int id) { return language.GetText(id); }),
                 at_mouse ? ExitCode::kMouse : ExitCode::kFile);
}

void TellUnfinishedFlash(const AppContext& context, const DeviceCatalog& catalog) {
  const std::optional<UnfinishedFlash> flash = ReadUnfinishedFlash(context.Settings());
  if (!flash) return;
  const CatalogEntry* model = FindModel(catalog, flash->device_type);
  const std::string what =
      flash->image.empty() ? "to " + ShownVersion(flash->version, VersionForm::kFirmware) : "with " + flash->image;
  PrintError("the firmware upgrade of the " + (model ? model->name : std::string("mouse")) + " " + what +
             " did not finish, so the mouse may not work as it should; `korvanectl firmware upgrade --yes` runs it "
             "again");
}

}  // namespace korvane::cli
