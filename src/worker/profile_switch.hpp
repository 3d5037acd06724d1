#pragma once

#include <string_view>

namespace korvane {

class ConfigStore;
class ConnectionState;
class TaskQueue;
struct ModelSources;

// The active profile lives in the settings database and is mirrored in the
// shared state. Both are only ever changed together, under the store's
// lock, so a model load on the worker and a profile the user picks on the
// UI thread cannot interleave: whichever comes second sees the first one's
// result, and the user's latest choice is never overwritten by an older read.

// Makes a profile the active one in the database (every profile's status 0,
// the given one's 1) and in the shared state.
void MakeProfileCurrent(ConfigStore& store, ConnectionState& state, int profile);

// After the current model's database was (re)opened: completes its profiles
// and publishes its active profile to the shared state.
void PublishStoredProfile(ConfigStore& store, ConnectionState& state, const ModelSources& sources,
                          std::string_view profile_word);

// Makes a profile the current one and queues the whole profile to be written
// to the mouse (task 5). The caller refreshes the displayed name. False, and
// nothing changes, for a profile outside 1..4.
bool SwitchProfile(ConfigStore& store, ConnectionState& state, TaskQueue& queue, int profile);

}  // namespace korvane
