/*
 * Makes the entries of the mouse image: a single-packet write is keyed by its command byte and
 * copied up to the written length, and a macro stream is keyed by command and button.
 */
#include "worker/mouse_image.hpp"

namespace korvane {

ImagePayload PacketPayload(const ReportPacket& packet, std::size_t written_length) {
  return {.key = {.command = packet[report::kCommandByte]},
          .bytes = std::vector<std::uint8_t>(packet.bytes.begin(), packet.bytes.begin() + written_length)};
}

ImagePayload MacroStreamPayload(int button, std::vector<std::uint8_t> stream) {
  return {.key = {.command = report::kMacroData, .button = button}, .bytes = std::move(stream)};
}

bool IsMacroStream(const PayloadKey& key) { return key.command == report::kMacroData; }

}  // namespace korvane
