// Version texts from the update servers and the mouse: two texts, split at
// the first line break, compared both ways, and the mouse's firmware digits
// as they are shown.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text.hpp"
#include "update/versions.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(bytes.find('\n'), bytes.size());
  const std::string_view installed = bytes.substr(0, split);
  const std::string_view offered = bytes.substr(std::min(split + 1, bytes.size()));
  if (korvane::CompareVersions(installed, installed) != 0 || korvane::IsNewerVersion(installed, installed))
    __builtin_trap();
  const int order = korvane::CompareVersions(installed, offered);
  if (order < -1 || order > 2) __builtin_trap();
  if (order <= 1 && korvane::CompareVersions(offered, installed) != -order) __builtin_trap();
  korvane::DottedVersion(bytes);
  return 0;
}
