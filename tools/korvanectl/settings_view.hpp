#pragma once

#include "catalog/catalog_types.hpp"
#include "language/language_catalog.hpp"
#include "store/config_store.hpp"

namespace korvane::cli {

// One model's profile in its settings database, as the commands print it:
// a connected session and the stored settings read without the mouse both
// give one.
struct SettingsView {
  const LanguageCatalog& language;
  const DeviceCatalog& catalog;
  ConfigStore& store;
  int device_type;
  int profile;
};

}  // namespace korvane::cli
