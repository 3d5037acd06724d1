/*
 * Builds the buttons' part of the mouse image for a profile and registers that builder with the
 * worker. ButtonImage loads the profile's assignments and builds the table, looking macros up
 * through a per-build cache that drops those too long for the mouse. For each button whose entry
 * ends up playing a macro, it records that macro's id. It emits those macros' streams first and
 * the table packet last.
 */
#include "buttons/button_image.hpp"

#include <iostream>
#include <map>
#include <optional>

#include "buttons/button_functions.hpp"
#include "buttons/button_table.hpp"
#include "macros/macro_encoding.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "worker/device_worker.hpp"

namespace korvane {

namespace {

// The header feeds the table entry's play bits; the events feed the macro stream.
struct StoredMacro {
  MacroHeader header;
  std::vector<MacroEvent> events;
};

void LogTooLong(int macro_id) {
  std::cerr << "korvane: macro " << macro_id << " has more than " << kMaxMacroRecords
            << " device events and is not sent to the mouse\n";
}

// The profile's macros, each looked up once; those that do not fit the
// mouse count as missing.
class MacroLookup final {
 public:
  explicit MacroLookup(ConfigStore& store) : store_(store) {}

  // Misses are cached as nullopt too, so a missing or too-long macro is loaded and logged once per
  // build.
  const StoredMacro* Find(int macro_id) {
    auto it = macros_.find(macro_id);
    if (it == macros_.end()) it = macros_.emplace(macro_id, Load(macro_id)).first;
    // Points into the map's node, which std::map does not move on later inserts, so earlier
    // pointers stay valid while the lookup lives.
    return it->second ? &*it->second : nullptr;
  }

 private:
  std::optional<StoredMacro> Load(int macro_id) {
    StoredMacro macro;
    if (!LoadMacroRow(store_, macro_id, macro.header)) return std::nullopt;
    LoadEventRows(store_, macro_id, macro.events);
    if (!MacroFitsTheMouse(EncodeMacroEvents(macro.events).size() / kMacroRecordSize)) {
      LogTooLong(macro_id);
      return std::nullopt;
    }
    return macro;
  }

  ConfigStore& store_;
  std::map<int, std::optional<StoredMacro>> macros_;
};

// The group byte that MacroEntry writes for a button that plays a macro.
constexpr std::uint8_t kMacroGroup = 0x90;

}  // namespace

std::vector<ImagePayload> ButtonImage(ConfigStore& store, int profile, const std::vector<KeyAssignment>& defaults) {
  std::vector<KeyAssignment> assignments;
  LoadKeyAssignments(store, profile, assignments);
  MacroLookup macros(store);
  // Null for a missing or too-long macro makes EncodeAssignment leave that button's entry as it
  // was.
  const ButtonTable table = BuildButtonTable(defaults, assignments, [&](int macro_id) -> const MacroHeader* {
    const StoredMacro* macro = macros.Find(macro_id);
    return macro ? &macro->header : nullptr;
  });
  // The macro each button of the table plays: its last macro assignment.
  std::map<int, int> played;
  // Only rows whose table entry really became a macro play are kept, so a skipped macro sends no
  // stream. A later row for the same button overwrites an earlier one.
  for (const KeyAssignment& a : assignments) {
    if (a.macro_type == kFunctionMacro && a.key_code >= 0 && a.key_code < kButtonsSentToTheMouse &&
        table[3 * a.key_code] == kMacroGroup && macros.Find(a.macro_value))
      played[a.key_code] = a.macro_value;
  }
  std::vector<ImagePayload> image;
  // The map yields buttons in ascending order, and this Find always hits the cache with a macro
  // checked above.
  for (const auto& [button, macro_id] : played) {
    image.push_back(MacroStreamPayload(button, MacroStream(button, macros.Find(macro_id)->events)));
  }
  image.push_back(PacketPayload(BuildButtonTableCommand(table), report::kShortPacketSize));
  return image;
}

void AddButtonImage(DeviceWorker& worker) {
  const WorkerContext& context = worker.Context();
  // The lambda keeps a reference to the worker's context, which must outlive the part. The model
  // is read at each build, so the current model's defaults are used.
  worker.AddImagePart(ImagePart::kButtons, [&context](int profile) {
    return ButtonImage(context.store, profile, context.model.Get().default_keys);
  });
}

}  // namespace korvane
