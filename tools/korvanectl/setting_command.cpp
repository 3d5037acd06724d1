/*
 * Carries a setting command from connection to exit code. ConnectSession opens and connects a
 * CliSession. RunSettingCommand loads the stored DPI levels into the session and lets the change
 * write the database and queue tasks. It then runs those tasks and waits for the mouse to take
 * whatever failed. The database's failure counter, read before the change, decides whether a
 * failure is the database's (kFile) or the mouse's (kMouse). Confirm and PrintWritten build the
 * text-or-JSON line printed on success, and UnsentText names the writes the mouse did not take.
 */
#include "setting_command.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "cli_json.hpp"
#include "cli_options.hpp"
#include "cli_session.hpp"
#include "common/colour.hpp"

namespace korvane::cli {

std::unique_ptr<CliSession> ConnectSession(const CliOptions& options, ExitCode& code, WorkerEvents* listener,
                                           bool use_connected) {
  std::optional<Failure> failure;
  auto session = CliSession::Open(options, listener, failure);
  if (!session) {
    // Open leaves failure set when it returns null; Fail prints it and gives the code the caller
    // ends with.
    code = Fail(*failure);
    return nullptr;
  }
  session->Connect(use_connected);
  return session;
}

Confirmation Confirm(const std::string& changed, std::string text, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json json{{"changed", changed}};
  // The fields are added after "changed", so the ordered_json keeps "changed" as its first key; a
  // field that is itself named "changed" overwrites it.
  for (const auto& [key, value] : fields.items()) json[key] = value;
  return {std::move(text), std::move(json)};
}

void PrintConfirmation(const CliOptions& options, const Confirmation& confirmation) {
  std::cout << (options.json ? JsonText(confirmation.json) : confirmation.text) << '\n';
}

void PrintWritten(const CliOptions& options, const std::string& what, const std::string& file,
                  const nlohmann::ordered_json& fields) {
  std::error_code error;
  // If absolute fails, the file is printed as given. lexically_normal drops "." and ".." parts:
  // "out/../a.json" run from /home prints as /home/a.json.
  const std::filesystem::path absolute = std::filesystem::absolute(file, error).lexically_normal();
  const std::string path = error ? file : absolute.string();
  nlohmann::ordered_json json{{"written", path}};
  for (const auto& [key, value] : fields.items()) json[key] = value;
  PrintConfirmation(options, {what + " written to " + path, json});
}

ExitCode RunSettingCommand(const CliOptions& options, const SettingChange& change, const DescribeChange& describe) {
  ExitCode result = ExitCode::kSuccess;
  auto session = ConnectSession(options, result);
  if (!session) return result;
  // A model whose receiver is there without its mouse still takes the
  // change: it is stored and sent when the mouse is back.
  if (session->Manager().GetConnectionMode() < 0) {
    result = Fail({"no mouse is reachable", ExitCode::kNoMouse});
  } else {
    // The change queues its tasks here, so they run one by one and each is
    // waited for.
    WakeSignal wake;
    TaskQueue tasks(wake);
    const SettingsTarget target{session->Store(), session->State(), tasks};
    // The session's DPI count and index start from the active profile's stored levels, so the
    // change works from what the database holds.
    const DpiLevels stored = LoadDpiLevels(session->Store(), session->State().current_profile);
    session->Dpi().count = stored.count;
    session->Dpi().index = stored.index;
    // A snapshot of the store's failure count; any rise after this means the database did not take
    // a read or write.
    const std::uint64_t failures = session->Store().Failures();
    const Change refused = change(*session, target);
    // A change the settings database did not take is not sent; that is the
    // reason, whatever the change said.
    if (session->Store().Failures() != failures) {
      result = Fail({"the settings database " + session->Store().Path() +
                         " did not take the change; nothing was sent to the mouse",
                     ExitCode::kFile});
      // The queued tasks are dropped, so the loop below sends nothing.
      tasks.Clear();
    } else if (refused) {
      result = Fail(*refused);
    }
    std::optional<TaskCode> last;
    bool mouse_failed = false;
    // Pop gives an empty optional once the queue is empty, which ends the loop.
    while (const auto code = tasks.Pop()) {
      // Only consecutive repeats are skipped: A, A, B runs A then B, while A, B, A runs all three.
      if (code == last) continue;
      last = code;
      if (session->Run(*code)) continue;
      // A failed task during which the failure count rose failed on the database, not the mouse;
      // each such task prints its own line.
      if (session->Store().Failures() != failures) {
        result = Fail(
            {"the settings database " + session->Store().Path() + " could not be read; nothing was sent to the mouse",
             ExitCode::kFile});
      } else {
        mouse_failed = true;
      }
    }
    if (mouse_failed) {
      // Waits up to sync_wait_seconds for the worker to write what is stored, and gets back what
      // it still has not written.
      const std::vector<PayloadKey> unsent = session->WaitForMouse(std::chrono::seconds(options.sync_wait_seconds));
      // mouse_linked tells an out-of-reach mouse apart from a refusal, and both end with kMouse.
      // An empty list leaves result as it was, so a task that failed but was written while waiting
      // still ends in success.
      if (!unsent.empty() && !session->State().mouse_linked) {
        result =
            Fail({"the mouse is out of reach of its receiver; the change is stored and will be sent when the "
                  "mouse is back",
                  ExitCode::kMouse});
      } else if (!unsent.empty()) {
        result = Fail({"the mouse has not taken " + UnsentText(*session, unsent) +
                           "; the change is stored and will be sent when the mouse is back",
                       ExitCode::kMouse});
      }
    }
    // The confirmation is printed only on full success, and only when a describe was given.
    if (result == ExitCode::kSuccess && describe) PrintConfirmation(options, describe(*session));
  }
  // Reached on every path once connected, whether the command failed or not.
  CliSession::Finish(std::move(session));
  return result;
}

std::string UnsentText(CliSession& session, const std::vector<PayloadKey>& unsent) {
  const std::vector<KeyAssignment> buttons = session.Model().Get().default_keys;
  std::string text;
  for (const PayloadKey& key : unsent) {
    if (!text.empty()) text += ", ";
    switch (key.command) {
      case report::kReportRate:
        text += "the report rate";
        break;
      case report::kDpiLevels:
        text += "the DPI levels";
        break;
      case report::kDpiColours:
        text += "the DPI level colours";
        break;
      case report::kLighting:
        text += "the lighting";
        break;
      case report::kLiftOffSensor:
        text += "the lift-off and sensor options";
        break;
      case report::kPower:
        text += "the sleep, wake and response settings";
        break;
      case report::kButtons:
        text += "the button functions";
        break;
      case report::kMacroData: {
        const auto it = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const KeyAssignment& b) { return b.key_code == key.button; });
        // The macro's button is its place in the model's default keys, counted from 1: a key_code
        // found third gives button 3. A key code that no default key has is shown as its value
        // plus one.
        text +=
            "the macro of button " + std::to_string(it == buttons.end() ? key.button + 1 : it - buttons.begin() + 1);
        break;
      }
      default:
        // A command not named above is shown by its number.
        text += "command " + std::to_string(key.command);
    }
  }
  return text;
}

std::optional<int> ColourArgument(const std::string& text) {
  // A '#' is added when missing, so "ff0000" and "#ff0000" parse alike; StrictColourFromText
  // decides what is refused.
  return StrictColourFromText(text.starts_with('#') ? text : "#" + text);
}

}  // namespace korvane::cli
