/*
 * Imports the current profile's settings from an XML file and exports them to one, each run by a
 * profile request window message. The constructor registers one handler per request value, carried
 * in the message's wparam, and each handler returns 0. Import asks for a file and a confirmation.
 * It then stores the file into the settings store through ImportProfileFile, refreshes the profile
 * page and queues a profile write to the mouse. Export suggests a file named after the profile's
 * shown name and reports the outcome through TellExportOutcome.
 */
#include "app/profile_files.hpp"

#include <string>
#include <vector>

#include "app/export_outcome.hpp"
#include "buttons/button_functions.hpp"
#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "files/profile_files.hpp"
#include "store/profile_table.hpp"
#include "ui/message_box.hpp"
#include "ui/profile_dlg.hpp"
#include "ui/window_messages.hpp"
#include "worker/connection_state.hpp"
#include "worker/worker_events.hpp"

namespace korvane {

namespace {

// The profile request's wparam values; a handler registered with a wparam only receives the
// message carrying that value.
constexpr std::int64_t kImportRequest = 1;
constexpr std::int64_t kExportRequest = 2;

}  // namespace

ProfileFiles::ProfileFiles(PageContext context) : ctx_(std::move(context)) {
  ctx_.main.OnMessage(ui::msg::kProfileRequest, kImportRequest, [this](std::int64_t, std::int64_t) {
    Import();
    return 0;
  });
  ctx_.main.OnMessage(ui::msg::kProfileRequest, kExportRequest, [this](std::int64_t, std::int64_t) {
    Export();
    return 0;
  });
}

// The file replaces the current profile's settings only once the user said
// so; a file that cannot be imported changes nothing and says why.
void ProfileFiles::Import() {
  const auto file = ctx_.toolkit.OpenFileDialog(ctx_.text(text_id::kImport), {{"MouseKey", "*.xml"}});
  if (!file) return;
  const std::string title = ctx_.text(text_id::kImport);
  if (ui::ShowMessageBox(ctx_.toolkit, ctx_.text, title, ctx_.text(text_id::kProfileImportQuestion),
                         ui::kMessageOkCancel) != ui::kResultConfirm) {
    return;
  }
  // The profile read here is the one replaced, and the rules the file is checked against come from
  // the current model and connection state.
  const int profile = ctx_.state.current_profile;
  const ProfileImport import =
      ImportProfileFile(ctx_.store, profile, *file, CurrentProfileRules(ctx_.model.Get(), ctx_.state, HeldToPageRules));
  if (!import.problem.empty()) {
    ui::ShowMessageBox(ctx_.toolkit, ctx_.text, title,
                       ctx_.text(text_id::kProfileImportFailed) + "\n\n" + import.problem, ui::kMessageOk);
    return;
  }
  // The page is refreshed from the store before the write is queued, so the mouse and the page
  // show the same settings.
  ctx_.hooks.Refresh(kProfilePage);
  ctx_.queue.Push(kTaskWriteProfile);
  // The values the import kept are listed with commas, for example two of them as "A, B", after
  // the import has already taken effect.
  if (!import.left_out.empty()) {
    ui::ShowMessageBox(ctx_.toolkit, ctx_.text, title,
                       ctx_.text(text_id::kImportKeptValues) + " " + JoinedText(import.left_out, ", "), ui::kMessageOk);
  }
}

void ProfileFiles::Export() {
  std::string stored;
  GetProfileName(ctx_.store, ctx_.state.current_profile, stored);
  // This shown name is both the suggested file name (name plus ".xml") and the name passed to
  // ExportProfile.
  const std::string shown = ui::DisplayedProfileName(stored, ctx_.text(text_id::kProfile));
  const auto file = ctx_.toolkit.SaveFileDialog(ctx_.text(text_id::kExport), shown + ".xml", {{"Profile", "*.xml"}});
  if (file) {
    TellExportOutcome(ctx_, text_id::kExport, ExportProfile(ctx_.store, ctx_.state.current_profile, shown, *file),
                      *file);
  }
}

}  // namespace korvane
