// Profile files read into profile 1 of a settings database.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/profile_files.hpp"
#include "fuzz_store.hpp"
#include "store/profile_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvane::ConfigStore& store = korvane::fuzz::FuzzStore();
  // The static runs AddProfile once per process, so profile 1 exists before the first input and
  // every later input imports into the same store.
  static const bool profile = korvane::AddProfile(store, {.profile = 1, .name = "Profile 1"}) == 1;
  (void)profile;
  korvane::ProfileRules rules;
  rules.buttons = {0, 1, 2, 3, 4, 5};
  rules.light_modes.fill(true);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The import's result is ignored: any outcome other than a crash passes.
  korvane::ImportProfileDocument(store, 1, bytes, "fuzz", rules);
  return 0;
}
