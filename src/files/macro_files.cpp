#include "files/macro_files.hpp"

#include <algorithm>
#include <optional>

#include "common/text.hpp"
#include "files/small_file.hpp"
#include "keys/key_usage.hpp"
#include "keys/mouse_buttons.hpp"
#include "macros/macro_events.hpp"
#include "macros/macro_file_limits.hpp"
#include "macros/macro_store.hpp"
#include "store/config_store.hpp"
#include "store/macro_table.hpp"
#include "store/sqlite_transaction.hpp"
#include "xml/xml_markup.hpp"

namespace korvane {

namespace {

void SetOptions(XmlMarkup& xml, const MacroHeader& header, const std::string& name) {
  xml.SetAttrib("macro_name", name);
  xml.SetAttrib("macro_type", header.play_type);
  xml.SetAttrib("play_times", header.play_times);
  xml.SetAttrib("delay_type", header.delay_type);
  xml.SetAttrib("delay_time", header.delay_time);
}

// The events as <item> children of the current element; the cursor ends on
// that element again.
void AddItems(XmlMarkup& xml, const EventList& events) {
  for (const MacroEvent& event : events) {
    xml.AddChildElem("item");
    xml.SetAttrib("desc", event.desc);
    xml.SetAttrib("index", event.record_index);
    xml.SetAttrib("type", event.type);
    xml.SetAttrib("value", event.value);
    xml.SetAttrib("timestamp", event.delay_time);
    xml.OutOfElem();
  }
}

int Number(const XmlMarkup& xml, std::string_view name) { return LeadingNumber(xml.GetAttrib(name)); }

MacroHeader ReadHeader(const XmlMarkup& xml, int device_type) {
  MacroHeader header;
  header.name = RepairedUtf8(xml.GetAttrib("macro_name"));
  const int play_type = Number(xml, "macro_type");
  header.play_type = play_type >= 0 && play_type <= 2 ? play_type : 0;
  header.play_times = ClampPlayCount(Number(xml, "play_times"), device_type);
  const int delay_type = Number(xml, "delay_type");
  header.delay_type = delay_type >= 0 && delay_type <= 2 ? delay_type : 1;
  header.delay_time = std::clamp(Number(xml, "delay_time"), 0, 10000);
  return header;
}

// An event as the page could have made it, or nullopt when it could not.
std::optional<MacroEvent> ReadEvent(const XmlMarkup& xml) {
  MacroEvent event;
  event.desc = RepairedUtf8(xml.GetAttrib("desc"));
  event.record_index = Number(xml, "index");
  event.type = Number(xml, "type");
  event.value = Number(xml, "value");
  event.delay_time = Number(xml, "timestamp");
  switch (event.type) {
    case kEventDelay:
      // A delay held to the range also says so in its text.
      if (!DelayInRange(event.value)) {
        const int index = event.record_index;
        event = DelayEvent(ClampDelay(event.value), event.delay_time);
        event.record_index = index;
      }
      return event;
    case kEventKeyDown:
    case kEventKeyUp:
      if (event.value <= 0 || VirtualKeyToUsage(event.value) == 0) return std::nullopt;
      return event;
    case kEventMouseDown:
    case kEventMouseUp:
      if (MouseButtonName(event.value).empty()) return std::nullopt;
      return event;
    case kEventWheelUp:
    case kEventWheelDown:
      event.value = 0;
      return event;
    default:
      return std::nullopt;
  }
}

// One macro of a file as it would be stored, with what it held in the file.
struct ReadMacro {
  MacroHeader header;
  EventList events;
  std::size_t items = 0;  // <item>s in the file, kept or not
};

// The <item>s of the current element, each kept as the page could have made
// it; every item is counted, kept or not.
void ReadItems(XmlMarkup& xml, ReadMacro& macro) {
  xml.IntoElem();
  while (xml.FindElem("item")) {
    ++macro.items;
    if (macro.items > kInsertLimit) continue;
    if (std::optional<MacroEvent> event = ReadEvent(xml)) macro.events.push_back(std::move(*event));
  }
  xml.OutOfElem();
}

// Layout A: <macroinfo> and, after it, <macroitems>.
std::vector<ReadMacro> ReadLayoutA(XmlMarkup& xml, int device_type) {
  // Without <macroinfo> the macro is still made: an empty name, the
  // smallest values the page allows.
  ReadMacro macro;
  macro.header = {.play_type = 0, .play_times = 1, .delay_type = 0, .delay_time = 0};
  if (xml.FindElem("macroinfo")) macro.header = ReadHeader(xml, device_type);
  if (xml.FindElem("macroitems")) ReadItems(xml, macro);
  return {std::move(macro)};
}

// Layout B: every <macro_item> with its <record_item>. Past the most macros
// a file may hold the rest are only counted.
std::vector<ReadMacro> ReadLayoutB(XmlMarkup& xml, int device_type, std::size_t& count) {
  std::vector<ReadMacro> macros;
  do {
    if (++count > kMaxMacrosPerFile) continue;
    ReadMacro macro;
    macro.header = ReadHeader(xml, device_type);
    xml.IntoElem();
    if (xml.FindElem("record_item")) ReadItems(xml, macro);
    xml.OutOfElem();
    macros.push_back(std::move(macro));
  } while (xml.FindElem("macro_item"));
  return macros;
}

// The first macro of the file that cannot be taken whole, and why.
std::optional<MacroRefusal> FirstRefused(const std::vector<ReadMacro>& macros) {
  for (std::size_t i = 0; i < macros.size(); ++i) {
    const ReadMacro& macro = macros[i];
    const std::string shown = Utf8Prefix(macro.header.name, kMaxMacroNameChars);
    if (!MacroNameFits(macro.header.name)) {
      return MacroRefusal{MacroRefusal::Reason::kNameTooLong, i + 1, shown, Utf8Length(macro.header.name),
                          kMaxMacroNameChars};
    }
    if (macro.items > kInsertLimit) {
      return MacroRefusal{MacroRefusal::Reason::kTooManyEvents, i + 1, shown, macro.items, kInsertLimit};
    }
  }
  return std::nullopt;
}

// Stores one imported macro in one transaction; its id, 0 when the database
// did not take it or is no longer the file at database (another model was
// loaded meanwhile). The lock is held only for this macro, so the other
// thread's operations go on between the macros of a long file.
int StoreImported(ConfigStore& store, const std::string& database, const MacroHeader& header, EventList events) {
  const ConfigStore::Lock lock = store.Hold();
  if (store.Path() != database) return 0;
  SQLiteAutoTransaction transaction(&store.Db());
  const int id = InsertMacroRowFrom(store, header);
  if (id <= 0) return 0;
  for (MacroEvent& event : events) event.macro_id = id;
  InsertEventRows(store, events);
  return id;
}

}  // namespace

namespace {

bool BuildDocumentA(ConfigStore& store, int macro_id, const std::string& shown_name, XmlMarkup& xml) {
  MacroHeader header;
  if (!LoadMacroRow(store, macro_id, header)) return false;
  EventList events;
  LoadEventRows(store, macro_id, events);
  xml.New();
  xml.AddElem("macro");
  xml.AddChildElem("macroinfo");
  SetOptions(xml, header, shown_name);
  xml.AddElem("macroitems");
  AddItems(xml, events);
  return true;
}

void BuildDocumentB(ConfigStore& store, XmlMarkup& xml) {
  std::vector<MacroHeader> headers;
  LoadMacroRows(store, headers);
  xml.New();
  xml.AddElem("macro");
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (i == 0) {
      xml.AddChildElem("macro_item");
    } else {
      xml.AddElem("macro_item");
    }
    SetOptions(xml, headers[i], headers[i].name);
    EventList events;
    LoadEventRows(store, headers[i].macro_id, events);
    if (events.empty()) continue;
    xml.AddChildElem("record_item");
    AddItems(xml, events);
    xml.OutOfElem();
  }
}

}  // namespace

bool MacroDocumentA(ConfigStore& store, int macro_id, const std::string& shown_name, std::string& document) {
  XmlMarkup xml;
  if (!BuildDocumentA(store, macro_id, shown_name, xml)) return false;
  document = xml.ToString();
  return true;
}

std::string MacroDocumentB(ConfigStore& store) {
  XmlMarkup xml;
  BuildDocumentB(store, xml);
  return xml.ToString();
}

bool ExportMacroA(ConfigStore& store, int macro_id, const std::string& shown_name, const std::filesystem::path& file) {
  XmlMarkup xml;
  return BuildDocumentA(store, macro_id, shown_name, xml) && xml.Save(file);
}

bool ExportMacrosB(ConfigStore& store, const std::filesystem::path& file) {
  XmlMarkup xml;
  BuildDocumentB(store, xml);
  return xml.Save(file);
}

std::string MacroRefusal::Text() const {
  const std::string which = "macro " + std::to_string(macro) + " (\"" + name + "\")";
  switch (reason) {
    case Reason::kTooManyMacros:
      return "the file holds " + std::to_string(count) + " macros; a file may hold at most " + std::to_string(limit) +
             "; nothing was imported";
    case Reason::kNameTooLong:
      return which + " has a name of " + std::to_string(count) + " characters; a name may have at most " +
             std::to_string(limit) + "; nothing was imported";
    case Reason::kTooManyEvents:
      return which + " has " + std::to_string(count) + " events; a macro holds at most " + std::to_string(limit) +
             "; nothing was imported";
  }
  return {};
}

MacroImport ImportMacroDocument(ConfigStore& store, const std::string& bytes, int device_type) {
  MacroImport result;
  const std::string database = store.Path();
  XmlMarkup xml;
  if (!xml.LoadFromBuffer(bytes)) {
    result.problem = "not XML: " + xml.Error();
    return result;
  }
  if (!xml.FindElem("macro")) {
    result.problem = "no <macro> root";
    return result;
  }
  xml.IntoElem();
  std::size_t count = 0;  // macros of a layout B file
  const std::vector<ReadMacro> macros =
      xml.FindElem("macro_item") ? ReadLayoutB(xml, device_type, count) : ReadLayoutA(xml, device_type);
  if (count > kMaxMacrosPerFile) {
    result.refused = MacroRefusal{MacroRefusal::Reason::kTooManyMacros, 0, {}, count, kMaxMacrosPerFile};
    return result;
  }
  result.refused = FirstRefused(macros);
  if (result.refused) return result;
  for (const ReadMacro& macro : macros) {
    const int id = StoreImported(store, database, macro.header, macro.events);
    if (id <= 0 && store.Path() != database) {
      result.problem = "another model was loaded during the import; " + std::to_string(result.ids.size()) + " of " +
                       std::to_string(macros.size()) + " macros were imported";
      break;
    }
    if (id > 0) result.ids.push_back(id);
  }
  return result;
}

MacroImport ImportMacroFile(ConfigStore& store, const std::filesystem::path& file, int device_type) {
  std::string problem;
  const std::optional<std::string> bytes = ReadSmallFile(file, problem);
  if (!bytes) return {.ids = {}, .problem = problem, .refused = std::nullopt};
  return ImportMacroDocument(store, *bytes, device_type);
}

}  // namespace korvane
