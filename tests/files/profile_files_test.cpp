/*
 * Checks that a profile written by ProfileDocument can be read back into another profile through
 * ImportProfileDocument or ImportProfileFile. The fixture fills store_ with two profiles and
 * describes the model in rules_; every import goes into profile 2 and is checked against the
 * store. The tests cover a full round trip, documents that lack parts, values outside what the
 * pages allow, a profile with no lighting rows, the per-type button rules and files that cannot be
 * read. Each import's result carries a problem string, empty on success, and a left_out list
 * naming dropped items.
 */
#include "files/profile_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "buttons/button_functions.hpp"
#include "catalog/model_definition.hpp"
#include "common/text.hpp"
#include "performance/lighting_model.hpp"
#include "store/config_table.hpp"
#include "store/key_table.hpp"
#include "store/light_table.hpp"
#include "store/profile_table.hpp"
#include "support/store_fixture.hpp"

namespace korvane {
namespace {

// Two profiles of a model with buttons 0..5, all report rates and every
// lighting mode but mode 5.
class ProfileFilesTest : public test::StoreTest {
 protected:
  // Each AddProfile must return the number it was asked for, and each profile gets lighting rows
  // for the same modes that rules_.light_modes allows. A later test relies on the disabled mode
  // having no row.
  ProfileFilesTest() {
    for (int profile : {1, 2}) {
      EXPECT_EQ(AddProfile(store_, {.profile = profile, .name = "Profile " + std::to_string(profile)}), profile);
      EnsureDefaultLightRows(store_, profile, {true, true, true, true, false, true});
    }
    // Every test starts with these rules; ButtonValuesFollowThePagesRules also sets button_values
    // before its imports.
    rules_.buttons = {0, 1, 2, 3, 4, 5};
    rules_.rate_capability = 7;
    rules_.light_modes = {true, true, true, true, false, true};
  }

  // value starts empty and the lookup's result is not checked, so a test compares whatever the
  // call leaves in it.
  std::string Setting(int profile, ConfigKey key) {
    std::string value;
    GetConfigValue(store_, profile, key, value);
    return value;
  }

  // The list comes back in the store's order; the round trip test relies on its first entry being
  // key_code 3.
  std::vector<KeyAssignment> Keys(int profile) {
    std::vector<KeyAssignment> keys;
    LoadKeyAssignments(store_, profile, keys);
    return keys;
  }

  // Why nothing was read; empty when it was.
  std::string Import(const std::string& document, const std::string& title = "gaming") {
    // Only the problem string is returned and left_out is dropped, so tests that inspect left_out
    // call ImportProfileDocument themselves.
    return ImportProfileDocument(store_, 2, document, title, rules_).problem;
  }

  ProfileRules rules_;
};

// Profile 1 gets two button functions, an edited lighting row with an active mode, and DPI, report
// rate and sleep settings. It is exported and imported into profile 2, which must then match it.
TEST_F(ProfileFilesTest, ARoundTripReproducesTheProfileUnderTheFilesTitle) {
  StoreKeyAssignment(
      store_,
      {.profile = 1, .key_code = 3, .macro_type = 2, .macro_value = 4, .macro_value2 = 1, .macro_desc = "Ctrl + A"});
  StoreKeyAssignment(store_, {.profile = 1, .key_code = 4, .macro_type = 9, .macro_value = 1, .macro_desc = "Off"});
  // Mode 2's row is read from profile 1 and edited, so the document must carry a brightness and a
  // colour slot that differ from the defaults.
  LightSetting light;
  ASSERT_TRUE(LoadLightRow(store_, 1, 2, light));
  light.brightness = 3;
  light.color_value[6] = 0x123456;
  UpdateLightRow(store_, 2, light);
  MarkActiveLight(store_, 1, 2);
  SetConfigInt(store_, 1, ConfigKey::kDpiCount, 4);
  SetConfigInt(store_, 1, ConfigKey::kDpiIndex, 2);
  SetConfigInt(store_, 1, DpiValueKey(3), 12000);
  SetConfigInt(store_, 1, DpiColourKey(3), 0xABCDEF);
  SetConfigInt(store_, 1, ConfigKey::kReportRate, 4);
  SetConfigInt(store_, 1, ConfigKey::kSleepLight, 60);

  const std::string document = ProfileDocument(store_, 1, "Profile 1");
  // rfind with position 0 finds only a match at the start, so this checks that the document opens
  // with the XML declaration followed by CRLF.
  EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(document.find("<item key_code=\"3\" macro_type=\"2\" macro_value=\"4\" macro_value2=\"1\" "
                          "macro_value3=\"0\" macro_desc=\"Ctrl + A\""),
            std::string::npos);
  EXPECT_NE(document.find("<Lightitems lightmode=\"2\">"), std::string::npos);
  EXPECT_NE(document.find("<Mouse_DPI dpi_flag="), std::string::npos);
  EXPECT_NE(document.find("<e_sports_flag value="), std::string::npos);

  // A stale assignment in profile 2 that the document lacks; the later count of two shows that the
  // import removed it and did not merge.
  StoreKeyAssignment(store_, {.profile = 2, .key_code = 5, .macro_type = 9, .macro_value = 1, .macro_desc = "Gone"});
  ASSERT_EQ(Import(document), "");
  std::string name;
  GetProfileName(store_, 2, name);
  EXPECT_EQ(name, "gaming") << "the file's title, not its name attribute";
  const auto keys = Keys(2);
  ASSERT_EQ(keys.size(), 2u) << "the profile's own assignments are replaced";
  EXPECT_EQ(keys[0].macro_desc, "Ctrl + A");
  EXPECT_EQ(LoadActiveLightMode(store_, 2), 2);
  LightSetting copied;
  ASSERT_TRUE(LoadLightRow(store_, 2, 2, copied));
  EXPECT_EQ(copied.brightness, 3);
  EXPECT_EQ(copied.color_value[6], 0x123456);
  // kButtonRespondTime is never set on profile 1, so it checks that an unset value also carries
  // over unchanged.
  for (const ConfigKey key : {ConfigKey::kDpiCount, ConfigKey::kDpiIndex, DpiValueKey(3), DpiColourKey(3),
                              ConfigKey::kReportRate, ConfigKey::kSleepLight, ConfigKey::kButtonRespondTime}) {
    EXPECT_EQ(Setting(2, key), Setting(1, key)) << ConfigKeyName(key);
  }
}

// The document has no report_rate element and names mode 5, which rules_ disallow and profile 2
// has no row for. Only the respond time may change.
TEST_F(ProfileFilesTest, MissingPartsLeaveWhatTheyWouldHaveChanged) {
  SetConfigInt(store_, 2, ConfigKey::kReportRate, 3);
  MarkActiveLight(store_, 2, 1);
  ASSERT_EQ(Import("<profile><profileinfo><Lightitems lightmode='5'><item light_mode='5' brightness='1'/></Lightitems>"
                   "<Mouse><button_respondtime value='12'/></Mouse></profileinfo></profile>"),
            "");
  EXPECT_EQ(Setting(2, ConfigKey::kReportRate), "3") << "no report_rate element";
  EXPECT_EQ(Setting(2, ConfigKey::kButtonRespondTime), "12");
  EXPECT_EQ(LoadActiveLightMode(store_, 2), 1) << "a mode the profile lacks is not marked";
  LightSetting missing;
  EXPECT_FALSE(LoadLightRow(store_, 2, 5, missing)) << "no row is created";
}

// Values the pages could not have made are left out or held to range.
TEST_F(ProfileFilesTest, HostileValuesNeverReachTheStore) {
  SetConfigInt(store_, 2, ConfigKey::kReportRate, 3);
  SetConfigInt(store_, 2, ConfigKey::kDpiCount, 5);
  // Read before the import, because color='-5' on DPI1 must leave this colour as it was.
  const std::string before_colour = Setting(2, DpiColourKey(0));
  // Of the five items only key_code 1 survives, with a macro_desc whose bytes are not valid UTF-8.
  // Among the settings, dpi_count 99 and report_rate 99 keep the earlier 5 and 3, while liftoff,
  // sleep and respond time end up as 1, 30 and 20.
  ASSERT_EQ(Import("<profile><profileinfo name='x'>"
                   "<keyitems><item key_code='4000' macro_type='1' macro_value='1'/>"
                   "<item key_code='0' macro_type='9' macro_value='1'/>"
                   "<item key_code='2' macro_type='77' macro_value='1'/>"
                   "<item key_code='3' macro_type='2' macro_value='99999999'/>"
                   "<item key_code='1' macro_type='9' macro_value='1' macro_desc='\xFF\xFE'/></keyitems>"
                   "<Lightitems lightmode='2'><item light_mode='2' brightness='70' speed='-1' "
                   "color_value1='-5'/></Lightitems>"
                   "<Mouse_DPI dpi_count='99' dpi_index='40'><DPI1 value='9999999' color='-5'/></Mouse_DPI>"
                   "<Mouse><report_rate value='99'/><liftoff_height value='7'/><sleep_light value='13'/>"
                   "<button_respondtime value='500'/></Mouse></profileinfo></profile>"),
            "");
  const auto keys = Keys(2);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key_code, 1);
  EXPECT_TRUE(IsValidUtf8(keys[0].macro_desc));
  LightSetting light;
  ASSERT_TRUE(LoadLightRow(store_, 2, 2, light));
  EXPECT_LE(light.brightness, 4);
  EXPECT_GE(light.speed, 0);
  EXPECT_GE(light.color_value[0], 0);
  EXPECT_EQ(Setting(2, ConfigKey::kDpiCount), "5");
  EXPECT_LT(ConfigInt(store_, 2, ConfigKey::kDpiIndex), 5);
  EXPECT_LE(ConfigInt(store_, 2, DpiValueKey(0)), 32000);
  EXPECT_EQ(Setting(2, DpiColourKey(0)), before_colour);
  EXPECT_EQ(Setting(2, ConfigKey::kReportRate), "3");
  EXPECT_EQ(Setting(2, ConfigKey::kLiftOffHeight), "1");
  EXPECT_EQ(Setting(2, ConfigKey::kSleepLight), "30");
  EXPECT_EQ(Setting(2, ConfigKey::kButtonRespondTime), "20");
}

// A profile whose lighting page was never shown has no lighting rows yet
// (a fresh database): the import makes them and takes the file's lighting.
TEST_F(ProfileFilesTest, LightingReachesAProfileWithoutLightingRows) {
  // Added without EnsureDefaultLightRows, so profile 3 has no lighting rows before the import.
  ASSERT_EQ(AddProfile(store_, {.profile = 3, .name = "Profile 3"}), 3);
  const ProfileImport import = ImportProfileDocument(
      store_, 3,
      "<profile><profileinfo><Lightitems lightmode='2'><item light_mode='2' brightness='3' speed='1' "
      "color_value1='255'/></Lightitems></profileinfo></profile>",
      "backup", rules_);
  ASSERT_EQ(import.problem, "");
  // An empty left_out shows that the lighting item was applied and not dropped for lack of a row.
  EXPECT_TRUE(import.left_out.empty());
  EXPECT_EQ(LoadActiveLightMode(store_, 3), 2);
  LightSetting light;
  ASSERT_TRUE(LoadLightRow(store_, 3, 2, light));
  EXPECT_EQ(light.brightness, 3);
  EXPECT_EQ(light.color_value[0], 255);
}

// Each button value is held to what the buttons page could have stored for
// its function type; a value with no counterpart keeps the button's stored
// function and is named.
TEST_F(ProfileFilesTest, ButtonValuesFollowThePagesRules) {
  // Switches on the per-type value rules that the other tests leave off.
  rules_.button_values = HeldToPageRules;
  StoreKeyAssignment(store_, {.profile = 2, .key_code = 3, .macro_type = 9, .macro_value = 1, .macro_desc = "Off"});
  // A nullopt in stored means the item is rejected and button 3 keeps its "Off" function.
  struct Case {
    const char* item;
    std::optional<KeyAssignment> stored;  // button 3 afterwards
  };
  // Type 7 holds each value to 255, so 300 becomes 255 and 999 becomes 255, while a macro_value of
  // 1 is stored as 5. For type 2, 91 is kept (0x5B is the same number), and 4096 and 0 are
  // rejected. Type 9 stores 1 whatever value the file gives.
  const Case cases[] = {
      {"macro_type='7' macro_value='300' macro_value2='7'",
       KeyAssignment{.macro_type = 7, .macro_value = 255, .macro_value2 = 7}},
      {"macro_type='7' macro_value='1' macro_value2='999'",
       KeyAssignment{.macro_type = 7, .macro_value = 5, .macro_value2 = 255}},
      {"macro_type='2' macro_value='91' macro_value2='0'", KeyAssignment{.macro_type = 2, .macro_value = 0x5B}},
      {"macro_type='2' macro_value='4096' macro_value2='0'", std::nullopt},
      {"macro_type='2' macro_value='0' macro_value2='0'", std::nullopt},
      {"macro_type='1' macro_value='99'", std::nullopt},
      {"macro_type='5' macro_value='2'", KeyAssignment{.macro_type = 5, .macro_value = 2}},
      {"macro_type='9' macro_value='7'", KeyAssignment{.macro_type = 9, .macro_value = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const ProfileImport import =
        ImportProfileDocument(store_, 2,
                              std::string("<profile><profileinfo><keyitems><item key_code='3' ") + c.item +
                                  "/></keyitems></profileinfo></profile>",
                              "gaming", rules_);
    const auto keys = Keys(2);
    ASSERT_EQ(keys.size(), 1u);
    if (c.stored) {
      EXPECT_TRUE(import.left_out.empty());
      EXPECT_EQ(keys[0].macro_type, c.stored->macro_type);
      EXPECT_EQ(keys[0].macro_value, c.stored->macro_value);
      EXPECT_EQ(keys[0].macro_value2, c.stored->macro_value2);
    } else {
      ASSERT_EQ(import.left_out.size(), 1u);
      // A rejected item is named in left_out by an entry that begins with "key_code 3 (".
      EXPECT_EQ(import.left_out[0].rfind("key_code 3 (", 0), 0u) << import.left_out[0];
      EXPECT_EQ(keys[0].macro_desc, "Off") << "the stored function stays";
    }
    // Restores button 3 so that each case starts from the same stored function.
    StoreKeyAssignment(store_, {.profile = 2, .key_code = 3, .macro_type = 9, .macro_value = 1, .macro_desc = "Off"});
  }
}

// Three bad files and a folder are each imported into profile 2. The problem text must begin with
// the expected prefix, and the profile name must stay unchanged, which shows that nothing was
// applied.
TEST_F(ProfileFilesTest, UnreadableFilesChangeNothing) {
  const auto folder = dir_.path() / "files";
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    const char* content;
    const char* problem;
  } cases[] = {
      {"empty.xml", "", "not XML: "},
      {"truncated.xml", "<profile><profileinfo", "not XML: "},
      {"macro.xml", "<macro><macroinfo/></macro>", "no <profile> root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the import reads it.
    std::ofstream(folder / c.name) << c.content;
    EXPECT_EQ(ImportProfileFile(store_, 2, folder / c.name, rules_).problem.rfind(c.problem, 0), 0u);
  }
  // A path that names a directory is refused before any parsing.
  EXPECT_EQ(ImportProfileFile(store_, 2, folder, rules_).problem, "not a regular file");
  std::string name;
  GetProfileName(store_, 2, name);
  EXPECT_EQ(name, "Profile 2");
}

}  // namespace
}  // namespace korvane
