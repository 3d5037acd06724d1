#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

class ConfigStore;

// Macro files. Layout A holds one macro under its shown name:
//   <macro><macroinfo macro_name macro_type play_times delay_type delay_time/>
//          <macroitems><item desc index type value timestamp/>...</macroitems></macro>
// layout B every macro under its stored name:
//   <macro><macro_item macro_name ...><record_item><item .../>...</record_item></macro_item>...</macro>
// Numbers are decimal; every value is an attribute.

// The documents (declaration and CR LF first). False when the macro does
// not exist.
bool MacroDocumentA(ConfigStore& store, int macro_id, const std::string& shown_name, std::string& document);
std::string MacroDocumentB(ConfigStore& store);

// Writes a document through a temporary file renamed over the target;
// false when it could not be written (nothing is left half-written).
bool ExportMacroA(ConfigStore& store, int macro_id, const std::string& shown_name, const std::filesystem::path& file);
bool ExportMacrosB(ConfigStore& store, const std::filesystem::path& file);

// Why a file that could be read was refused: the first macro that cannot be
// taken whole, or too many macros.
struct MacroRefusal {
  enum class Reason {
    kTooManyMacros,  // count: the file's macros; limit: kMaxMacrosPerFile
    kNameTooLong,    // count: the name's characters; limit: kMaxMacroNameChars
    kTooManyEvents,  // count: the macro's events in the file; limit: kInsertLimit
  };
  Reason reason = Reason::kTooManyMacros;
  std::size_t macro = 0;  // the macro's place in the file, from 1 (0 for kTooManyMacros)
  std::string name;       // its name, cut to kMaxMacroNameChars
  std::size_t count = 0;
  std::size_t limit = 0;

  // One line in English, for the command line: which macro and why.
  std::string Text() const;
};

// What an import made: the new macros' ids in file order; why nothing could
// be read, or why the import stopped part-way (problem: another model was
// loaded meanwhile, ids hold what was stored); or why a file that was read
// was refused. Nothing is stored of an unreadable or refused file.
struct MacroImport {
  std::vector<int> ids;
  std::string problem;
  std::optional<MacroRefusal> refused;
};

// Imports a macro file of either layout (told apart by its elements) as new
// macros; existing macros are never changed. Missing elements and
// attributes read as empty (numbers 0). Every value is brought into what the
// macro page could have made for a model numbered device_type: options
// clamped, delays 1..31000 ms, texts repaired to UTF-8, events of unknown
// type or with a key or button the page cannot make left out. The whole
// file is refused, before anything is stored, when it holds more than 1,000
// macros or a macro with a name over 64 characters or more than 200 events
// (macro_file_limits.hpp, kInsertLimit). Each macro is stored in one
// transaction of its own, into the database that was open when the import
// began. Safe to run off the UI thread: the database is used only under
// the store's lock.
MacroImport ImportMacroDocument(ConfigStore& store, const std::string& bytes, int device_type);
MacroImport ImportMacroFile(ConfigStore& store, const std::filesystem::path& file, int device_type);

}  // namespace korvane
