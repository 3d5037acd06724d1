#pragma once

#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "device/report_packet.hpp"
#include "sim/firmware.hpp"
#include "worker/mouse_image.hpp"

namespace korvane::test {

// The payload's bytes in hex, for a failure message.
inline std::string HexOf(const ImagePayload& payload) {
  std::ostringstream out;
  out << "command 0x" << std::hex << std::setw(2) << std::setfill('0') << int{payload.key.command};
  if (payload.key.button >= 0) out << " (button " << std::dec << payload.key.button << ")";
  out << ":" << std::hex;
  for (const std::uint8_t byte : payload.bytes) out << ' ' << std::setw(2) << std::setfill('0') << int{byte};
  return out.str();
}

// Whether the virtual mouse holds the image: each payload is applied, in
// order, to a copy of the mouse's state through its own firmware; nullopt
// when none of them changes what it keeps, else the first that does.
inline std::optional<std::string> FirstPayloadNotHeld(const sim::MouseState& mouse, const MouseImage& image) {
  sim::MouseState copy = mouse;
  copy.plugged = true;
  copy.linked = true;
  const auto apply = [&copy](ReportPacket packet) {
    packet.StoreChecksum();
    return sim::HandleConfigReport(copy, packet.bytes);
  };
  for (const ImagePayload& payload : image) {
    const sim::Settings before = copy.settings;
    if (IsMacroStream(payload.key)) {
      for (const ReportPacket& packet : ChunkPayload(report::kMacroData, payload.bytes)) apply(packet);
    } else {
      ReportPacket packet;
      std::copy(payload.bytes.begin(), payload.bytes.end(), packet.bytes.begin());
      apply(packet);
    }
    if (!(copy.settings == before)) return HexOf(payload);
  }
  return std::nullopt;
}

}  // namespace korvane::test
