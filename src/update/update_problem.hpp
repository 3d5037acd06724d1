#pragma once

#include <cstdint>
#include <string>

#include "catalog/model_definition.hpp"
#include "common/text_lookup.hpp"

namespace korvane {

// Why an update did not go through; kNone when it did.
enum class UpdateProblem {
  kNone,
  kCancelled,       // the user stopped the download
  kDownload,        // the package could not be fetched whole
  kDigestMismatch,  // the package differs from its published SHA-256 digest
  kDigestMissing,   // no digest is published and the package came over plain HTTP
  kUnpack,          // the package is no readable zip or lacks the expected file
  kNoInterface,     // the mouse's firmware-update interface is not there
  kStartRefused,    // the mouse did not take the start command
  kWriteFailed,     // a firmware report could not be written
  kInstallerStart,  // the desktop could not open the installer
  kBatteryLow,      // a wireless mouse's battery is below kMinUpgradeBattery
  kImageSize,       // the image's size lies outside the model's limits
};

// The charge, in percent, a wireless mouse needs for a firmware upgrade: a
// mouse that runs flat while its image is written is left without working
// firmware.
inline constexpr int kMinUpgradeBattery = 25;

// How an update ended, with what a message about it names.
struct UpdateOutcome {
  UpdateProblem problem = UpdateProblem::kNone;
  std::string detail;             // kDownload: why, in a few words
  int battery = 0;                // kBatteryLow: the charge the mouse reported
  std::uint64_t image_bytes = 0;  // kImageSize: the image's size and the model's limits
  FirmwareImageLimits limits;
};

// The message of an outcome: its text and the values it names ("A firmware
// upgrade needs at least this battery charge: 25 %. Battery charge: 3 %.").
// Empty for kNone and kCancelled.
std::string DescribeOutcome(const UpdateOutcome& outcome, const TextLookup& text);

}  // namespace korvane
