// settings.ini as any program or person may have left it: read, written
// back and read again, the values stay what they were after the first
// write, each on one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const korvane::SettingsValues read = korvane::ParseSettingsText(text);
  const korvane::SettingsValues written = korvane::ParseSettingsText(korvane::SettingsText(read));
  if (written.size() > read.size()) __builtin_trap();
  if (korvane::ParseSettingsText(korvane::SettingsText(written)) != written) __builtin_trap();
  for (const auto& [name, value] : written) {
    if (name.find_first_of("\r\n") != std::string_view::npos || value.find_first_of("\r\n") != std::string_view::npos)
      __builtin_trap();
  }
  return 0;
}
