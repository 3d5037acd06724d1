/*
 * Keeps one unfinished firmware flash in three application settings and reads it back.
 * RecordUnfinishedFlash writes the version and image keys before the key naming the interface, so
 * a reader that finds that key finds the others too. Only that key decides whether a flash is
 * pending; ClearUnfinishedFlash empties all three.
 */
#include "update/unfinished_flash.hpp"

#include <cstdio>

namespace korvane {

namespace {

// "<device type>:<vendor id>:<product id>" while a flash is unfinished; the
// firmware's version or image file under keys of their own, written first.
constexpr char kFlashKey[] = "firmware_unfinished";
constexpr char kVersionKey[] = "firmware_unfinished_version";
constexpr char kImageKey[] = "firmware_unfinished_image";

}  // namespace

std::optional<UnfinishedFlash> ReadUnfinishedFlash(const AppSettings& settings) {
  const std::string where = settings.Read(kFlashKey).value;
  int type = 0;
  unsigned vendor = 0;
  unsigned product = 0;
  // An empty or malformed value, or an id wider than 16 bits, means nothing is pending; the ids
  // are read back as the hexadecimal the record writes.
  if (std::sscanf(where.c_str(), "%d:%x:%x", &type, &vendor, &product) != 3 || vendor > 0xFFFF || product > 0xFFFF) {
    return std::nullopt;
  }
  UnfinishedFlash flash;
  flash.device_type = type;
  flash.vendor_id = static_cast<std::uint16_t>(vendor);
  flash.product_id = static_cast<std::uint16_t>(product);
  flash.version = settings.Read(kVersionKey).value;
  flash.image = settings.Read(kImageKey).value;
  return flash;
}

void RecordUnfinishedFlash(AppSettings& settings, const UnfinishedFlash& flash) {
  settings.WriteAppSetting(kVersionKey, flash.version);
  settings.WriteAppSetting(kImageKey, flash.image);
  char where[32];
  // For example, type 3 with ids 0x1A2B and 0x0C gives "3:1A2B:000C".
  std::snprintf(where, sizeof where, "%d:%04X:%04X", flash.device_type, flash.vendor_id, flash.product_id);
  settings.WriteAppSetting(kFlashKey, where);
}

void ClearUnfinishedFlash(AppSettings& settings) {
  settings.WriteAppSetting(kFlashKey, "");
  settings.WriteAppSetting(kVersionKey, "");
  settings.WriteAppSetting(kImageKey, "");
}

}  // namespace korvane
