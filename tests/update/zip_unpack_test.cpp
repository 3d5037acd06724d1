/*
 * Tests how zip entry names become paths under an extraction folder, and how UnzipAll extracts an
 * archive. ZipEntryTarget is checked on its own against a table of names. The UnzipAllTest fixture
 * then gives each test a temporary directory holding the archive, the extraction folder and a
 * sibling folder outside it, so a test can see whether anything landed outside. DeclareSize
 * rewrites the size fields of an archive already written, so the size limit can be tested against
 * entries whose declared sizes are false.
 */
#include "update/zip_unpack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace korvane {
namespace {

// Each name either maps to a relative path under the folder or, with a null target, is skipped.
// The table fixes both which names map and which are skipped. For example, "a/b/../../c" collapses
// to "c", while "a/.." collapses to nothing and is skipped.
TEST(ZipEntryTarget, NamesStayInsideTheFolder) {
  struct Case {
    const char* name;
    const char* target;  // nullptr: skipped
  };
  for (const Case& c : {
           Case{"setup.deb", "setup.deb"},
           Case{"docs/readme.txt", "docs/readme.txt"},
           Case{"..\\..\\evil.exe", "evil.exe"},
           Case{"C:\\Windows\\evil.exe", "Windows/evil.exe"},
           Case{"/etc/passwd", "etc/passwd"},
           Case{"\\\\server\\share\\x", "server/share/x"},
           Case{"a/b/../../c", "c"},
           Case{"a\\../b", "b"},
           Case{"a/..\\b", "b"},
           Case{"a/..//x", "x"},
           Case{"../evil", nullptr},
           Case{"..\\evil", nullptr},
           Case{"a/..", nullptr},
           Case{"..", nullptr},
           Case{"/", nullptr},
           Case{"", nullptr},
       }) {
    SCOPED_TRACE(c.name);
    const auto target = ZipEntryTarget(c.name);
    if (c.target) {
      ASSERT_TRUE(target.has_value());
      EXPECT_EQ(*target, c.target);
    } else {
      // gtest evaluates the streamed *target only when the assertion fails, that is, only when
      // target holds a value, so an empty optional is never dereferenced.
      EXPECT_FALSE(target.has_value()) << *target;
    }
  }
}

// Sets the uncompressed size every entry of a zip declares, in its local
// header and in the central directory: an archive that lies about what it
// holds.
void DeclareSize(const std::filesystem::path& zip, std::uint32_t size) {
  std::string bytes = test::ReadFileBytes(zip);
  // Writes 4 bytes, low byte first, at a fixed offset after every occurrence of a record
  // signature, and resumes the search 4 bytes past each hit. For a size of 1 the bytes written are
  // 01 00 00 00.
  const auto patch = [&](std::string_view signature, std::size_t offset) {
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
      for (std::size_t i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
  };
  // In the ZIP format, offset 22 of a local file header and offset 24 of a central directory
  // record hold the uncompressed size. Both are patched, so the two records agree on the false
  // size.
  patch(std::string_view("PK\x03\x04", 4), 22);
  patch(std::string_view("PK\x01\x02", 4), 24);
  // The temporary stream truncates the file and closes at the end of the statement, so the patched
  // archive is complete on disk before UnzipAll reads it.
  std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
}

class UnzipAllTest : public ::testing::Test {
 protected:
  // 1 MiB (1 048 576 bytes), half of the 2 MiB of zeros that the bomb cases hold.
  static constexpr std::uint64_t kCap = 1 << 20;

  test::TempDir dir;
  std::filesystem::path zip = dir / "package.zip";
  std::filesystem::path folder = dir / "temp";
  std::filesystem::path outside = dir / "outside";

  // outside is the target of the links planted in the folder; anything written through those links
  // would appear there.
  void SetUp() override {
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(outside);
  }
};

TEST_F(UnzipAllTest, EveryTraversalFormLandsInsideAndLinksAreNeitherWrittenNorFollowed) {
  // A link already in the folder that points outside it.
  std::filesystem::create_symlink(outside / "victim.txt", folder / "planted.txt");
  std::filesystem::create_directory_symlink(outside, folder / "planted-dir");
  test::WriteZip(zip, {
                          {"setup.deb", "installer"},
                          {"..\\..\\evil.exe", "one"},
                          {"../escape.txt", "two"},
                          {"sub/../../../escape2.txt", "three"},
                          {"link", "/etc/passwd", true},
                          {"planted.txt", "replaced"},
                          {"planted-dir/inner.txt", "four"},
                          {"nested/folder/file.txt", "five"},
                      });
  ASSERT_TRUE(UnzipAll(zip, folder, kCap));
  EXPECT_EQ(test::ReadFileBytes(folder / "setup.deb"), "installer");
  EXPECT_EQ(test::ReadFileBytes(folder / "evil.exe"), "one");
  EXPECT_EQ(test::ReadFileBytes(folder / "escape2.txt"), "three");
  EXPECT_EQ(test::ReadFileBytes(folder / "nested" / "folder" / "file.txt"), "five");
  // "../escape.txt" has no target, so it must appear neither beside the folder nor inside it.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.txt"));
  // symlink_status does not follow links, so even a dangling link at this path would make the
  // check fail.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / "link")));
  // The planted file link was replaced by a plain file; nothing was written
  // through either link.
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "planted.txt"));
  EXPECT_EQ(test::ReadFileBytes(folder / "planted.txt"), "replaced");
  // victim.txt never existed, so finding it would mean content went through the planted link.
  EXPECT_FALSE(std::filesystem::exists(outside / "victim.txt"));
  EXPECT_FALSE(std::filesystem::exists(outside / "inner.txt"));
}

// Nothing past the limit reaches the disk: an archive whose entries declare
// more in all is refused before anything is written, and an entry that
// inflates past what it declares is not kept.
TEST_F(UnzipAllTest, NothingPastTheLimitIsWritten) {
  struct Case {
    const char* what;
    std::vector<test::ZipEntry> entries;
    std::optional<std::uint32_t> declared;  // the size every entry claims, when it lies
    std::uint64_t cap;
    bool unpacked;
    std::vector<std::string> files;  // what the folder holds afterwards
  };
  // Worked numbers: 600 + 600 = 1200 fits a cap of 1200, so the cap is inclusive. The same pair
  // against a cap of 1000 is refused and leaves the folder empty. 2 MiB of zeros, declared
  // honestly, exceeds kCap and is refused. Declaring 1 byte for every entry passes the total
  // check; the zeros entry then inflates past its declared byte and is dropped, while note.txt,
  // really 1 byte, is kept.
  const std::vector<Case> cases{
      {"within the limit",
       {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}},
       {},
       1200,
       true,
       {"a.bin", "b.bin"}},
      {"over it in all", {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}}, {}, 1000, false, {}},
      {"a bomb", {{"zeros.bin", std::string(2 << 20, '\0')}}, {}, kCap, false, {}},
      {"a bomb that claims less",
       {{"note.txt", "x"}, {"zeros.bin", std::string(2 << 20, '\0')}},
       1,
       kCap,
       true,
       {"note.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, so the listing below holds only that case's output.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    test::WriteZip(zip, c.entries);
    if (c.declared) DeclareSize(zip, *c.declared);
    EXPECT_EQ(UnzipAll(zip, folder, c.cap), c.unpacked);
    std::vector<std::string> files;
    std::uint64_t written = 0;
    // Only the top level of the folder is listed, which is where every entry in these cases lands.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path().filename().string());
      written += std::filesystem::file_size(entry.path());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    // The bytes left on disk stay within the cap whether or not UnzipAll succeeded.
    EXPECT_LE(written, c.cap);
  }
}

// Both an HTML page standing where the archive should be and a path that does not exist make
// UnzipAll return false.
TEST_F(UnzipAllTest, WhatIsNoArchiveIsRefused) {
  std::ofstream(dir / "page.html") << "<html>404</html>";
  EXPECT_FALSE(UnzipAll(dir / "page.html", folder, kCap));
  EXPECT_FALSE(UnzipAll(dir / "missing.zip", folder, kCap));
}

}  // namespace
}  // namespace korvane
