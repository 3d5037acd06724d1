#pragma once

#include <vector>

#include "store/records.hpp"
#include "worker/mouse_image.hpp"

namespace korvane {

class ConfigStore;
class DeviceWorker;

// The buttons' part of the mouse image for a profile: one macro stream
// (command 0x08) for every button the table has play a macro, then the
// button table (command 0x09) built from the model's default functions and
// the profile's stored assignments. A macro whose stream does not fit the
// mouse is never sent, and its button keeps its default entry.
std::vector<ImagePayload> ButtonImage(ConfigStore& store, int profile, const std::vector<KeyAssignment>& defaults);

// Adds that part to the worker, for the current model.
void AddButtonImage(DeviceWorker& worker);

}  // namespace korvane
