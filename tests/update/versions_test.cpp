#include "update/versions.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/http_server.hpp"
#include "update/software_update.hpp"

namespace korvane {
namespace {

constexpr auto kSoftware = VersionForm::kSoftware;
constexpr auto kFirmware = VersionForm::kFirmware;

TEST(Versions, BothTextsAreBroughtToOneFormAndComparedPartByPart) {
  struct Case {
    const char* installed;
    const char* offered;
    VersionForm form;
    std::optional<int> expected;  // nullopt: cannot be compared, never offered
  };
  for (const Case& c : {
           Case{"1.0.1", "1.0.2", kSoftware, 1},
           Case{"1.0.10", "1.0.9", kSoftware, -1},  // parts compare as numbers
           Case{"1.0.1", "1.0.1", kSoftware, 0},
           Case{"1.0.1", "1.1", kSoftware, 1},     // a missing part counts as 0
           Case{"1.1", "1.0.9", kSoftware, -1},    // so a shorter text is not newer for being shorter
           Case{"1.0", "1.0.0", kSoftware, 0},     // nor a longer one
           Case{"1.0.1", "v1.0.2", kSoftware, 1},  // the "v" a server may write is no part of the number
           Case{"1.0.1", "V1.0.1", kSoftware, 0},
           Case{"1.0.2", "1.0.2-rc1", kSoftware, 0},  // a part counts by its leading digits
           Case{"1.0.1", "1..2", kSoftware, std::nullopt},
           Case{"1.0.1", "beta", kSoftware, std::nullopt},
           Case{"1.0.1", "", kSoftware, std::nullopt},
           // A mouse's release number and the firmware server's dotted text
           // are the same kind of number.
           Case{"103", "104", kFirmware, 1},
           Case{"103", "99", kFirmware, -1},  // 0.99
           Case{"103", "1.04", kFirmware, 1},
           Case{"103", "1.03", kFirmware, 0},
           Case{"104", "1.03", kFirmware, -1},
           Case{"101", "0.0.0.1", kFirmware, -1},  // once offered over anything with another part count
           Case{"105", "v1.06", kFirmware, 1},
           Case{"105", "1.10", kFirmware, 1},
           Case{"1203", "12.04", kFirmware, 1},
           Case{"5", "0.05", kFirmware, 0},
           Case{"10A", "1.0B", kFirmware, std::nullopt},  // hexadecimal letters in a release number
           Case{"105", "1.0.6/../x", kFirmware, std::nullopt},
           Case{"105", "1234567890123456", kFirmware, std::nullopt},  // 16 characters
           Case{"105", "1.06 beta", kFirmware, std::nullopt},
       }) {
    SCOPED_TRACE(std::string(c.installed) + " / " + c.offered);
    EXPECT_EQ(CompareVersions(c.installed, c.offered, c.form), c.expected);
    EXPECT_EQ(IsNewerVersion(c.installed, c.offered, c.form), c.expected == 1);
  }
}

TEST(Versions, OneSpellingEverywhere) {
  struct Case {
    const char* text;
    VersionForm form;
    const char* shown;
  };
  for (const Case& c :
       {Case{"106", kFirmware, "v1.06"}, Case{"1.06", kFirmware, "v1.06"}, Case{"V1.06", kFirmware, "v1.06"},
        Case{"1203", kFirmware, "v12.03"}, Case{"5", kFirmware, "v0.05"}, Case{"1.0.2", kSoftware, "v1.0.2"},
        Case{"106", kSoftware, "v106"}}) {
    EXPECT_EQ(ShownVersion(c.text, c.form), c.shown) << c.text;
  }
}

TEST(Versions, AVersionFileIsTakenOnlyWhenItHoldsAVersionText) {
  test::LoopbackHttpServer server;
  HttpDownloader downloader;
  struct Case {
    const char* body;
    bool taken;
  };
  for (const Case& c : {Case{"1.0.3", true}, Case{"1.0.3-rc_1", true}, Case{"123456789012345", true},
                        Case{"1234567890123456", false}, Case{"", false}, Case{"1.0.3 x", false},
                        Case{"../../x", false}, Case{"1.0\x01", false}, Case{"<html>", false}}) {
    SCOPED_TRACE(c.body);
    server.Serve("/version", c.body);
    const OfferedVersion offered = FetchOfferedVersion(downloader, server.BaseUrl() + "/version");
    EXPECT_EQ(offered.version.has_value(), c.taken);
    if (c.taken) {
      EXPECT_EQ(*offered.version, c.body);
    } else {
      EXPECT_EQ(offered.problem, "the version file holds no version");
    }
  }
  // The line break a text editor ends the file with is not part of it.
  server.Serve("/version", "1.0.3\r\n");
  EXPECT_EQ(FetchOfferedVersion(downloader, server.BaseUrl() + "/version").version, "1.0.3");
  // A failed fetch says why.
  server.Serve("/version", "1.0.3", 404);
  const OfferedVersion missing = FetchOfferedVersion(downloader, server.BaseUrl() + "/version");
  EXPECT_FALSE(missing.version);
  EXPECT_EQ(missing.problem, "the server answered 404");
}

}  // namespace
}  // namespace korvane
