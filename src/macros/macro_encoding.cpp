/*
 * Packs macro events into the mouse's four-byte records. EncodeMacroEvents walks the events once,
 * adding delay events to a running total. That total is written into the previous record when the
 * next event comes or when the list ends. RecordWriter holds the bytes and patches the last
 * record's delay, and MacroStream puts the button byte in front.
 */
#include "macros/macro_encoding.hpp"

#include <utility>

#include "keys/key_usage.hpp"

namespace korvane {

namespace {

class RecordWriter {
 public:
  bool HasRecord() const { return !bytes_.empty(); }

  // The delay after the last record. A record waits at most 65535 ms; the
  // rest of a longer wait goes into records that release no key (usage 0),
  // each waiting its share.
  void SetLastDelay(long long delay) {
    Wait(delay < kLongestRecordDelay ? delay : kLongestRecordDelay);
    // A 150000 ms wait gives the last record 65535, then two filler records that wait 65535 and
    // 18930.
    for (delay -= kLongestRecordDelay; delay > 0; delay -= kLongestRecordDelay) {
      Add(0xB0, 0);
      Wait(delay < kLongestRecordDelay ? delay : kLongestRecordDelay);
    }
  }

  // A new record waits 1 ms until a later event says otherwise.
  void Add(std::uint8_t code, int key) {
    // Each record is laid out as code, delay low byte, delay high byte, key; only the low byte of
    // the key is kept.
    bytes_.insert(bytes_.end(), {code, 0x01, 0x00, static_cast<std::uint8_t>(key & 0xFF)});
  }

  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  static constexpr long long kLongestRecordDelay = 0xFFFF;

  void Wait(long long delay) {
    // Patches the delay bytes of the last record, so at least one record must exist.
    bytes_[bytes_.size() - 3] = static_cast<std::uint8_t>(delay & 0xFF);
    bytes_[bytes_.size() - 2] = static_cast<std::uint8_t>((delay >> 8) & 0xFF);
  }

  std::vector<std::uint8_t> bytes_;
};

void AddKeyRecord(RecordWriter& out, const MacroEvent& event, bool press) {
  if (IsModifierKey(event.value)) {
    // Modifier keys send their bit, not their usage.
    out.Add(press ? 0x20 : 0xA0, ModifierBit(event.value));
  } else {
    out.Add(press ? 0x30 : 0xB0, VirtualKeyToUsage(event.value));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeMacroEvents(std::span<const MacroEvent> events) {
  RecordWriter out;
  // Delays before the first record are not reset when that record is added, so they count toward
  // the wait after it.
  long long pending_delay = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const MacroEvent& event = events[i];
    if (event.type == kEventDelay) {
      pending_delay += event.value;
      if (i + 1 == events.size() && out.HasRecord()) out.SetLastDelay(pending_delay);
      continue;
    }
    if (out.HasRecord()) {
      // Two records with no delay between them are still 1 ms apart.
      out.SetLastDelay(pending_delay > 0 ? pending_delay : 1);
      pending_delay = 0;
    }
    switch (event.type) {
      case kEventKeyDown:
        AddKeyRecord(out, event, true);
        break;
      case kEventKeyUp:
        AddKeyRecord(out, event, false);
        break;
      case kEventMouseDown:
        out.Add(0x10, event.value);
        break;
      case kEventMouseUp:
        out.Add(0x90, event.value);
        break;
      default:
        break;
    }
  }
  return out.Take();
}

std::vector<std::uint8_t> MacroStream(int key_code, std::span<const MacroEvent> events) {
  std::vector<std::uint8_t> stream{static_cast<std::uint8_t>(key_code & 0xFF)};
  const std::vector<std::uint8_t> records = EncodeMacroEvents(events);
  stream.insert(stream.end(), records.begin(), records.end());
  return stream;
}

}  // namespace korvane
