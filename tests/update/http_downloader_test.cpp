/*
 * Tests HttpDownloader against a loopback HTTP server: FetchFile's progress values and file
 * handling, FetchText's request headers and body, and how failures, size limits, deadlines and
 * cancelling are reported through the result and LastProblem. The fixture's Fetch clears the
 * recorded progress before each download, so each check sees only that download's values. A failed
 * file download is expected to leave no file, even where an older one stood.
 */
#include "update/http_downloader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using test::LoopbackHttpServer;

class HttpDownloaderTest : public ::testing::Test {
 protected:
  FetchResult Fetch(const std::string& path) {
    posted.clear();
    return downloader.FetchFile(server.BaseUrl() + path, file, [this](int value) { posted.push_back(value); });
  }

  LoopbackHttpServer server;
  HttpDownloader downloader;
  test::TempDir dir;
  // Initialized after dir, because members are built in declaration order and the path is taken
  // from dir.
  std::filesystem::path file = dir / "download.bin";
  std::vector<int> posted;
};

TEST_F(HttpDownloaderTest, ProgressRunsInBlocksAndNeverPassesOneHundred) {
  const std::string big = test::GeneratedBody(0, 25000);
  server.Serve("/big", big);
  server.Serve("/small", std::string(5000, 'x'));
  // Blocks of 10240, 10240 and 4520 bytes with two whole blocks announced:
  // 55 and 100, the third block's 145 is held at 100; 0 is not posted while
  // the last value posted is 0.
  EXPECT_EQ(Fetch("/big"), FetchResult::kCompleted);
  EXPECT_EQ(posted, (std::vector<int>{2, 8, 10, 55, 100}));
  EXPECT_EQ(test::ReadFileBytes(file), big);
  // After a finished download the next one starts at 0 again.
  EXPECT_EQ(Fetch("/small"), FetchResult::kCompleted);
  // Starts with 0 because the big download's last posted value was 100; the single 5000-byte block
  // is shorter than one 10240-byte block and goes straight to 100.
  EXPECT_EQ(posted, (std::vector<int>{0, 2, 8, 10, 100}));
  EXPECT_EQ(test::ReadFileBytes(file), std::string(5000, 'x'));
}

TEST_F(HttpDownloaderTest, FetchTextSendsTheFixedRequestAndReturnsTheBody) {
  server.Serve("/version", "1.0.3");
  std::string text = "unchanged";
  EXPECT_EQ(downloader.FetchText(server.BaseUrl() + "/version", text), FetchResult::kCompleted);
  EXPECT_EQ(text, "1.0.3");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("User-Agent"), HttpDownloader::kUserAgent);
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
  EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
}

TEST_F(HttpDownloaderTest, FailuresLeaveTheTextAndNoFile) {
  server.Serve("/missing", "<html>Not found</html>", 404);
  server.Serve("/error", "<html>Oops</html>", 500);
  server.ServeCutShort("/cut", 30000, 12000);
  // One byte over the text limit, which the expected message puts at 65536 bytes.
  server.Serve("/huge-text", std::string(HttpDownloader::kMaxTextBytes + 1, '1'));
  struct Case {
    const char* path;
    const char* problem;
  };
  for (const Case& c : {Case{"/missing", "the server answered 404"}, Case{"/error", "the server answered 500"},
                        Case{"/cut", ""},  // curl's own words
                        Case{"/huge-text", "the answer is larger than 65536 bytes"}}) {
    SCOPED_TRACE(c.path);
    std::string text = "unchanged";
    EXPECT_EQ(downloader.FetchText(server.BaseUrl() + c.path, text), FetchResult::kFailed);
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(downloader.LastProblem().empty());
    EXPECT_EQ(downloader.LastProblem().substr(0, std::string_view(c.problem).size()), c.problem);
  }
  for (const char* path : {"/missing", "/error", "/cut"}) {
    SCOPED_TRACE(path);
    // An older file is written first, so the check shows that a failure removes it rather than
    // merely not creating one.
    std::ofstream(file) << "an older download";
    EXPECT_EQ(Fetch(path), FetchResult::kFailed);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Progress may stop anywhere, but a failed download must never post 100.
    EXPECT_TRUE(posted.empty() || posted.back() != 100);
  }
}

TEST_F(HttpDownloaderTest, AFileOverTheLimitIsRefused) {
  server.Serve("/big", std::string(25000, 'x'));
  std::ofstream(file) << "an older download";
  // The last argument is a per-call size limit: 25000 bytes is refused, while exactly 20000 bytes
  // in the next request fits, so the limit is inclusive.
  EXPECT_EQ(downloader.FetchFile(server.BaseUrl() + "/big", file, nullptr, 20000), FetchResult::kFailed);
  EXPECT_EQ(downloader.LastProblem(), "the answer is larger than 20000 bytes");
  EXPECT_FALSE(std::filesystem::exists(file));
  server.Serve("/fits", std::string(20000, 'x'));
  EXPECT_EQ(downloader.FetchFile(server.BaseUrl() + "/fits", file, nullptr, 20000), FetchResult::kCompleted);
  EXPECT_EQ(downloader.LastProblem(), "");
}

// A server that drips its answer out (a byte every 0.6 s, fast enough for
// the stall rule) is given up at the deadline of its kind; an answer that
// keeps within it arrives whole. The deadlines are a test's own, short ones.
TEST_F(HttpDownloaderTest, ASlowDripIsGivenUpAtItsDeadline) {
  const TransferDeadlines deadlines{std::chrono::milliseconds(1000), std::chrono::milliseconds(1000), 1 << 20};
  HttpDownloader bounded(deadlines);
  // 100 bytes at 1 byte every 600 ms would take about 60 s, far past the 1 s deadline; /brisk's
  // 3000 bytes in 1000-byte pieces every 20 ms take about 60 ms.
  server.ServeSlow("/drip", 100, 1, std::chrono::milliseconds(600));
  server.ServeSlow("/brisk", 3000, 1000, std::chrono::milliseconds(20));
  struct Case {
    const char* path;
    bool text;
    FetchResult result;
    const char* problem;
  };
  for (const Case& c :
       {Case{"/drip", true, FetchResult::kFailed, "no whole answer within 1 s"},
        Case{"/drip", false, FetchResult::kFailed, "no whole answer within 1 s"},
        Case{"/brisk", true, FetchResult::kCompleted, ""}, Case{"/brisk", false, FetchResult::kCompleted, ""}}) {
    SCOPED_TRACE(std::string(c.path) + (c.text ? " as text" : " as file"));
    std::string text;
    const FetchResult result = c.text ? bounded.FetchText(server.BaseUrl() + c.path, text)
                                      : bounded.FetchFile(server.BaseUrl() + c.path, file, nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(bounded.LastProblem(), c.problem);
    // Only a completed file download leaves a file; a text fetch never writes one, and the file is
    // removed after each case.
    EXPECT_EQ(std::filesystem::exists(file), !c.text && c.result == FetchResult::kCompleted);
    std::filesystem::remove(file);
  }
  // A file's deadline grows with the size its server announces.
  EXPECT_EQ(deadlines.ForFile(0), std::chrono::milliseconds(1000));
  // 4000 ms is consistent with the 1000 ms base plus 1000 ms for each 1 << 20 bytes announced,
  // three of them here.
  EXPECT_EQ(deadlines.ForFile(3 << 20), std::chrono::milliseconds(4000));
  EXPECT_EQ(TransferDeadlines{}.ForFile(8 << 20), std::chrono::seconds(188));
}

TEST_F(HttpDownloaderTest, NoServerOrNoFolderFailsAfterTheSessionIsSetUp) {
  // A port nothing listens on: the request is set up (2), never answered.
  EXPECT_EQ(downloader.FetchFile("http://127.0.0.1:9/x", file, [this](int v) { posted.push_back(v); }),
            FetchResult::kFailed);
  EXPECT_EQ(posted, (std::vector<int>{2}));
  server.Serve("/ok", "data");
  posted.clear();
  EXPECT_EQ(downloader.FetchFile(server.BaseUrl() + "/ok", dir / "no-such-folder" / "f",
                                 [this](int v) { posted.push_back(v); }),
            FetchResult::kFailed);
  // Starts with 0 because the downloader's last posted value, from the failed call above, was 2
  // rather than 0; the missing folder then ends the download after 8.
  EXPECT_EQ(posted, (std::vector<int>{0, 2, 8}));
}

TEST_F(HttpDownloaderTest, CancelFromAnotherThreadStopsASlowDownload) {
  server.ServeSlow("/slow", 10'000'000, 1024, std::chrono::milliseconds(20));
  // Cancel is called from a second thread while FetchFile blocks on this one, 300 ms into a
  // transfer that needs minutes.
  std::thread canceller([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    downloader.Cancel();
  });
  // The whole body would take minutes.
  EXPECT_EQ(Fetch("/slow"), FetchResult::kCancelled);
  EXPECT_EQ(downloader.LastProblem(), "cancelled");
  // Joined before the file check, so the thread never outlives the fixture's downloader.
  canceller.join();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace korvane
