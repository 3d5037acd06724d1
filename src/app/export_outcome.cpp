/*
 * Builds a message naming the file, either saved there or not saved, and shows it in an OK box
 * titled with the given text id.
 */
#include "app/export_outcome.hpp"

#include "common/text_ids.hpp"
#include "ui/message_box.hpp"

namespace korvane {

void TellExportOutcome(const PageContext& ctx, int title, bool written, const std::string& file) {
  const std::string message =
      written ? ctx.text(text_id::kFileSavedTo) + " " + file : ctx.text(text_id::kFileNotSaved) + "\n\n" + file;
  ui::ShowMessageBox(ctx.toolkit, ctx.text, ctx.text(title), message, ui::kMessageOk);
}

}  // namespace korvane
