// Loads every shipped catalog, definition and language file with the
// program's own readers and rejects anything the strict rules flag.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "buttons/button_table.hpp"
#include "catalog/catalog_file.hpp"
#include "catalog/model_definition.hpp"
#include "common/text.hpp"
#include "common/text_ids.hpp"
#include "language/language_file.hpp"

namespace korvane {
namespace {

// Root of the data tree, set at build time through KORVANE_SOURCE_DATA. Every path in these tests
// is built from it.
const std::filesystem::path kData = KORVANE_SOURCE_DATA;

// Builds a failure message: the file path, the load error only when loading failed, then each
// flagged problem on its own indented line, so one expectation shows everything the reader
// objected to.
std::string Describe(const LoadReport& report) {
  std::string text = report.file.string() + (report.loaded ? "" : ": " + report.error);
  for (const std::string& problem : report.problems) text += "\n  " + problem;
  return text;
}

// Collects the number of every declared text id. A repeated number fails the test but is stored
// once, so callers still get a usable set.
std::set<int> UsedTextIds() {
  std::set<int> ids;
  for (const auto& entry : text_id::kAll)
    EXPECT_TRUE(ids.insert(entry.number).second) << entry.name << " repeats a number";
  return ids;
}

// Reads the catalog with empty extra options. It fails the calling test without stopping it unless
// the report is clean, and still returns the catalog so later checks run.
DeviceCatalog ShippedCatalog() {
  LoadReport report;
  DeviceCatalog catalog = ReadCatalogFile(CatalogFilePath(kData), {}, report);
  EXPECT_TRUE(report.Clean()) << Describe(report);
  return catalog;
}

TEST(ShippedFiles, CatalogIsCleanAndCoversTheRequiredModels) {
  const DeviceCatalog catalog = ShippedCatalog();
  // Stops here, because the coverage checks below would prove nothing on a catalog with fewer than
  // three models.
  ASSERT_GE(catalog.models.size(), 3u);
  const StartupConfig config = ReadStartupConfig(CatalogFilePath(kData));
  EXPECT_EQ(config.caption, "Korvane Center");
  // Compared as a vector, so the order of the language ids matters as well as their presence.
  EXPECT_EQ(config.languages, (std::vector<int>{2052, 1033, 1028, 1041, 1042, 1058, 1049}));

  bool wired_and_receiver = false;
  bool shared_receiver = false;
  bool type_above_200 = false;
  for (const CatalogEntry& model : catalog.models) {
    std::set<int> modes;
    for (const CatalogEntry& entry : catalog.interfaces) {
      if (entry.device_type == model.device_type) modes.insert(entry.mode);
    }
    // A model counts as wired-and-receiver when its device type appears among the interfaces with
    // exactly two distinct modes; for example, (5, wired), (5, receiver) and (5, receiver) give a
    // set of size 2.
    wired_and_receiver |= modes.size() == 2;
    type_above_200 |= model.device_type >= 201;
  }
  // Compares every pair of interfaces, each with itself included. A self-pair never matches
  // because the device types must differ, so a match needs two device types on the same receiver
  // vid and pid with different device ids.
  for (const CatalogEntry& a : catalog.interfaces) {
    for (const CatalogEntry& b : catalog.interfaces) {
      shared_receiver |= a.mode == kReceiver && b.mode == kReceiver && a.device_type != b.device_type &&
                         a.vid == b.vid && a.pid == b.pid && a.dev_id != b.dev_id;
    }
  }
  EXPECT_TRUE(wired_and_receiver);
  EXPECT_TRUE(shared_receiver);
  EXPECT_TRUE(type_above_200);
}

// An image the catalog or a definition names, as the skin finds it: the file
// itself or an SVG of the same name.
bool SkinHasImage(const std::filesystem::path& name) {
  // The image is looked up under the default skin. The SVG alternative only swaps the extension,
  // so a name ending in .png also matches the same name ending in .svg.
  const std::filesystem::path file = kData / "skins" / "default" / name;
  return std::filesystem::exists(file) ||
         std::filesystem::exists(std::filesystem::path(file).replace_extension(".svg"));
}

// Each model card and each buttons page shows the model's own drawing.
TEST(ShippedFiles, EveryPictureTheModelsNameIsShippedAndTheirOwn) {
  std::set<std::string> cards;
  std::set<std::string> pictures;
  for (const CatalogEntry& entry : ShippedCatalog().models) {
    EXPECT_TRUE(SkinHasImage(entry.image)) << entry.device_attr << " card picture " << entry.image;
    EXPECT_TRUE(cards.insert(entry.image).second) << entry.device_attr << " shares its card picture";
    DeviceModel model;
    LoadReport report;
    // Stops at the first unreadable definition, since the picture checks need the loaded model.
    ASSERT_TRUE(ReadModelDefinition(ModelFilePath(kData, entry.device_attr), model, report)) << Describe(report);
    EXPECT_TRUE(SkinHasImage(model.picture)) << entry.device_attr << " picture " << model.picture;
    EXPECT_TRUE(pictures.insert(model.picture).second) << entry.device_attr << " shares its picture";
  }
}

TEST(ShippedFiles, EveryModelDefinitionIsCleanAndNamesKnownTexts) {
  const std::set<int> ids = UsedTextIds();
  bool one_without_lighting = false;
  for (const CatalogEntry& entry : ShippedCatalog().models) {
    DeviceModel model;
    LoadReport report;
    ASSERT_TRUE(ReadModelDefinition(ModelFilePath(kData, entry.device_attr), model, report)) << Describe(report);
    EXPECT_TRUE(report.Clean()) << Describe(report);
    for (const ModelButton& button : model.buttons) {
      EXPECT_TRUE(ids.count(button.name_id)) << entry.device_attr << " button name " << button.name_id;
      EXPECT_TRUE(ids.count(button.func_desc_id)) << entry.device_attr << " function " << button.func_desc_id;
      // The button table command carries buttons 0 to 8 only.
      EXPECT_LT(button.key_value, kButtonsSentToTheMouse)
          << entry.device_attr << " button " << button.key_value << " could never reach the mouse";
    }
    // Each of the three defaults must be non-zero.
    EXPECT_TRUE(model.defaults.dpi_count && model.defaults.report_rate && model.defaults.sleep_light)
        << entry.device_attr << " lacks DPI, report-rate or sleep defaults";
    // At least one model must hide the lighting page and also hide either the LOD or the sensor
    // section.
    one_without_lighting |= !model.light_page_shown && (!model.lod_shown || !model.sensor_shown);
  }
  EXPECT_TRUE(one_without_lighting) << "a model without lighting that hides an optional section";
}

TEST(ShippedFiles, EveryLanguageFileIsCleanAndHasEveryText) {
  const std::set<int> ids = UsedTextIds();
  // Guards against an empty or tiny id set, which would let the coverage loop below pass without
  // checking anything.
  ASSERT_GT(ids.size(), 100u);
  bool utf16 = false;
  for (int lcid : ReadStartupConfig(CatalogFilePath(kData)).languages) {
    const auto file = LanguageFilePath(kData, lcid);
    const LanguageFileResult result = LoadLanguageFile(file);
    ASSERT_TRUE(result.loaded) << file;
    // Problems do not stop loading, so each one is reported on its own and every file's issues
    // show in one run.
    for (const std::string& problem : result.problems) ADD_FAILURE() << file << ": " << problem;
    for (int id : ids) {
      const auto it = result.texts.find(id);
      // A text that is present but empty counts as missing.
      EXPECT_TRUE(it != result.texts.end() && !it->second.empty()) << file << " lacks text " << id;
    }
    // Reads the first two raw bytes and looks for FF FE, the UTF-16 little-endian byte order mark.
    // A file shorter than two bytes leaves zeros and does not count.
    std::ifstream in(file, std::ios::binary);
    char bom[2] = {};
    in.read(bom, 2);
    utf16 |= bom[0] == '\xFF' && bom[1] == '\xFE';
  }
  EXPECT_TRUE(utf16) << "at least one language file ships as UTF-16LE";
}

}  // namespace
}  // namespace korvane
