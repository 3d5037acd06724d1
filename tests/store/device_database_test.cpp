/*
 * Tests the per-device settings database through the store helpers. A fresh open creates the full
 * schema, and a reopen keeps existing rows and recreates lost tables. A missing folder or a
 * damaged file makes every helper return its failure value without touching the file. The folders
 * and files are kept private to the owner, and loosened modes are reported once on standard error.
 * Opening names the file db/<name>_data1.db under the given folder, and several tests close a
 * store before reopening or reading that file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/private_files.hpp"
#include "store/config_table.hpp"
#include "store/key_table.hpp"
#include "store/macro_table.hpp"
#include "store/profile_table.hpp"
#include "support/store_fixture.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; an unreadable file gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The store_, dir_ and QueryInt members come from StoreTest; the first test shows that its store
// is opened as db/test_data1.db.
class DeviceDatabase : public test::StoreTest {};

TEST_F(DeviceDatabase, ANewFileHasTheEightTablesAndSevenIndexesAndNoRows) {
  EXPECT_EQ(store_.Path(), (dir_ / "db/test_data1.db").string());
  EXPECT_TRUE(store_.IsOpen());
  std::vector<std::string> tables;
  // SQLite's internal tables are left out, and rowid order follows creation, so the expected list
  // also checks the order in which the tables are created.
  ReadAllRows(store_, "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite%' ORDER BY rowid",
              {"table"}, [&](const SQLiteStatement& row) { tables.emplace_back(row.ColumnText(0)); });
  EXPECT_EQ(tables, (std::vector<std::string>{"t_configdata", "t_profile_data", "t_key_macro_data", "t_key_otherdata",
                                              "t_macro_data", "t_macrorecord", "t_light_data", "t_key_light_data"}));
  // Indexes SQLite makes for constraints are named sqlite_autoindex_…, so only the declared
  // indexes are counted.
  EXPECT_EQ(QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'"), 7);
  for (const std::string& table : tables) {
    EXPECT_EQ(QueryInt(("SELECT count(*) FROM " + table).c_str()), 0) << table;
  }
}

TEST_F(DeviceDatabase, AnExistingFileKeepsItsRowsAndGetsTheTablesItLacks) {
  ASSERT_EQ(AddProfile(store_, {.name = "P1"}), 1);
  // Simulates a start that was cut off before every table existed.
  ASSERT_EQ(store_.Db().Execute("DROP TABLE t_light_data"), kSqliteOk);
  // Closing first makes the next open a real second open of the same file.
  ASSERT_TRUE(store_.Close());

  ConfigStore again;
  ASSERT_TRUE(OpenDeviceDatabase(again, dir_.path(), "test"));
  std::string name;
  EXPECT_TRUE(GetProfileName(again, 1, name));
  EXPECT_EQ(name, "P1");
  int tables = -1;
  ReadOneRow(again, "SELECT count(*) FROM sqlite_master WHERE name = 't_light_data'", {},
             [&](const SQLiteStatement& row) { tables = row.ColumnInt(0); });
  EXPECT_EQ(tables, 1) << "a table an interrupted start left out is created";
}

TEST(DeviceDatabaseFile, WithoutTheDbFolderTheStoreIsClosedAndEveryOperationFailsQuietly) {
  test::TempDir dir;
  ConfigStore store;
  // The temporary folder has no db subfolder, so the open fails, but Path is still set.
  EXPECT_FALSE(OpenDeviceDatabase(store, dir.path(), "M3"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(store.Path(), (dir / "db/M3_data1.db").string());
  std::string value = "stale";
  EXPECT_FALSE(GetConfigValue(store, 1, ConfigKey::kReportRate, value));
  // A failed read clears the output instead of leaving "stale" in it.
  EXPECT_EQ(value, "");
  EXPECT_FALSE(SetConfigValue(store, 1, ConfigKey::kReportRate, "4"));
  EXPECT_EQ(AddProfile(store, {.name = "P"}), 0);
  EXPECT_EQ(GetActiveProfile(store), 0);
  EXPECT_EQ(InsertMacroRow(store, "m"), 0);
  std::vector<KeyAssignment> keys{KeyAssignment{}};
  EXPECT_EQ(LoadKeyAssignments(store, 1, keys), 0);
  // A failed load also empties the caller's vector.
  EXPECT_TRUE(keys.empty());
}

// Whether another user (nobody) can open path for reading; always false
// where the test does not run as root, since only root can become nobody.
bool OthersCanRead(const fs::path& path) {
  if (::geteuid() != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process could no longer change it. Exit
    // code 2 marks a failed switch, which the parent, like a refused open, treats as not readable.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(::open(path.c_str(), O_RDONLY) >= 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only a normal exit with status 0 means the other user opened the file.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps the permission bits plus setuid, setgid and sticky, so a private folder reads 0700.
unsigned Mode(const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions()) & 07777; }

// The settings (recorded keystrokes among them) are the user's alone: a
// first start makes the folders 0700 and the files 0600 and says nothing;
// the folders and files an earlier version left open are tightened on the
// next open, with one line, once.
TEST(DeviceDatabaseFile, TheDatabaseIsTheUsersAlone) {
  // With a 022 mask, new files would get 0644 and folders 0755, so the 0600 and 0700 checks below
  // show what the code itself sets.
  const mode_t old_mask = ::umask(022);
  test::TempDir dir;
  // Others can still enter the temporary folder, so a refused open by nobody comes from the modes
  // of data and its files, not from the folder above them.
  fs::permissions(dir.path(), fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
  const fs::path data = dir / "data";
  const fs::path db = data / "db" / "m_data1.db";
  // In WAL mode, SQLite keeps a log file and a shared-memory file next to the database, and these
  // must be private too.
  const std::vector<fs::path> files{db, db.string() + "-wal", db.string() + "-shm"};
  ASSERT_TRUE(EnsurePrivateDirectory(data / "db"));
  {
    ConfigStore store;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(OpenDeviceDatabase(store, data, "m"));
    // The write makes the -wal and -shm files exist, so their modes can be checked.
    ASSERT_GT(InsertMacroRow(store, "keystrokes"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data / "db"), 0700u);
    for (const fs::path& file : files) EXPECT_EQ(Mode(file), 0600u) << file;
    EXPECT_FALSE(OthersCanRead(db));

    // As an earlier version left them.
    for (const fs::path& folder : {data, data / "db"}) fs::permissions(folder, static_cast<fs::perms>(0755));
    for (const fs::path& file : files) fs::permissions(file, static_cast<fs::perms>(0644));
    // Passes trivially when not root, since OthersCanRead then always returns false.
    EXPECT_TRUE(OthersCanRead(db) || ::geteuid() != 0) << "the test's own copy of an old install is not readable";
  }
  ConfigStore store;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(OpenDeviceDatabase(store, data, "m"));
  // The second open, after the close, must find nothing left to tighten, so the captured text
  // holds only the first open's report.
  store.Close();
  ASSERT_TRUE(OpenDeviceDatabase(store, data, "m"));
  const std::string said = testing::internal::GetCapturedStderr();
  // rfind from position 0 matches only at the start, so the report must begin with this prefix,
  // followed by both folders and then the database file in that order.
  EXPECT_EQ(said.rfind("korvane: the settings database was open to other users; now only you may use it: " +
                           data.string() + " " + (data / "db").string() + " " + db.string(),
                       0),
            0u)
      << said;
  // Exactly one newline: a single report line, and nothing from the second open.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(Mode(data), 0700u);
  EXPECT_EQ(Mode(data / "db"), 0700u);
  for (const fs::path& file : files) {
    // The -wal and -shm files need not exist after the last close, so only the files still present
    // are checked.
    if (fs::exists(file)) {
      EXPECT_EQ(Mode(file), 0600u) << file;
    }
  }
  EXPECT_FALSE(OthersCanRead(db));
  ::umask(old_mask);
}

// A damaged file fails every operation, is reported once on standard error
// with its path and SQLite's message, and is left exactly as it was.
struct DamagedFile {
  // The label names the case in test output, damage turns the good file's bytes into the damaged
  // ones, and message is the SQLite error text expected in the log.
  const char* label;
  std::string (*damage)(const std::string& good);
  const char* message;
};

void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.label; }

class DamagedDatabase : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedDatabase, FailsQuietlyLogsOneLineAndKeepsTheFile) {
  test::TempDir dir;
  fs::create_directories(dir / "db");
  {
    ConfigStore store;
    ASSERT_TRUE(OpenDeviceDatabase(store, dir.path(), "good"));
    // Fills the file with real rows before it is damaged.
    for (int i = 0; i < 4; ++i) AddProfile(store, {.name = "Profile"});
    SetActiveProfile(store, 2);
  }
  const std::string bytes = GetParam().damage(ReadBytes(dir / "db/good_data1.db"));
  const fs::path file = dir.Write("db/bad_data1.db", bytes);
  // The damaged file is owner-only, so the open has no modes to tighten and the damage report is
  // the only log line.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

  ConfigStore store;
  testing::internal::CaptureStderr();
  // The result is ignored, because each operation below must fail however the open reports it.
  OpenDeviceDatabase(store, dir.path(), "bad");
  std::string value;
  EXPECT_FALSE(GetConfigValue(store, 2, ConfigKey::kReportRate, value));
  EXPECT_EQ(GetActiveProfile(store), 0);
  EXPECT_EQ(AddProfile(store, {.name = "P"}), 0);
  std::vector<ProfileRecord> profiles;
  EXPECT_EQ(ListProfiles(store, profiles), 0);
  EXPECT_EQ(InsertMacroRow(store, "m"), 0);
  store.Close();
  const std::string log = testing::internal::GetCapturedStderr();

  // Exactly one line, naming the file and carrying SQLite's message.
  EXPECT_EQ(log, "korvane: settings database " + file.string() + ": " + GetParam().message + "\n");
  // The file is byte-for-byte unchanged, with no repair, rewrite or truncation.
  EXPECT_EQ(ReadBytes(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabase,
    ::testing::Values(DamagedFile{"NotADatabase", [](const std::string& good) { return std::string(good.size(), 'x'); },
                                  "file is not a database"},
                      DamagedFile{"TruncatedToOnePage", [](const std::string& good) { return good.substr(0, 4096); },
                                  "database disk image is malformed"},
                      DamagedFile{"TruncatedToHalf",
                                  [](const std::string& good) { return good.substr(0, good.size() / 2); },
                                  "database disk image is malformed"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvane
