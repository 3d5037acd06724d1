/*
 * Assembles a firmware image from the reports written to the update interface.
 * `HandleUpdateReport` tells start, end and data reports apart: a start resets the state, a data
 * report is split into 20-byte packets checked by CRC, and an end report closes a started update.
 * `FirstPacketIndex` lets the bus look at a data report's first packet index before the report is
 * handled.
 */
#include "sim/update_loader.hpp"

#include <algorithm>

#include "common/crc16.hpp"

namespace korvane::sim {

namespace {

// The payload begins at byte 4, after the report id, the 0x02 command byte, the byte count and one
// more byte.
constexpr std::size_t kDataStart = 4;
constexpr std::uint16_t kStartCode = 0xFF01;
constexpr std::uint16_t kEndCode = 0xFF02;

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Little-endian: bytes 0x34 0x12 read as 0x1234.
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void TakePacket(UpdateState& state, std::span<const std::uint8_t> packet) {
  // The CRC covers the first 18 bytes of the packet (the index and 16 data bytes) and is stored
  // little-endian in the last 2 bytes.
  const std::size_t crc_at = kImagePacketSize - 2;
  if (Crc16Modbus(packet.first(crc_at)) != Le16(packet, crc_at)) {
    ++state.crc_errors;
    return;
  }
  // The index is in units of 16 bytes; index 3 writes image bytes 48 to 63. Any gap that growing
  // the image leaves behind is filled with 0xFF, and a packet that arrives again overwrites its
  // earlier copy.
  const std::size_t offset = std::size_t{Le16(packet, 0)} * kImageBytesPerPacket;
  if (state.image.size() < offset + kImageBytesPerPacket) state.image.resize(offset + kImageBytesPerPacket, 0xFF);
  std::copy_n(packet.begin() + 2, kImageBytesPerPacket, state.image.begin() + offset);
  ++state.packets;
}

bool IsDataReport(std::span<const std::uint8_t> report) {
  if (report.size() != kUpdateReportSize || report[0] != kUpdateReportId || report[1] != 0x02) return false;
  const std::size_t count = report[2];
  // The count must cover whole packets and fit in the 60 payload bytes, so one report carries 1 to
  // 3 packets.
  return count > 0 && count % kImagePacketSize == 0 && count <= report.size() - kDataStart;
}

}  // namespace

std::optional<std::size_t> FirstPacketIndex(std::span<const std::uint8_t> report) {
  if (!IsDataReport(report)) return std::nullopt;
  return Le16(report, kDataStart);
}

bool HandleUpdateReport(UpdateState& state, std::span<const std::uint8_t> report) {
  if (report.size() != kUpdateReportSize || report[0] != kUpdateReportId) return false;
  // Reports with the right id and size but another command byte are accepted and change nothing.
  if (report[1] != 0x02) return true;
  const std::size_t count = report[2];
  const std::span<const std::uint8_t> data = report.subspan(kDataStart);
  if (count == 2 && Le16(data, 0) == kStartCode) {
    // A start discards everything before it, including the image, the packet count and the CRC
    // error count.
    state = UpdateState{};
    state.started = true;
  } else if (count == 6 && Le16(data, 0) == kEndCode) {
    if (state.started) state.finished = true;
  } else if (IsDataReport(report) && state.started && !state.finished) {
    for (std::size_t at = 0; at < count; at += kImagePacketSize) TakePacket(state, data.subspan(at, kImagePacketSize));
  }
  return true;
}

}  // namespace korvane::sim
