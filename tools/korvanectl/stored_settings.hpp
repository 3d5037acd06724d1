#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/app_context.hpp"
#include "catalog/catalog_types.hpp"
#include "catalog/model_definition.hpp"
#include "exit_codes.hpp"
#include "settings_view.hpp"
#include "store/config_store.hpp"

namespace korvane::cli {

struct CliOptions;

// The current model's settings as the database holds them, opened without
// the mouse: the commands that only read (show, the lists, the exports) run
// while the desktop application or another command has the mouse, and never
// wait for it. The database is shared safely with those writers.
class StoredSettings final {
 public:
  // The stored model's database and definition, its active profile. Only
  // when no model was ever chosen does it connect once, as the other
  // commands do, to learn the model from the mouse that is connected.
  // nullptr with failure set when the catalog, the database or (on that
  // first use) the mouse cannot be had.
  static std::unique_ptr<StoredSettings> Open(const CliOptions& options, std::optional<Failure>& failure);

  SettingsView View() { return {context_->Language(), catalog_, store_, device_type_, profile_}; }
  AppContext& Context() { return *context_; }
  ConfigStore& Store() { return store_; }
  const DeviceModel& Model() const { return model_; }
  int Profile() const { return profile_; }

 private:
  StoredSettings() = default;

  std::unique_ptr<AppContext> context_;
  DeviceCatalog catalog_;
  ConfigStore store_;
  DeviceModel model_;
  int device_type_ = 0;
  int profile_ = 1;
};

// Opens the stored settings and runs read on them; a failure to open them or
// the reason read gives is printed as one line. Returns the exit code.
ExitCode ReadStoredSettings(const CliOptions& options,
                            const std::function<std::optional<Failure>(StoredSettings&)>& read);

}  // namespace korvane::cli
