/*
 * Tests fetching update packages from a loopback server. A software package is a zip with a
 * .sha256 file beside it, and DownloadSoftwareUpdate keeps its unpacked installer only when the
 * digest matches or, with no digest, only over https. Each test builds its zip with WriteZip,
 * serves it and its digest file, and checks the returned problem, the installer path and what is
 * left in the package folders. It also checks that software and firmware packages unpack into
 * separate folders, each emptied before use. JoinUrl's slash handling is checked on its own.
 */
#include "update/package_fetch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"
#include "update/firmware_upgrade.hpp"
#include "update/software_update.hpp"

namespace korvane {
namespace {

class PackageFetchTest : public ::testing::Test {
 protected:
  // A software package of version 1.0.2 holding its installer.
  std::string Package() {
    // The zip is written to disk and read back as bytes, so the server serves exactly the bytes
    // that are hashed for the digest.
    test::WriteZip(dir / "built.zip", {{"Mouse-Setup-1.0.2.deb", "installer bytes"}});
    return test::ReadFileBytes(dir / "built.zip");
  }

  SoftwareDownload Download() {
    // The base ends in a slash, and the package is served at /center/Mouse-Setup-1.0.2.zip, so its
    // name follows from the version passed here.
    return DownloadSoftwareUpdate(downloader, server.BaseUrl() + "/center/", "1.0.2", software, nullptr);
  }

  test::LoopbackHttpServer server;
  HttpDownloader downloader;
  test::TempDir dir;
  // Both folders come from the same temp folder; the last test relies on them being distinct.
  std::filesystem::path software = SoftwarePackageFolder(dir / "temp");
  std::filesystem::path firmware = FirmwarePackageFolder(dir / "temp");
};

TEST_F(PackageFetchTest, APackageMatchingItsDigestIsUnpackedAndItsZipRemoved) {
  const std::string zip = Package();
  server.Serve("/center/Mouse-Setup-1.0.2.zip", zip);
  // sha256sum's format, upper-case digits accepted.
  std::string digest = test::Sha256Of(zip);
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  server.Serve("/center/Mouse-Setup-1.0.2.zip.sha256", digest + "  Mouse-Setup-1.0.2.zip\n");
  const SoftwareDownload download = Download();
  EXPECT_EQ(download.problem, UpdateProblem::kNone);
  EXPECT_EQ(download.installer, software / "Mouse-Setup-1.0.2.deb");
  EXPECT_EQ(test::ReadFileBytes(download.installer), "installer bytes");
  EXPECT_FALSE(std::filesystem::exists(software / "Mouse-Setup-1.0.2.zip"));
}

TEST_F(PackageFetchTest, AWrongOrMissingDigestOverPlainHttpDeletesThePackage) {
  const std::string zip = Package();
  server.Serve("/center/Mouse-Setup-1.0.2.zip", zip);
  struct Case {
    std::string digest_file;  // empty: none published
    UpdateProblem problem;
  };
  // "not a digest" counts as a mismatch, not as missing; only a 404 for the .sha256 file gives
  // kDigestMissing.
  for (const Case& c :
       {Case{test::Sha256Of("something else") + "  Mouse-Setup-1.0.2.zip\n", UpdateProblem::kDigestMismatch},
        Case{"not a digest\n", UpdateProblem::kDigestMismatch}, Case{"", UpdateProblem::kDigestMissing}}) {
    SCOPED_TRACE(c.digest_file);
    if (c.digest_file.empty()) {
      // Relies on Serve replacing the earlier case's answer for the same path.
      server.Serve("/center/Mouse-Setup-1.0.2.zip.sha256", "<html>Not found</html>", 404);
    } else {
      server.Serve("/center/Mouse-Setup-1.0.2.zip.sha256", c.digest_file);
    }
    const SoftwareDownload download = Download();
    EXPECT_EQ(download.problem, c.problem);
    EXPECT_TRUE(download.installer.empty());
    // After a refusal, neither the zip nor anything unpacked from it remains.
    EXPECT_FALSE(std::filesystem::exists(software / "Mouse-Setup-1.0.2.zip"));
    EXPECT_FALSE(std::filesystem::exists(software / "Mouse-Setup-1.0.2.deb"));
  }
}

TEST_F(PackageFetchTest, WithoutADigestOnlyHttpsVouchesForAPackage) {
  std::ofstream(dir / "package.zip") << "bytes";
  // No server answers either address, so no digest is published.
  EXPECT_EQ(CheckPackage(downloader, "https://127.0.0.1:9/package.zip", dir / "package.zip"), UpdateProblem::kNone);
  EXPECT_TRUE(std::filesystem::exists(dir / "package.zip"));
  EXPECT_EQ(CheckPackage(downloader, "http://127.0.0.1:9/package.zip", dir / "package.zip"),
            UpdateProblem::kDigestMissing);
  EXPECT_FALSE(std::filesystem::exists(dir / "package.zip"));
}

TEST_F(PackageFetchTest, APackageWithoutTheInstallerOrAFailedDownloadIsNoUpdate) {
  test::WriteZip(dir / "other.zip", {{"readme.txt", "no installer"}});
  const std::string zip = test::ReadFileBytes(dir / "other.zip");
  server.Serve("/center/Mouse-Setup-1.0.2.zip", zip);
  server.Serve("/center/Mouse-Setup-1.0.2.zip.sha256", test::Sha256Of(zip) + "  Mouse-Setup-1.0.2.zip\n");
  // The digest matches, but the zip lacks the installer, so the problem is unpacking.
  EXPECT_EQ(Download().problem, UpdateProblem::kUnpack);
  // A 404 on the package path makes the download itself fail, and the downloader's message stays
  // readable afterwards.
  server.Serve("/center/Mouse-Setup-1.0.2.zip", "<html>Not found</html>", 404);
  EXPECT_EQ(Download().problem, UpdateProblem::kDownload);
  EXPECT_EQ(downloader.LastProblem(), "the server answered 404");
}

// Each kind of package is unpacked into a folder of its own, emptied first:
// a file an earlier download left never stands in for one the package
// lacks, and one kind's download leaves the other's files alone.
TEST_F(PackageFetchTest, EachPackageUnpacksIntoAFreshFolderOfItsOwn) {
  const auto publish = [&](const std::string& path, const std::string& member, const std::string& bytes) {
    test::WriteZip(dir / "built.zip", {{member, bytes}});
    const std::string zip = test::ReadFileBytes(dir / "built.zip");
    server.Serve(path, zip);
    // The name after the digest is package.zip rather than the served name, and the firmware case
    // still passes, so that name is not compared there.
    server.Serve(path + ".sha256", test::Sha256Of(zip) + "  package.zip\n");
  };
  publish("/center/Mouse-Setup-1.0.2.zip", "readme.txt", "no installer");
  publish("/fw/mouse/firmware-106.zip", "firmware     -106.bin", std::string(20000, 'i'));
  struct Case {
    const char* what;
    bool software_package;
    UpdateProblem problem;
  };
  for (const Case& c : {Case{"a software package without the installer", true, UpdateProblem::kUnpack},
                        Case{"a firmware package", false, UpdateProblem::kNone}}) {
    SCOPED_TRACE(c.what);
    // What earlier downloads left in both folders.
    std::filesystem::remove_all(dir / "temp");
    std::filesystem::create_directories(software);
    std::filesystem::create_directories(firmware);
    std::ofstream(software / "Mouse-Setup-1.0.2.deb") << "an older installer";
    std::ofstream(firmware / "firmware     -106.bin") << "an older image";
    UpdateProblem problem = UpdateProblem::kNone;
    if (c.software_package) {
      problem = Download().problem;
    } else {
      // Asks for version "106" into the firmware folder, matching the package served under /fw
      // with 106 in its name; progress is ignored.
      const FetchedImage image = FetchFirmwareImage(
          downloader, {server.BaseUrl() + "/fw", "106", firmware}, [](int, int) {}, nullptr);
      problem = image.outcome.problem;
      EXPECT_EQ(image.bytes, std::vector<std::uint8_t>(20000, 'i'));
    }
    EXPECT_EQ(problem, c.problem);
    const std::filesystem::path own = c.software_package ? software : firmware;
    const std::filesystem::path other = c.software_package ? firmware : software;
    // The planted file in the package's own folder is gone whether the fetch failed or succeeded,
    // so an older file never survives an unpack.
    EXPECT_FALSE(
        std::filesystem::exists(own / (c.software_package ? "Mouse-Setup-1.0.2.deb" : "firmware     -106.bin")));
    // The other kind's folder still holds exactly its one planted file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), std::filesystem::directory_iterator()), 1);
  }
}

TEST(JoinUrl, OneSlashBetweenAddressAndName) {
  // A base with a trailing slash, one without, and a name that begins with a slash each join with
  // a single slash.
  EXPECT_EQ(JoinUrl("https://a.example/update/", "version"), "https://a.example/update/version");
  EXPECT_EQ(JoinUrl("https://a.example/update", "version"), "https://a.example/update/version");
  EXPECT_EQ(JoinUrl("https://a.example/fw", "/mouse/version"), "https://a.example/fw/mouse/version");
}

}  // namespace
}  // namespace korvane
