#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app_settings.hpp"

namespace korvane {

// A firmware flash that began and may not have ended: kept in the
// application settings from the moment the image starts to go out until it
// went through (or nothing was sent after all), so that when the program
// was killed or the power went, the next start of either program can say so
// and run it again.
struct UnfinishedFlash {
  int device_type = 0;
  std::uint16_t vendor_id = 0;  // the interface it went to
  std::uint16_t product_id = 0;
  std::string version;  // the offered firmware it flashed, or
  std::string image;    // the image file it flashed
};

std::optional<UnfinishedFlash> ReadUnfinishedFlash(const AppSettings& settings);
void RecordUnfinishedFlash(AppSettings& settings, const UnfinishedFlash& flash);
void ClearUnfinishedFlash(AppSettings& settings);

}  // namespace korvane
