#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "device/report_packet.hpp"

namespace korvane {

// What a write command sets on the mouse: the command, and for a macro
// stream the button it belongs to (the mouse keeps one macro per button).
struct PayloadKey {
  std::uint8_t command = 0;
  int button = -1;  // the button of a macro stream; -1 for every other command

  auto operator<=>(const PayloadKey&) const = default;
};

// One write of the mouse image. A single-packet command holds its packet as
// written (33 or 65 bytes, the checksum still to be stored); a macro stream
// holds the 0x08 payload, cut into frames when it is sent.
struct ImagePayload {
  PayloadKey key;
  std::vector<std::uint8_t> bytes;

  bool operator==(const ImagePayload&) const = default;
};

ImagePayload PacketPayload(const ReportPacket& packet, std::size_t written_length);
ImagePayload MacroStreamPayload(int button, std::vector<std::uint8_t> stream);
bool IsMacroStream(const PayloadKey& key);

// The mouse image: every write command of the active profile, in the order
// it is sent (macro streams before the button table that plays them).
using MouseImage = std::vector<ImagePayload>;

// The groups of the image, in sending order; each feature builds its own.
enum class ImagePart : int {
  kButtons,  // the macro streams, then the button table
  kLighting,
  kDpiLevels,
  kDpiColours,
  kReportRate,
  kSensor,
  kPower,
};

// Builds one part of the image for a profile from the settings database.
// Runs on the worker with the store locked; never talks to the mouse.
using ImageBuilder = std::function<std::vector<ImagePayload>(int profile)>;

}  // namespace korvane
