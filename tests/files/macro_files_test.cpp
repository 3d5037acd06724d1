/*
 * Exercises macro import and export against a test store. Macros are written with the store's row
 * functions, exported in either of two XML layouts, and read back through ImportMacroDocument or
 * ImportMacroFile. One layout holds a single macro under macroinfo and macroitems; the other holds
 * every stored macro as macro_item elements with record_item children. Each import appends new
 * macros and must keep every stored value within range. A file that passes a count or length bound
 * is refused whole before anything is stored.
 */
#include "files/macro_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "macros/macro_events.hpp"
#include "store/macro_table.hpp"
#include "support/store_fixture.hpp"

namespace korvane {
namespace {

// The key code behind every key event stored here; the hostile-file checks require any surviving
// key event to carry it.
constexpr int kKeyA = 0x41;
constexpr int kThreeDigitModel = 201;

class MacroFilesTest : public test::StoreTest {
 protected:
  // Inserts the macro row first so its id exists, then gives each event that id and its list
  // position as record_index.
  int AddMacro(const std::string& name, const EventList& events) {
    const int id = InsertMacroRow(store_, name);
    EventList rows = events;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].macro_id = id;
      rows[i].record_index = static_cast<int>(i);
    }
    InsertEventRows(store_, rows);
    return id;
  }

  std::vector<MacroHeader> Macros() {
    std::vector<MacroHeader> macros;
    LoadMacroRows(store_, macros);
    return macros;
  }

  EventList Events(int macro_id) {
    EventList events;
    LoadEventRows(store_, macro_id, events);
    return events;
  }

  MacroImport Import(const std::string& document) { return ImportMacroDocument(store_, document, kThreeDigitModel); }

  // A key press of A, a 25 ms delay and the release. The trailing 7 and 8 come back as the
  // key-up's delay_time and the delay item's timestamp.
  static EventList Stroke() {
    return {KeyEvent(true, kKeyA, "A", 7), DelayEvent(25, 8), KeyEvent(false, kKeyA, "A", 7)};
  }
};

TEST_F(MacroFilesTest, LayoutAWritesTheShownNameAndImportsAsANewMacroEachTime) {
  const int id = AddMacro("Custom 2", Stroke());
  std::string document;
  // The document carries the name passed here, not the stored 'Custom 2'.
  ASSERT_TRUE(MacroDocumentA(store_, id, "Пользоват 2", document));
  // rfind at position 0 checks that the document begins with the XML declaration followed by CRLF.
  EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(document.find("<macroinfo macro_name=\"Пользоват 2\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
                          "delay_time=\"0\""),
            std::string::npos);
  EXPECT_NE(document.find("<item desc=\"25 ms\" index=\"1\" type=\"1\" value=\"25\" timestamp=\"8\""),
            std::string::npos);

  // Importing the same document twice makes two more macros, one id each, so the store then holds
  // three.
  for (int round = 0; round < 2; ++round) ASSERT_EQ(Import(document).ids.size(), 1u);
  const auto macros = Macros();
  ASSERT_EQ(macros.size(), 3u);
  EXPECT_EQ(macros[1].name, "Пользоват 2");
  EXPECT_EQ(macros[2].name, macros[1].name) << "names are not made unique";
  const EventList copied = Events(macros[2].macro_id);
  ASSERT_EQ(copied.size(), 3u);
  // A copied key-up is described as an up arrow, two spaces and the key name.
  EXPECT_EQ(copied[2].desc, "↑  A");
  EXPECT_EQ(copied[2].delay_time, 7);

  // A macro without events still exports, with a self-closed macroitems element.
  const int empty = AddMacro("Empty", {});
  ASSERT_TRUE(MacroDocumentA(store_, empty, "Empty", document));
  EXPECT_NE(document.find("<macroitems />"), std::string::npos) << document;
}

TEST_F(MacroFilesTest, LayoutBRoundTripsEveryMacroWithTheStoredNames) {
  AddMacro("Custom 1", Stroke());
  AddMacro("Quiet", {});
  AddMacro("Burst ✓", {MouseEvent(true, kLeftButtonBits, 3), MouseEvent(false, kLeftButtonBits, 3)});
  const std::string document = MacroDocumentB(store_);
  // The first match of the whole self-closed Quiet element must be where Quiet's element starts,
  // which means an event-less macro gets no record_item child.
  EXPECT_EQ(document.find("<macro_item macro_name=\"Quiet\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
                          "delay_time=\"0\" />"),
            document.find("<macro_item macro_name=\"Quiet\""))
      << "a macro without events has no record_item";

  const MacroImport imported = Import(document);
  ASSERT_EQ(imported.ids.size(), 3u);
  const auto macros = Macros();
  // The three imported macros follow the three originals in the same order, so macro i's copy sits
  // at i + 3.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(macros[static_cast<std::size_t>(i + 3)].name, macros[static_cast<std::size_t>(i)].name);
    const EventList original = Events(macros[static_cast<std::size_t>(i)].macro_id);
    const EventList copied = Events(imported.ids[static_cast<std::size_t>(i)]);
    ASSERT_EQ(copied.size(), original.size());
    for (std::size_t e = 0; e < copied.size(); ++e) {
      EXPECT_EQ(copied[e].desc, original[e].desc);
      EXPECT_EQ(copied[e].value, original[e].value);
    }
  }
}

TEST_F(MacroFilesTest, MissingElementsAndAttributesReadAsEmpty) {
  struct Case {
    const char* name;
    const char* document;
    std::vector<std::pair<std::string, std::size_t>> made;  // (name, events) per macro
  };
  // A missing macroinfo or macro_name gives an empty name, and a missing or empty item list gives
  // no events, with no problem reported.
  const std::vector<Case> cases{
      {"no macroinfo: an empty name", "<macro><macroitems><item type='1' value='5'/></macroitems></macro>", {{"", 1}}},
      {"no macro_name", "<macro><macroinfo macro_type='1'/><macroitems/></macro>", {{"", 0}}},
      {"no macroitems", "<macro><macroinfo macro_name='Solo'/></macro>", {{"Solo", 0}}},
      {"three macro_items, one empty",
       "<macro><macro_item macro_name='a'><record_item><item type='1' value='3'/></record_item></macro_item>"
       "<macro_item macro_name='b'/><macro_item macro_name='c'><record_item/></macro_item></macro>",
       {{"a", 1}, {"b", 0}, {"c", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MacroHeader& macro : Macros()) DeleteMacroRow(store_, macro.macro_id);
    const MacroImport imported = Import(c.document);
    EXPECT_TRUE(imported.problem.empty());
    const auto macros = Macros();
    ASSERT_EQ(macros.size(), c.made.size());
    for (std::size_t i = 0; i < macros.size(); ++i) {
      EXPECT_EQ(macros[i].name, c.made[i].first);
      EXPECT_EQ(Events(macros[i].macro_id).size(), c.made[i].second);
    }
  }
}

// Files from strangers: nothing crashes, nothing out of range is stored,
// and a file that cannot be read says why and stores nothing.
TEST_F(MacroFilesTest, HostileFilesStoreOnlyWhatThePageCouldHaveMade) {
  // Five thousand nested macro elements; the import must report a problem and store nothing rather
  // than follow the depth.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<macro>";
  const struct {
    const char* name;
    std::string document;
    bool readable;
    std::size_t macros;
  } cases[] = {
      {"empty", "", false, 0},
      {"truncated", "<macro><macroinfo macro_name='x'", false, 0},
      {"wrong root", "<profile><macroinfo/></profile>", false, 0},
      {"deeply nested", deep, false, 0},
      {"entities are not expanded",
       "<!DOCTYPE macro [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;'>]>"
       "<macro><macroinfo macro_name='&b;'/></macro>",
       true, 1},
      {"out-of-range numbers",
       "<macro><macroinfo macro_name='n' macro_type='9' play_times='-4' delay_type='7' delay_time='99999999999'/>"
       "<macroitems><item type='1' value='-50'/><item type='1' value='999999'/><item type='2' value='4000'/>"
       "<item type='4' value='3'/><item type='9' value='1'/><item type='3' value='65x'/></macroitems></macro>",
       true, 1},
      {"invalid UTF-8", "<macro><macroinfo macro_name='\xC3\x28\xFF'/></macro>", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MacroHeader& macro : Macros()) DeleteMacroRow(store_, macro.macro_id);
    const MacroImport imported = Import(c.document);
    EXPECT_EQ(imported.problem.empty(), c.readable) << imported.problem;
    // No case here passes a size bound, so refused stays empty even for an unreadable file.
    EXPECT_FALSE(imported.refused);
    ASSERT_EQ(Macros().size(), c.macros);
    for (const MacroHeader& macro : Macros()) {
      EXPECT_TRUE(macro.play_type >= 0 && macro.play_type <= 2);
      EXPECT_TRUE(macro.play_times >= 1 && macro.play_times <= 255);
      EXPECT_TRUE(macro.delay_type >= 0 && macro.delay_type <= 2);
      EXPECT_TRUE(macro.delay_time >= 0 && macro.delay_time <= 10000);
      EXPECT_TRUE(IsValidUtf8(macro.name));
      for (const MacroEvent& event : Events(macro.macro_id)) {
        if (event.type == kEventDelay) {
          EXPECT_TRUE(DelayInRange(event.value)) << event.value;
          EXPECT_EQ(event.desc, std::to_string(event.value) + " ms") << "a held delay says what it waits";
        }
        if (event.type == kEventKeyDown || event.type == kEventKeyUp) {
          EXPECT_EQ(event.value, kKeyA);
        }
        EXPECT_NE(event.type, kEventMouseDown) << "bits 3 are no button";
        EXPECT_LE(event.type, kEventWheelDown);
      }
    }
  }
  // Runs after every case: no event row may point at a macro that is gone, and SQLite's integrity
  // check must pass.
  EXPECT_EQ(QueryInt("SELECT count(*) FROM t_macrorecord WHERE macro_id NOT IN (SELECT macro_id FROM t_macro_data)"), 0)
      << "nothing of a refused macro is left";
  std::string integrity;
  ReadOneRow(store_, "PRAGMA integrity_check", {}, [&](const SQLiteStatement& row) { integrity = row.ColumnText(0); });
  EXPECT_EQ(integrity, "ok");
}

// A file over a bound is refused whole before anything is stored, naming
// the first macro that cannot be taken and why; at the bound it is taken.
TEST_F(MacroFilesTest, AFileOverABoundIsRefusedWholeNamingTheMacroAndWhy) {
  // Builds count identical items, to land exactly on or just past the 200-event bound.
  const auto items = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<item type='1' value='10'/>";
    return text;
  };
  // Builds count macros in the second layout: count - 1 empty ones named m1 onward, then last, so
  // the refused macro's number is count.
  const auto layout_b = [](int count, const std::string& last) {
    std::string text = "<macro>";
    for (int i = 1; i < count; ++i) text += "<macro_item macro_name='m" + std::to_string(i) + "'/>";
    return text + last + "</macro>";
  };
  std::string name_64;
  for (int i = 0; i < 64; ++i) name_64 += "\xC3\xA9";  // é: 64 characters, 128 bytes
  // The refusal counts this whole name as 1u << 20 characters but carries only its first 64.
  const std::string one_mib_name(1u << 20, 'n');
  using Reason = MacroRefusal::Reason;
  const struct {
    const char* name;
    std::string document;
    std::size_t stored;  // macros stored when taken
    std::optional<MacroRefusal> refused;
    std::string text;  // the refusal's line, when the case checks it
  } cases[] = {
      {"1,000 macros", layout_b(1000, "<macro_item macro_name='last'/>"), 1000, std::nullopt, ""},
      {"1,001 macros", layout_b(1001, "<macro_item macro_name='last'/>"), 0,
       MacroRefusal{Reason::kTooManyMacros, 0, "", 1001, 1000},
       "the file holds 1001 macros; a file may hold at most 1000; nothing was imported"},
      {"a name of 64 characters", "<macro><macroinfo macro_name='" + name_64 + "'/></macro>", 1, std::nullopt, ""},
      {"a name of 65 characters in the second macro", layout_b(2, "<macro_item macro_name='" + name_64 + "x'/>"), 0,
       MacroRefusal{Reason::kNameTooLong, 2, name_64, 65, 64},
       "macro 2 (\"" + name_64 + "\") has a name of 65 characters; a name may have at most 64; nothing was imported"},
      {"a name of 1 MiB", "<macro><macroinfo macro_name='" + one_mib_name + "'/></macro>", 0,
       MacroRefusal{Reason::kNameTooLong, 1, std::string(64, 'n'), 1u << 20, 64}, ""},
      {"200 events", "<macro><macroinfo macro_name='full'/><macroitems>" + items(200) + "</macroitems></macro>", 1,
       std::nullopt, ""},
      {"201 events in the third macro",
       layout_b(3, "<macro_item macro_name='Burst'><record_item>" + items(201) + "</record_item></macro_item>"), 0,
       MacroRefusal{Reason::kTooManyEvents, 3, "Burst", 201, 200},
       "macro 3 (\"Burst\") has 201 events; a macro holds at most 200; nothing was imported"},
  };
  // Each case starts from an empty store. A refused file must store nothing and leave problem
  // empty, reporting only the refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MacroHeader& macro : Macros()) DeleteMacroRow(store_, macro.macro_id);
    const MacroImport imported = Import(c.document);
    EXPECT_EQ(imported.problem, "");
    EXPECT_EQ(Macros().size(), c.stored);
    EXPECT_EQ(imported.ids.size(), c.stored);
    ASSERT_EQ(imported.refused.has_value(), c.refused.has_value());
    if (!c.refused) continue;
    EXPECT_EQ(imported.refused->reason, c.refused->reason);
    EXPECT_EQ(imported.refused->macro, c.refused->macro);
    EXPECT_EQ(imported.refused->name, c.refused->name);
    EXPECT_EQ(imported.refused->count, c.refused->count);
    EXPECT_EQ(imported.refused->limit, c.refused->limit);
    if (!c.text.empty()) {
      EXPECT_EQ(imported.refused->Text(), c.text);
    }
  }
}

TEST_F(MacroFilesTest, FilesThatAreNoSmallRegularFilesAreRefusedAndExportsNeverLeaveHalfFiles) {
  // The directory itself gives 'not a regular file'; a path that does not exist gives 'no such
  // file'.
  EXPECT_EQ(ImportMacroFile(store_, dir_.path(), kThreeDigitModel).problem, "not a regular file");
  EXPECT_EQ(ImportMacroFile(store_, dir_.path() / "missing.xml", kThreeDigitModel).problem, "no such file");
  const auto big = dir_.path() / "big.xml";
  // One byte is written, then the file is grown to one byte past 16 MiB, so the size check alone
  // refuses it.
  std::ofstream(big).put('<');
  std::filesystem::resize_file(big, (16u << 20) + 1);
  EXPECT_EQ(ImportMacroFile(store_, big, kThreeDigitModel).problem, "larger than 16 MiB");

  const int id = AddMacro("Keep", Stroke());
  const auto file = dir_.path() / "keep.xml";
  ASSERT_TRUE(ExportMacroA(store_, id, "Keep", file));
  EXPECT_EQ(ImportMacroFile(store_, file, kThreeDigitModel).ids.size(), 1u);
  // Exporting into a folder that does not exist fails and must not create that folder.
  EXPECT_FALSE(ExportMacrosB(store_, dir_.path() / "no-folder" / "all.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "no-folder"));
}

}  // namespace
}  // namespace korvane
