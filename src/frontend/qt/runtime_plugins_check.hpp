#pragma once

#include <string>
#include <vector>

namespace korvane::qt {

// One line for each image format of kRuntimePlugins that Qt cannot read on
// this system: which plugin is missing and what will not show without it.
// Empty when every format is there.
std::vector<std::string> MissingImageFormats();

}  // namespace korvane::qt
