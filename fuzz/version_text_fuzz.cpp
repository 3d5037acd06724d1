// Version texts from the update servers and the mouse: two texts, split at
// the first line break, compared both ways in both version forms, and each
// spelled as the windows show it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/versions.hpp"

namespace {

void CheckOrder(std::string_view installed, std::string_view offered, korvane::VersionForm form) {
  const auto same = korvane::CompareVersions(installed, installed, form);
  if ((same && *same != 0) || korvane::IsNewerVersion(installed, installed, form)) __builtin_trap();
  const auto order = korvane::CompareVersions(installed, offered, form);
  const auto reverse = korvane::CompareVersions(offered, installed, form);
  if (order.has_value() != reverse.has_value()) __builtin_trap();
  if (order && (*order < -1 || *order > 1 || *reverse != -*order)) __builtin_trap();
  if (korvane::IsNewerVersion(installed, offered, form) != (order == 1)) __builtin_trap();
  korvane::ShownVersion(installed, form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(bytes.find('\n'), bytes.size());
  const std::string_view installed = bytes.substr(0, split);
  const std::string_view offered = bytes.substr(std::min(split + 1, bytes.size()));
  for (const auto form : {korvane::VersionForm::kSoftware, korvane::VersionForm::kFirmware})
    CheckOrder(installed, offered, form);
  return 0;
}
