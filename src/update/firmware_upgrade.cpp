/*
 * Encodes a firmware image as fixed-size update reports and sends them to the current device in
 * the order start command, data reports, end command, while reporting progress from 10 to 100
 * percent. Each data report holds up to three 20-byte packets, and each packet is a 2-byte image
 * packet index, 16 image bytes and a CRC16 (Modbus) over those 18 bytes. Every multi-byte field is
 * written low byte first. FetchFirmwareImage produces the image before flashing: it empties the
 * download folder, downloads and unpacks the package, reads the image file and then deletes it,
 * with progress steps at 5, 7 and 10 percent.
 */
#include "update/firmware_upgrade.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "catalog/catalog_types.hpp"
#include "common/crc16.hpp"
#include "common/text_ids.hpp"
#include "update/package_fetch.hpp"

namespace korvane {

namespace {

constexpr std::uint8_t kReportId = 0x05;
constexpr std::uint8_t kUpdateKind = 0x02;
constexpr std::size_t kDataStart = 4;
constexpr std::size_t kPacketBytes = 20;
constexpr std::size_t kImageBytesPerPacket = 16;
constexpr std::size_t kPacketsPerReport = 3;
constexpr std::size_t kBytesPerReport = kPacketsPerReport * kImageBytesPerPacket;
constexpr auto kFirstReportsPause = std::chrono::milliseconds(10);
constexpr std::size_t kPausedReports = 2;

// Bytes the report does not set stay 0xFF. Byte 0 holds the report id, byte 1 the update kind,
// byte 2 the count of data bytes that follow from byte 4, and byte 3 is zero.
UpdateReport EmptyReport(std::uint8_t data_bytes) {
  UpdateReport report;
  report.fill(0xFF);
  report[0] = kReportId;
  report[1] = kUpdateKind;
  report[2] = data_bytes;
  report[3] = 0x00;
  return report;
}

// The code goes little-endian at bytes 4 and 5; for example, 0xFF02 becomes 0x02, 0xFF.
UpdateReport CommandReport(std::uint16_t code, std::uint8_t data_bytes) {
  UpdateReport report = EmptyReport(data_bytes);
  report[kDataStart] = static_cast<std::uint8_t>(code & 0xFF);
  report[kDataStart + 1] = static_cast<std::uint8_t>(code >> 8);
  return report;
}

// Puts packet number index (of the whole image) with up to 16 bytes at
// offset of report; the bytes not given stay 0xFF and count in the CRC.
void PutPacket(UpdateReport& report, std::size_t offset, std::size_t index, std::span<const std::uint8_t> bytes) {
  // The packet index counts across the whole image, so the second report's packets are numbered 3,
  // 4 and 5.
  report[offset] = static_cast<std::uint8_t>(index & 0xFF);
  report[offset + 1] = static_cast<std::uint8_t>((index >> 8) & 0xFF);
  std::copy(bytes.begin(), bytes.end(), report.begin() + static_cast<std::ptrdiff_t>(offset + 2));
  const std::uint16_t crc = Crc16Modbus(std::span<const std::uint8_t>(report).subspan(offset, kPacketBytes - 2));
  report[offset + kPacketBytes - 2] = static_cast<std::uint8_t>(crc & 0xFF);
  report[offset + kPacketBytes - 1] = static_cast<std::uint8_t>(crc >> 8);
}

}  // namespace

UpdateReport FirmwareStartReport() { return CommandReport(0xFF01, 2); }

UpdateReport FirmwareEndReport() { return CommandReport(0xFF02, 6); }

// For a 100-byte image, the first two reports each take 48 bytes in three packets (indexes 0-2 and
// 3-5, data count 60). The third gets the 4 remaining bytes as one packet (index 6, data count
// 20), with the rest of that packet left at 0xFF. An empty image yields no reports.
std::vector<UpdateReport> FirmwareImageReports(std::span<const std::uint8_t> image) {
  std::vector<UpdateReport> reports;
  reports.reserve(image.size() / kBytesPerReport + 1);
  std::size_t index = 0;
  while (!image.empty()) {
    // Rounds the remaining bytes up to whole packets: 4 bytes left need one packet, and 52 bytes
    // left would need four but are capped at three.
    const std::size_t packets =
        std::min(kPacketsPerReport, (image.size() + kImageBytesPerPacket - 1) / kImageBytesPerPacket);
    UpdateReport report = EmptyReport(static_cast<std::uint8_t>(packets * kPacketBytes));
    for (std::size_t p = 0; p < packets; ++p, ++index) {
      const std::size_t take = std::min(kImageBytesPerPacket, image.size());
      PutPacket(report, kDataStart + p * kPacketBytes, index, image.first(take));
      image = image.subspan(take);
    }
    reports.push_back(report);
  }
  return reports;
}

std::string FirmwarePackageName(const std::string& version) { return "firmware-" + version + ".zip"; }

std::string FirmwareImageName(const std::string& version) { return "firmware     -" + version + ".bin"; }

std::string FirmwareVersionUrl(const std::string& address) { return JoinUrl(address, "mouse/version"); }

std::filesystem::path FirmwarePackageFolder(const std::filesystem::path& temp_folder) {
  return temp_folder / "firmware";
}

// Returns empty when there is no current device, and the receiver's version for any connection
// mode other than wired. A wired device shows its release number in uppercase hex without leading
// zeros, so 0x1A2 gives "1A2". snprintf truncates anything longer than 7 digits.
std::string DeviceFirmwareVersion(DeviceManager& manager, const std::string& receiver_version) {
  const std::optional<DeviceEntry> entry = manager.CurrentEntry();
  if (!entry) return {};
  if (entry->connection_mode != kWired) return receiver_version;
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(entry->release_number));
  return text;
}

bool StartFirmwareUpdate(DeviceManager& manager) { return manager.UpdateExchange(FirmwareStartReport()); }

bool FinishFirmwareUpdate(DeviceManager& manager) { return manager.UpdateExchange(FirmwareEndReport()); }

bool SendFirmwareImage(DeviceManager& manager, Sleeper& sleeper, std::span<const std::uint8_t> image,
                       const UpgradeStep& step, FlashMonitor& monitor) {
  const std::vector<UpdateReport> reports = FirmwareImageReports(image);
  // Only full 48-byte reports advance progress, so an image under 48 bytes never divides by zero
  // here.
  const std::size_t full_reports = image.size() / kBytesPerReport;
  std::size_t progress_sum = 0;
  for (std::size_t sent = 0; sent < reports.size(); ++sent) {
    if (!manager.UpdateExchange(reports[sent])) return false;
    monitor.ReportWritten();
    if (sent >= full_reports) continue;  // the short last report moves nothing
    // Only the first two reports are followed by a pause.
    if (sent < kPausedReports) sleeper.SleepFor(kFirstReportsPause);
    progress_sum += 90;
    // Each full report adds 90/full_reports on top of a base of 10. With 4 full reports the steps
    // are 32, 55, 77 and 100, and integer division guarantees the last full report lands exactly
    // on 100.
    if (step) step(text_id::kUpgradeWriting, static_cast<int>(progress_sum / full_reports + 10));
  }
  return true;
}

UpdateTarget CurrentUpdateTarget(DeviceManager& manager) {
  UpdateTarget target;
  manager.GetCurrentVidPid(target.vendor_id, target.product_id);
  return target;
}

UpdateProblem FlashFirmwareImage(DeviceManager& manager, Sleeper& sleeper, UpdateTarget target,
                                 std::span<const std::uint8_t> image, const UpgradeStep& step, FlashMonitor& monitor) {
  if (!manager.OpenUpdateInterface(target.vendor_id, target.product_id)) return UpdateProblem::kNoInterface;
  // Start, the data reports and end.
  const std::size_t reports = (image.size() + kBytesPerReport - 1) / kBytesPerReport + 2;
  if (!monitor.BeginWriting(reports)) return UpdateProblem::kCancelled;
  // This object lives until the function returns, so it spans every exit below, including the
  // failure returns.
  const WritingPhase writing(monitor);
  if (step) step(text_id::kUpgradeWriting, 10);
  if (!StartFirmwareUpdate(manager)) return UpdateProblem::kStartRefused;
  monitor.ReportWritten();
  if (!SendFirmwareImage(manager, sleeper, image, step, monitor)) return UpdateProblem::kWriteFailed;
  return FinishFirmwareUpdate(manager) ? UpdateProblem::kNone : UpdateProblem::kWriteFailed;
}

// The error_code overloads keep the filesystem calls from throwing. A missing or non-regular file,
// a size of zero or above the limit, or a short read all give nullopt.
std::optional<std::vector<std::uint8_t>> ReadFirmwareImage(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size == 0 || size > kMaxFirmwareImageBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()))) return std::nullopt;
  return image;
}

UpdateOutcome CheckImageSize(std::uint64_t bytes, const FirmwareImageLimits& limits) {
  UpdateOutcome outcome;
  // Both bounds are inclusive, and they are widened to 64 bits before the comparison. Inside the
  // bounds the default outcome is returned unchanged.
  if (bytes >= static_cast<std::uint64_t>(limits.min_bytes) && bytes <= static_cast<std::uint64_t>(limits.max_bytes)) {
    return outcome;
  }
  outcome.problem = UpdateProblem::kImageSize;
  outcome.image_bytes = bytes;
  outcome.limits = limits;
  return outcome;
}

FetchedImage FetchFirmwareImage(HttpDownloader& downloader, const FirmwareSource& source, const UpgradeStep& step,
                                const ProgressSink& sink) {
  FetchedImage fetched;
  UpdateOutcome& outcome = fetched.outcome;
  step(text_id::kUpgradeDownloading, 5);
  if (!FreshFolder(source.folder)) {
    outcome.problem = UpdateProblem::kDownload;
    outcome.detail = "the download folder " + source.folder.string() + " could not be emptied";
    return fetched;
  }
  const std::string package = FirmwarePackageName(source.version);
  const std::filesystem::path zip = source.folder / package;
  // The package URL is the address joined with "mouse" and then the package name
  // "firmware-<version>.zip".
  outcome.problem = DownloadPackage(downloader, JoinUrl(JoinUrl(source.address, "mouse"), package), zip, sink,
                                    kFirmwarePackageLimits);
  // Only a download failure carries the downloader's own message as detail.
  if (outcome.problem == UpdateProblem::kDownload) outcome.detail = downloader.LastProblem();
  if (outcome.problem != UpdateProblem::kNone) return fetched;
  step(text_id::kUpgradePreparing, 7);
  outcome.problem = UnpackPackage(zip, source.folder, kFirmwarePackageLimits);
  if (outcome.problem != UpdateProblem::kNone) return fetched;
  const std::filesystem::path image_file = source.folder / FirmwareImageName(source.version);
  std::optional<std::vector<std::uint8_t>> image = ReadFirmwareImage(image_file);
  // The extracted image file is deleted whether or not it could be read; an unreadable image
  // counts as an unpack problem.
  RemoveQuietly(image_file);
  if (!image) {
    outcome.problem = UpdateProblem::kUnpack;
    return fetched;
  }
  step(text_id::kUpgradePreparing, 10);
  fetched.bytes = std::move(*image);
  return fetched;
}

}  // namespace korvane
