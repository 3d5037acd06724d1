#pragma once

#include <mutex>
#include <string>

#include "app/app_context.hpp"
#include "catalog/catalog_types.hpp"
#include "exit_codes.hpp"
#include "update/update_problem.hpp"

namespace korvane::cli {

// Progress on standard error: on a terminal a bar redrawn in place, else
// one line per new percentage. Any thread.
class ProgressLine {
 public:
  ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(const std::string& label, int percent);
  // Ends a bar left open on the terminal, so the next line starts clean.
  void End();

 private:
  const bool terminal_;
  std::mutex mutex_;
  std::string label_;
  int percent_ = -1;
};

// An update's outcome as a failure: its message in the user's language and
// its code. A battery too low and what the mouse refused or did not take
// happened at the mouse; the rest concerns the download, the package or
// the image.
Failure OutcomeFailure(const AppContext& context, const UpdateOutcome& outcome);

// When a firmware flash began and did not end (the program was killed, the
// power went), one line on standard error says so and how to run it again.
void TellUnfinishedFlash(const AppContext& context, const DeviceCatalog& catalog);

}  // namespace korvane::cli
