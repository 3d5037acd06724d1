/*
 * Keeps the table of control commands that a serving virtual mouse takes, and runs one of them
 * against a `VirtualBus`. `RunControl` checks the device selection, handles "state" itself, finds
 * the command by name, checks the argument count and range, and then applies the command to each
 * selected device. `ControlCommandHelps` serves the same table to the `ctl` help text and the
 * manual page, with "state" last.
 */
#include "sim/control_commands.hpp"

#include <algorithm>
#include <functional>
#include <optional>

#include "common/text.hpp"
#include "sim/state_json.hpp"

namespace korvane::sim {

namespace {

using Id = VirtualBus::DeviceId;
using Milliseconds = VirtualBus::Milliseconds;

// One row of the table: its help text, how many arguments it takes, the largest value it accepts,
// and the action that applies it to one device.
struct Command {
  ControlCommandHelp help;
  std::size_t arguments;           // required
  std::size_t optional_arguments;  // allowed beyond the required ones
  // Applies the command to one device; false when it does not apply there.
  std::function<bool(VirtualBus&, Id, const std::vector<int>&)> apply;
  // 0 for commands without arguments, so any argument given to them fails the range check in
  // `Arguments`.
  int max_value;  // every argument must lie in 0..max_value
};

// The commands that act on a device, in the order the help lists them.
const std::vector<Command>& Commands() {
  // Built once, on first use. Its order is the order in which the help and the manual page list
  // the commands.
  static const std::vector<Command> commands{
      {{"link", "", "The receiver's mouse links (the receiver sends a link report)."},
       0,
       0,
       [](VirtualBus& b, Id id, const auto&) { return b.Link(id); },
       0},
      {{"unlink", "", "The receiver's mouse leaves and is out of reach until link."},
       0,
       0,
       [](VirtualBus& b, Id id, const auto&) { return b.Unlink(id); },
       0},
      {{"plug", "", "The device is plugged in again."},
       0,
       0,
       [](VirtualBus& b, Id id, const auto&) { return b.Plug(id); },
       0},
      {{"unplug", "", "The device is unplugged: every open handle ends; the stored settings stay."},
       0,
       0,
       [](VirtualBus& b, Id id, const auto&) { return b.Unplug(id); },
       0},
      {{"dpi-button", "COUNT INDEX",
        "The mouse's own DPI button picks COUNT levels (1 to 6) and the level INDEX below it; the device sends a "
        "DPI report."},
       2,
       0,
       [](VirtualBus& b, Id id, const auto& a) { return b.PressDpiButton(id, a[0], a[1]); },
       255},
      {{"battery", "A B", "The battery values the device reports (0 to 255 each); a receiver sends a link report."},
       2,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         // The casts keep the value, because `max_value` 255 has already limited both arguments to
         // 0..255.
         return b.SetBattery(id, static_cast<std::uint8_t>(a[0]), static_cast<std::uint8_t>(a[1]));
       },
       255},
      {{"nak", "N [MS]",
        "The next N answered commands are answered busy first, then with the real answer MS milliseconds later "
        "(default 100)."},
       1,
       1,
       [](VirtualBus& b, Id id, const auto& a) {
         // The optional MS argument is present only when two words followed the name, as in "nak 3
         // 250"; "nak 3" waits 100 ms.
         b.AnswerBusy(id, a[0], Milliseconds(a.size() > 1 ? a[1] : 100));
         return true;
       },
       600000},
      {{"drop", "N", "The next N commands are logged but neither applied nor answered."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.DropCommands(id, a[0]);
         return true;
       },
       1000000},
      {{"delay", "MS", "Every answer arrives MS milliseconds late; delay 0 ends it."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.DelayAnswers(id, Milliseconds(a[0]));
         return true;
       },
       600000},
      {{"interject", "N", "Each of the next N answers is preceded by an unsolicited report."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.InterjectBeforeAnswers(id, a[0]);
         return true;
       },
       1000000},
      {{"unplug-mid-write", "",
        "The device is unplugged when the second or a later packet of a multi-packet macro write arrives."},
       0,
       0,
       [](VirtualBus& b, Id id, const auto&) {
         b.UnplugDuringMultiPacketWrite(id);
         return true;
       },
       0},
      {{"update-nak", "N", "The next N writes to the firmware-update interface fail."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.RefuseUpdateWrites(id, a[0]);
         return true;
       },
       1000000},
      {{"update-drop", "N", "The next N reports written to the firmware-update interface are lost."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.DropUpdateWrites(id, a[0]);
         return true;
       },
       1000000},
      {{"update-delay", "MS",
        "Every write to the firmware-update interface returns MS milliseconds after it began; update-delay 0 ends "
        "it."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.SlowUpdateWrites(id, Milliseconds(a[0]));
         return true;
       },
       600000},
      {{"update-unplug", "PACKET",
        "The device is unplugged when a firmware data report whose first packet has index PACKET or higher "
        "arrives."},
       1,
       0,
       [](VirtualBus& b, Id id, const auto& a) {
         b.UnplugAtImagePacket(id, static_cast<std::size_t>(a[0]));
         return true;
       },
       65535},
  };
  return commands;
}

// Answered by RunControl itself: it acts on no device.
const ControlCommandHelp kStateHelp{
    "state", "", "Prints the device state as JSON: one device's object, or one member per device name."};

// Parses every word after the command name. For example, "nak 3 250" with a maximum of 600000
// gives {3, 250}. A word that does not parse, or a value outside 0..max_value such as "-1", makes
// the whole list nullopt.
std::optional<std::vector<int>> Arguments(const std::vector<std::string>& words, int max_value) {
  std::vector<int> values;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::optional<int> value = ParseDecimal(words[i]);
    if (!value || *value < 0 || *value > max_value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// The devices of the bus with that name, or all when the name is empty.
std::vector<Id> Selected(const VirtualBus& bus, const std::string& device) {
  // Filtering by name means that an unknown name leaves the list empty, which `RunControl` reports
  // as "no device named …".
  std::vector<Id> ids = bus.Devices();
  if (!device.empty()) std::erase_if(ids, [&](Id id) { return bus.Name(id) != device; });
  return ids;
}

}  // namespace

std::vector<ControlCommandHelp> ControlCommandHelps() {
  std::vector<ControlCommandHelp> helps;
  for (const Command& command : Commands()) helps.push_back(command.help);
  helps.push_back(kStateHelp);
  return helps;
}

std::string BusStateText(const VirtualBus& bus, const std::string& device) {
  const std::vector<Id> ids = Selected(bus, device);
  // A selection of exactly one device prints that device's object directly. Any other selection,
  // including an empty one, prints an object keyed by device name. If two devices share a name,
  // the later one in `Devices()` order overwrites the earlier one.
  if (ids.size() == 1) return StateToJson(bus.State(ids[0])).dump(2);
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const Id id : ids) all[bus.Name(id)] = StateToJson(bus.State(id));
  return all.dump(2);
}

ControlResult RunControl(VirtualBus& bus, const std::string& device, const std::vector<std::string>& words) {
  const std::vector<Id> ids = Selected(bus, device);
  // The device is checked before the command, so an unknown device is reported even when the
  // command is also wrong.
  if (ids.empty()) return {false, "no device named " + device};
  if (words.empty()) return {false, "no command"};
  // "state" counts only when it has no arguments. "state 1" goes on to the table lookup, is not
  // found there, and is reported as an unknown command.
  if (words[0] == kStateHelp.name && words.size() == 1) return {true, BusStateText(bus, device)};
  const auto found = std::find_if(Commands().begin(), Commands().end(),
                                  [&](const Command& command) { return command.help.name == words[0]; });
  if (found == Commands().end()) return {false, "unknown command: " + words[0]};
  const Command& command = *found;
  // For example, "dpi-button 4" gives 1, which is below the 2 that command requires and is
  // rejected. "nak 3" and "nak 3 250" both fall within nak's range of 1 to 2.
  const std::size_t given = words.size() - 1;
  const std::optional<std::vector<int>> arguments = Arguments(words, command.max_value);
  if (given < command.arguments || given > command.arguments + command.optional_arguments || !arguments) {
    return {false, "bad arguments for " + words[0]};
  }
  bool applied = false;
  // The call comes before `||`, so every selected device receives the command even after one of
  // them has already accepted it.
  for (const Id id : ids) applied = command.apply(bus, id, *arguments) || applied;
  if (!applied) return {false, words[0] + " does not apply to any device in its present state"};
  return {true, "ok"};
}

}  // namespace korvane::sim
