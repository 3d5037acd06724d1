// The one way the programs write a file, and the folders and files kept
// from other users: hostile files planted beside a target, modes of what is
// made and of what an earlier version left open.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/app_settings.hpp"
#include "platform/paths.hpp"
#include "platform/private_files.hpp"
#include "platform/safe_file.hpp"
#include "support/temp_dir.hpp"
#include "xml/xml_markup.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The planted files get this uid and gid so that another user owns them; chown to it needs root,
// hence the geteuid checks.
constexpr uid_t kNobody = 65534;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses lstat, so a link is described itself rather than its target; a failed call records a test
// failure and returns zeroed info.
struct stat Stat(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// Keeps the permission bits together with setuid, setgid and sticky, dropping the file type.
unsigned Mode(const fs::path& path) { return Stat(path).st_mode & 07777; }

// Names of the direct entries only, without recursing.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Sets the umask for one test and puts the old one back.
class Umask {
 public:
  // umask returns the previous mask, which the destructor puts back; copying is deleted so it is
  // put back only once.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

// Every writer of the programs' files, each replacing target with text of
// its own.
struct Writer {
  const char* name;
  std::string file_name;
  // Returns true on success; WriteFileSafely's error_code is false on success, so its entry
  // negates it.
  std::function<bool(const fs::path& target)> write;
};

// AppSettings is given the target's folder and writes settings.ini there, so that entry's
// file_name must match.
std::vector<Writer> Writers() {
  return {
      {"an export (XmlMarkup::Save)", "out.xml",
       [](const fs::path& target) {
         XmlMarkup xml;
         xml.AddElem("macro");
         return xml.Save(target);
       }},
      {"settings.ini (AppSettings)", "settings.ini",
       [](const fs::path& target) {
         AppSettings settings(target.parent_path());
         return settings.WriteAppSetting("exit_mode", "1");
       }},
      {"WriteFileSafely", "plain.txt",
       [](const fs::path& target) { return !WriteFileSafely(target, "new text", FileAccess::kShared); }},
  };
}

// A link planted where the old writers put their temporary file, a link at
// the target itself, and a temporary file another user made beforehand:
// none of them leads the write anywhere but to a new file of the user's own
// at the target.
TEST(WriteFileSafely, PlantedFilesNeverTakeTheWrite) {
  const Umask mask(022);
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    test::TempDir dir;
    const fs::path victim = dir.Write("victim/.profile", "the victim's file");
    const fs::path target = dir / writer.file_name;

    // A link named target.part points at the victim; the write must leave the victim unchanged and
    // a regular file at target.
    fs::create_symlink(victim, fs::path(target.string() + ".part"));
    ASSERT_TRUE(writer.write(target));
    EXPECT_EQ(Read(victim), "the victim's file") << "the planted .part link was followed";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    fs::remove(fs::path(target.string() + ".part"));

    fs::remove(target);
    // This time target itself is a link to the victim.
    fs::create_symlink(victim, target);
    ASSERT_TRUE(writer.write(target));
    EXPECT_EQ(Read(victim), "the victim's file") << "a link at the target was followed";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << "the link is replaced by a file";

    // Only root can plant a file owned by another user; the writer must then make target owned by
    // the effective user, not writable by group or others, and leave the planted file's text
    // alone.
    if (::geteuid() == 0) {
      fs::remove(target);
      const fs::path part = dir.Write(writer.file_name + ".part", "the other user's");
      ASSERT_EQ(::chown(part.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chmod(part.c_str(), 0666), 0);
      ASSERT_TRUE(writer.write(target));
      EXPECT_EQ(Stat(target).st_uid, ::geteuid()) << "the file another user made became the target";
      EXPECT_EQ(Mode(target) & 022, 0u) << "others may write the target";
      EXPECT_EQ(Read(part), "the other user's");
    }
    // Apart from the victim folder, target and a .part name, nothing may remain in the folder.
    std::set<std::string> left = Names(dir.path());
    left.erase("victim");
    left.erase(writer.file_name);
    left.erase(writer.file_name + ".part");
    EXPECT_TRUE(left.empty()) << "a temporary file was left: " << *left.begin();
  }
}

// A write that fails leaves the target as it was and no temporary file; the
// reason comes back.
TEST(WriteFileSafely, AFailedWriteLeavesTheTargetAndNoTemporary) {
  test::TempDir dir;
  const fs::path folder_target = dir / "taken";
  dir.Write("taken/inside", "kept");
  // The error_code converts to true on failure, so this expects the write into a folder to fail.
  EXPECT_TRUE(WriteFileSafely(folder_target, "text", FileAccess::kShared)) << "a folder cannot be replaced";
  EXPECT_EQ(Read(folder_target / "inside"), "kept");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"taken"}));

  // A missing parent gives no_such_file_or_directory and is not created.
  const std::error_code missing = WriteFileSafely(dir / "no-folder" / "x.xml", "text", FileAccess::kShared);
  EXPECT_EQ(missing, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs::exists(dir / "no-folder"));

  const fs::path file = dir.Write("kept.txt", "old");
  EXPECT_FALSE(WriteFileSafely(file, "new", FileAccess::kShared));
  EXPECT_EQ(Read(file), "new");
}

// Shared files take 0666 less the umask, so 022 gives 0644 and 077 gives 0600, while private files
// are 0600 under 022.
TEST(WriteFileSafely, PrivateFilesAreTheUsersAloneSharedOnesFollowTheUmask) {
  test::TempDir dir;
  {
    const Umask mask(022);
    ASSERT_FALSE(WriteFileSafely(dir / "private", "x", FileAccess::kPrivate));
    ASSERT_FALSE(WriteFileSafely(dir / "shared", "x", FileAccess::kShared));
    EXPECT_EQ(Mode(dir / "private"), 0600u);
    EXPECT_EQ(Mode(dir / "shared"), 0644u);
  }
  const Umask strict(077);
  ASSERT_FALSE(WriteFileSafely(dir / "strict", "x", FileAccess::kShared));
  EXPECT_EQ(Mode(dir / "strict"), 0600u);
}

TEST(PrivateFiles, NewFoldersAreTheUsersAloneAndOldOnesAreTightened) {
  const Umask mask(022);
  test::TempDir dir;
  fs::create_directories(dir / "open");
  ASSERT_EQ(::chmod((dir / "open").c_str(), 0755), 0);
  // The missing folders a and b are made 0700, and the existing open keeps its 0755.
  ASSERT_TRUE(EnsurePrivateDirectory(dir / "open" / "a" / "b"));
  EXPECT_EQ(Mode(dir / "open"), 0755u) << "an existing folder is left as it is";
  EXPECT_EQ(Mode(dir / "open" / "a"), 0700u);
  EXPECT_EQ(Mode(dir / "open" / "a" / "b"), 0700u);

  const fs::path read_only = dir.Write("open/read-only", "x");
  ASSERT_EQ(::chmod(read_only.c_str(), 0444), 0);
  const fs::path file = dir.Write("open/file", "x");
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  const fs::path link = dir / "open" / "link";
  fs::create_symlink(file, link);
  const fs::path mine = dir.Write("open/mine", "x");
  ASSERT_EQ(::chmod(mine.c_str(), 0600), 0);

  testing::internal::CaptureStderr();
  // Only the paths that were changed are named: open (0755), read-only (0444) and file (0664);
  // link, mine at 0600 and the absent path are not. 0444 becoming 0400 and 0664 becoming 0600 show
  // that only group and other bits are removed.
  KeepPrivate("the test files", {dir / "open", read_only, file, link, mine, dir / "absent"});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Mode(dir / "open"), 0700u);
  EXPECT_EQ(Mode(read_only), 0400u) << "tightening never adds a permission";
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(said, "korvane: the test files was open to other users; now only you may use it: " +
                      (dir / "open").string() + " " + read_only.string() + " " + file.string() + "\n");

  testing::internal::CaptureStderr();
  KeepPrivate("the test files", {dir / "open", read_only, file});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "once tightened, nothing more is said";

  // As root, a file owned by another user must keep 0644, and TightenToOwner returns nothing for
  // it.
  if (::geteuid() == 0) {
    const fs::path theirs = dir.Write("theirs", "x");
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    EXPECT_TRUE(TightenToOwner({theirs}).empty()) << "another user's file is not ours to change";
    EXPECT_EQ(Mode(theirs), 0644u);
  }
}

TEST(AppSettings, TheSettingsAreTheUsersAlone) {
  const Umask mask(022);
  test::TempDir dir;
  // Constructing on a missing folder makes both folder levels 0700; the first read reports the key
  // as Created, and the first write makes settings.ini 0600.
  AppSettings fresh(dir / "config" / "Korvane Center");
  EXPECT_EQ(fresh.Read("LCID").key, AppSettings::KeyState::Created);
  EXPECT_EQ(Mode(dir / "config"), 0700u);
  EXPECT_EQ(Mode(dir / "config" / "Korvane Center"), 0700u);
  ASSERT_TRUE(fresh.WriteAppSetting("LCID", "1049"));
  EXPECT_EQ(Mode(dir / "config" / "Korvane Center" / "settings.ini"), 0600u);

  // What an earlier version left: a 0755 folder and a 0644 file.
  fs::create_directories(dir / "old");
  ASSERT_EQ(::chmod((dir / "old").c_str(), 0755), 0);
  const fs::path ini = dir.Write("old/settings.ini", "LCID=1033\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
  AppSettings old(dir / "old");
  testing::internal::CaptureStderr();
  // Reading twice must tighten the folder and the file to 0700 and 0600, yet print a single line.
  EXPECT_EQ(old.ReadAppSetting("LCID"), 1033);
  EXPECT_EQ(old.ReadAppSetting("LCID"), 1033);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Mode(dir / "old"), 0700u);
  EXPECT_EQ(Mode(ini), 0600u);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Without $HOME the folders are the password database's home's, never a
// folder in the shared temporary folder that another user could make first.
TEST(Paths, WithoutHomeTheFoldersAreInTheUsersOwnHome) {
  // The expected folders come from the effective user's home in the password database.
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  // HOME is saved here so it can be restored once the lookups are done.
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  const fs::path data = DataFolder("Korvane Center");
  const fs::path config = ConfigFolder("Korvane Center");
  ::setenv("HOME", "", 1);
  const fs::path empty_home = DataFolder("Korvane Center");
  if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(data, fs::path(user->pw_dir) / ".local/share/Korvane Center Files");
  EXPECT_EQ(config, fs::path(user->pw_dir) / ".config/Korvane Center");
  EXPECT_EQ(empty_home, data);
}

}  // namespace
}  // namespace korvane
