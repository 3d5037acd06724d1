/*
 * Holds the early start-up decisions: whether the process should be DPI aware for a screen size,
 * whether to start hidden, and the first steps in order. RunStartupSteps builds the app context
 * and claims the single instance. It then returns early for a second instance (exit code 0) or a
 * failed claim (exit code 1). Only the first instance chooses its language, makes the database
 * folder private and reads the hide flag.
 */
#include "app/startup.hpp"

#include "platform/private_files.hpp"

namespace korvane {

namespace {
constexpr int kDefaultDpi = 96;
}

bool IsHighDpiMonitor(int dpi) { return dpi == 144 || dpi == 168 || dpi == 192; }

// Screens under 1400 wide or 800 high are always aware, and other sizes except 1920 by 1080 never
// are. For 1920 by 1080 at 144 DPI the result is true; at 120 DPI, or with no monitor answer (96),
// it is false.
bool ShouldBeDpiAware(int width, int height, const std::function<std::optional<int>()>& monitor_dpi) {
  if (width < 1400 || height < 800) return true;
  if (width != 1920 || height != 1080) return false;
  return IsHighDpiMonitor(monitor_dpi ? monitor_dpi().value_or(kDefaultDpi) : kDefaultDpi);
}

bool StartHidden(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // A match anywhere in the argument counts, so "--hide" starts hidden too.
    if (argument.find("-hide") != std::string::npos) return true;
  }
  return false;
}

StartupOutcome RunStartupSteps(const std::vector<std::string>& arguments, const AppContextOptions& options,
                               int user_ui_lcid, const std::filesystem::path& runtime_folder) {
  StartupOutcome outcome;
  outcome.context = std::make_unique<AppContext>(options);
  outcome.instance = std::make_unique<SingleInstance>(outcome.context->Caption(), runtime_folder);
  if (outcome.instance->role() == SingleInstance::Role::Second) {
    outcome.exit_code = 0;
    return outcome;
  }
  if (outcome.instance->role() == SingleInstance::Role::Failed) {
    outcome.problem = outcome.instance->problem();
    outcome.exit_code = 1;
    return outcome;
  }
  outcome.context->Language().ChooseStartupLanguage(user_ui_lcid);
  EnsurePrivateDirectory(outcome.context->DatabaseFolder());
  outcome.start_hidden = StartHidden(arguments);
  return outcome;
}

}  // namespace korvane
