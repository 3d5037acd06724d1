#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "catalog/model_definition.hpp"
#include "device/device_manager.hpp"
#include "device/sleeper.hpp"
#include "update/flash_monitor.hpp"
#include "update/http_downloader.hpp"
#include "update/package_fetch.hpp"
#include "update/update_problem.hpp"

namespace korvane {

// A report of the firmware-update interface: report id 5, 0x02, the number
// of data bytes from byte 4 on, 0x00, then the data; unused bytes are 0xFF.
using UpdateReport = std::array<std::uint8_t, 64>;

// No image can be larger than its packets' 16-bit index allows.
inline constexpr std::size_t kMaxFirmwareImageBytes = kFirmwareImageCeiling;

// A firmware package: a zip of one image, with room to spare.
inline constexpr PackageLimits kFirmwarePackageLimits{8u << 20, 4u << 20};

UpdateReport FirmwareStartReport();  // code 0xFF01
UpdateReport FirmwareEndReport();    // code 0xFF02 and four bytes 0xFF

// The data reports of an image: one per 48 bytes with three 20-byte packets
// (index, 16 image bytes, CRC-16/MODBUS over both, little-endian), then a
// last report with the 1 to 47 bytes left, its last packet filled with 0xFF.
std::vector<UpdateReport> FirmwareImageReports(std::span<const std::uint8_t> image);

// A progress step of an upgrade: a language text and a percentage.
using UpgradeStep = std::function<void(int text_id, int percent)>;

// The firmware package on the server and the image it holds (with the five
// spaces the servers' packages use).
std::string FirmwarePackageName(const std::string& version);  // firmware-<v>.zip
std::string FirmwareImageName(const std::string& version);    // firmware     -<v>.bin

// The firmware version file below a model's firmware address.
std::string FirmwareVersionUrl(const std::string& address);

// The folder of the data folder's "temp" folder that firmware packages are
// downloaded and unpacked to.
std::filesystem::path FirmwarePackageFolder(const std::filesystem::path& temp_folder);

// The firmware version of the mouse the commands go to: a wired mouse's
// release number as uppercase hexadecimal ("103"), a receiver's answer to
// its version command (receiver_version); empty when unknown.
std::string DeviceFirmwareVersion(DeviceManager& manager, const std::string& receiver_version);

bool StartFirmwareUpdate(DeviceManager& manager);
bool FinishFirmwareUpdate(DeviceManager& manager);

// Writes the image's reports to the open update interface, pausing 10 ms
// after each of the first two, with a step (592, percent) after each full
// report, each written report told to monitor. Stops at the first report
// that cannot be written (false).
bool SendFirmwareImage(DeviceManager& manager, Sleeper& sleeper, std::span<const std::uint8_t> image,
                       const UpgradeStep& step, FlashMonitor& monitor);

// The interface an image goes to: the vendor and product id of a device's
// update interface.
struct UpdateTarget {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
};
// The ids of the interface commands go to (0 and 0 without one).
UpdateTarget CurrentUpdateTarget(DeviceManager& manager);

// Opens the target's update interface and sends start, the image and end,
// as the writing phase of monitor, which begins with the step (592, 10);
// kCancelled, with nothing sent, when the upgrade was cancelled before. The end command is sent only after every
// data report was written: the mouse's loader is never told to finish a
// partial image.
UpdateProblem FlashFirmwareImage(DeviceManager& manager, Sleeper& sleeper, UpdateTarget target,
                                 std::span<const std::uint8_t> image, const UpgradeStep& step, FlashMonitor& monitor);

// Reads a firmware image file: nullopt when it is missing, empty, larger
// than kMaxFirmwareImageBytes or unreadable.
std::optional<std::vector<std::uint8_t>> ReadFirmwareImage(const std::filesystem::path& file);

// Whether an image of this size is one the model takes; kImageSize with the
// size and the limits when it is not.
UpdateOutcome CheckImageSize(std::uint64_t bytes, const FirmwareImageLimits& limits);

// Where an offered firmware comes from: the model's firmware address, the
// version and the folder its package goes to (emptied first).
struct FirmwareSource {
  std::string address;
  std::string version;
  std::filesystem::path folder;
};

// The image of an offered firmware, or why there is none.
struct FetchedImage {
  std::vector<std::uint8_t> bytes;
  UpdateOutcome outcome;
};

// Downloads, checks and unpacks the firmware package and reads its image,
// with the steps (590, 5), (591, 7) and (591, 10). Download progress goes
// to sink.
FetchedImage FetchFirmwareImage(HttpDownloader& downloader, const FirmwareSource& source, const UpgradeStep& step,
                                const ProgressSink& sink);

}  // namespace korvane
