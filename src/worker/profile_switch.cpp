/*
 * Changes the active profile in the settings database and in the shared state together, with the
 * store's lock held. A switch the user asks for also queues the whole profile to be written to the
 * mouse.
 */
#include "worker/profile_switch.hpp"

#include "profiles/profile_manager.hpp"
#include "store/config_store.hpp"
#include "store/profile_table.hpp"
#include "worker/connection_state.hpp"
#include "worker/task_queue.hpp"

namespace korvane {

void MakeProfileCurrent(ConfigStore& store, ConnectionState& state, int profile) {
  const ConfigStore::Lock lock = store.Hold();
  SetActiveProfile(store, profile);
  state.current_profile = profile;
}

void PublishStoredProfile(ConfigStore& store, ConnectionState& state, const ModelSources& sources,
                          std::string_view profile_word) {
  const ConfigStore::Lock lock = store.Hold();
  state.current_profile = EnsureProfiles(store, sources, profile_word);
}

bool SwitchProfile(ConfigStore& store, ConnectionState& state, TaskQueue& queue, int profile) {
  if (profile < 1 || profile > kProfileCount) return false;
  MakeProfileCurrent(store, state, profile);
  // The write is queued only after the state already names the new profile, so the image the
  // worker builds is taken from that profile.
  queue.Push(kTaskWriteProfile);
  return true;
}

}  // namespace korvane
