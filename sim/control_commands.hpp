#pragma once

#include <string>
#include <vector>

#include "sim/socket_protocol.hpp"
#include "sim/virtual_bus.hpp"

namespace korvane::sim {

// A control command as its help shows it: "dpi-button COUNT INDEX".
struct ControlCommandHelp {
  std::string name;
  std::string arguments;  // empty when it takes none
  std::string help;
};

// Every control command RunControl takes, for the help and the manual page.
std::vector<ControlCommandHelp> ControlCommandHelps();

// Runs one control command (see ControlCommandHelps) on the device named
// `device` ("wired", "receiver"), or on every device it applies to when the
// name is empty. ok is false for an unknown command or device, bad arguments, or when no
// device could do it; text says why, or holds the state JSON for "state".
ControlResult RunControl(VirtualBus& bus, const std::string& device, const std::vector<std::string>& words);

// The state of the named device, or of every device when the name is empty:
// one device gives its state object, several an object with one member per
// device name.
std::string BusStateText(const VirtualBus& bus, const std::string& device = {});

}  // namespace korvane::sim
