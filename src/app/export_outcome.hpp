#pragma once

#include <string>

#include "app/page_context.hpp"

namespace korvane {

// Tells the user what became of an export under the title of the command:
// where the file was saved, or that it could not be written there.
void TellExportOutcome(const PageContext& ctx, int title, bool written, const std::string& file);

}  // namespace korvane
