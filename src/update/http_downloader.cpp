#include "update/http_downloader.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

namespace korvane {

namespace {

constexpr long kConnectTimeoutSeconds = 20;
// A transfer that moves less than one byte a second for this long has stalled.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 5;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() >= kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
           return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
         });
}

// What a transfer does with the answer: ready runs before the request goes
// out, opened runs once when a 2xx answer
// begins (with its Content-Length, 0 when unknown), block for every block of
// kBlockSize bytes and for the shorter last one. Either returns false to
// fail the transfer.
struct TransferHooks {
  std::function<void()> ready;  // the request is set up and about to be sent
  std::function<bool(std::uint64_t content_length)> opened;
  std::function<bool(std::string_view block)> block;
};

// How long a transfer may take, given the size its server announced (0
// when it announced none).
using Allowance = std::function<std::chrono::milliseconds(std::uint64_t announced)>;

std::string Seconds(std::chrono::milliseconds time) { return std::to_string((time.count() + 999) / 1000) + " s"; }

// One GET on the easy handle, with the body cut into blocks. What went wrong
// is kept in words for the user.
class Transfer {
 public:
  Transfer(CURL* curl, std::size_t limit, Allowance allowance, const std::atomic<bool>& go, const TransferHooks& hooks)
      : curl_(curl), limit_(limit), allowance_(std::move(allowance)), go_(go), hooks_(hooks) {}

  FetchResult Run() {
    started_ = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(curl_);
    if (!go_) return Problem(FetchResult::kCancelled, "cancelled");
    if (late_) return Problem(FetchResult::kFailed, "no whole answer within " + Seconds(late_after_));
    if (failed_) return FetchResult::kFailed;
    if (code != CURLE_OK) return Problem(FetchResult::kFailed, errors_[0] ? errors_ : curl_easy_strerror(code));
    if (!opened_ && !Open()) return FetchResult::kFailed;
    if (!pending_.empty() && !Block(pending_)) return FetchResult::kFailed;
    return go_ ? FetchResult::kCompleted : Problem(FetchResult::kCancelled, "cancelled");
  }

  const std::string& ProblemText() const { return problem_; }
  char* ErrorBuffer() { return errors_; }

  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<Transfer*>(self)->Take(std::string_view(data, size * count)) ? size * count : 0;
  }

  // Called while the transfer runs, idle or not (about once a second at
  // the least): stops it when it was cancelled or has taken too long.
  static int OnProgress(void* self, curl_off_t announced, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(self);
    if (!transfer.go_) return 1;
    const std::chrono::milliseconds allowed =
        transfer.allowance_(announced > 0 ? static_cast<std::uint64_t>(announced) : 0);
    if (std::chrono::steady_clock::now() - transfer.started_ <= allowed) return 0;
    transfer.late_ = true;
    transfer.late_after_ = allowed;
    return 1;
  }

 private:
  bool Take(std::string_view data) {
    if (!go_ || failed_) return false;
    if (!opened_ && !Open()) return false;
    received_ += data.size();
    if (received_ > limit_) return Fail("the answer is larger than " + std::to_string(limit_) + " bytes");
    pending_.append(data);
    std::size_t at = 0;
    for (; pending_.size() - at >= HttpDownloader::kBlockSize; at += HttpDownloader::kBlockSize) {
      if (!Block(std::string_view(pending_).substr(at, HttpDownloader::kBlockSize))) return false;
      if (!go_) return false;
    }
    pending_.erase(0, at);
    return true;
  }

  bool Block(std::string_view block) { return hooks_.block(block) || Fail("the download could not be stored"); }

  // The answer's status and length are known once its body starts.
  bool Open() {
    opened_ = true;
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return Fail("the server answered " + std::to_string(status));
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && static_cast<std::uint64_t>(length) > limit_) {
      return Fail("the answer is larger than " + std::to_string(limit_) + " bytes");
    }
    return hooks_.opened(length > 0 ? static_cast<std::uint64_t>(length) : 0) ||
           Fail("the download could not be stored");
  }

  bool Fail(std::string problem) {
    failed_ = true;
    problem_ = std::move(problem);
    return false;
  }

  FetchResult Problem(FetchResult result, std::string problem) {
    problem_ = std::move(problem);
    return result;
  }

  CURL* curl_;
  std::size_t limit_;
  Allowance allowance_;
  const std::atomic<bool>& go_;
  const TransferHooks& hooks_;
  std::chrono::steady_clock::time_point started_;
  bool opened_ = false;
  bool failed_ = false;
  bool late_ = false;
  std::chrono::milliseconds late_after_{0};
  std::size_t received_ = 0;
  std::string pending_;
  std::string problem_;
  char errors_[CURL_ERROR_SIZE] = {};
};

// Sets up a GET of url whose answer goes to transfer.
void SetUpRequest(CURL* c, const std::string& url, curl_slist* headers, Transfer& transfer) {
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, HttpDownloader::kUserAgent);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A download asked for over HTTPS stays on HTTPS through redirects.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(url) ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, transfer.ErrorBuffer());
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(HttpDownloader::kBlockSize));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
}

std::unique_ptr<curl_slist, ListCleanup> RequestHeaders() {
  curl_slist* list = nullptr;
  for (const char* header : {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"}) {
    curl_slist* grown = curl_slist_append(list, header);
    if (!grown) break;
    list = grown;
  }
  return std::unique_ptr<curl_slist, ListCleanup>(list);
}

class FileOut {
 public:
  explicit FileOut(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    // Created anew: a link put there in the meantime is not followed.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  ~FileOut() { Close(); }
  FileOut(const FileOut&) = delete;
  FileOut& operator=(const FileOut&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  bool Close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_ = -1;
};

// Runs one GET of url with at most limit body bytes, ended when it takes
// longer than the allowance; problem tells why it did not complete.
FetchResult Get(const std::string& url, std::size_t limit, Allowance allowance, const std::atomic<bool>& go,
                const TransferHooks& hooks, std::string& problem) {
  problem.clear();
  const std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  if (!curl) {
    problem = "no HTTP session could be set up";
    return FetchResult::kNoHandle;
  }
  const auto headers = RequestHeaders();
  Transfer transfer(curl.get(), limit, std::move(allowance), go, hooks);
  SetUpRequest(curl.get(), url, headers.get(), transfer);
  hooks.ready();
  const FetchResult result = transfer.Run();
  if (result != FetchResult::kCompleted) problem = transfer.ProblemText();
  return result;
}

}  // namespace

std::chrono::milliseconds TransferDeadlines::ForFile(std::uint64_t bytes) const {
  const std::uint64_t rate = std::max<std::uint64_t>(file_bytes_per_second, 1);
  return file_base + std::chrono::milliseconds(bytes / rate * 1000 + bytes % rate * 1000 / rate);
}

HttpDownloader::HttpDownloader(TransferDeadlines deadlines) : deadlines_(deadlines) { InitCurlOnce(); }

FetchResult HttpDownloader::FetchText(const std::string& url, std::string& text) {
  continue_ = true;
  std::string body;
  const TransferHooks hooks{[] {}, [](std::uint64_t) { return true; },
                            [&body](std::string_view block) {
                              body.append(block);
                              return true;
                            }};
  const std::chrono::milliseconds allowed = deadlines_.text;
  const FetchResult result = Get(
      url, kMaxTextBytes, [allowed](std::uint64_t) { return allowed; }, continue_, hooks, problem_);
  if (result == FetchResult::kCompleted) text = body.substr(0, body.find('\0'));
  return result;
}

FetchResult HttpDownloader::FetchFile(const std::string& url, const std::filesystem::path& path,
                                      const ProgressSink& sink, std::size_t max_bytes) {
  const auto post = [this, &sink](int value) {
    value = std::min(value, 100);
    if (!sink || value == last_progress_) return;
    last_progress_ = value;
    sink(value);
  };
  post(0);
  continue_ = true;
  std::unique_ptr<FileOut> file;
  std::uint64_t blocks = 0;
  std::uint64_t sum = 0;
  const TransferHooks hooks{[&] { post(2); },
                            [&](std::uint64_t content_length) {
                              post(8);
                              file = std::make_unique<FileOut>(path);
                              if (!file->IsOpen()) return false;
                              blocks = content_length / kBlockSize;
                              post(10);
                              return true;
                            },
                            [&](std::string_view block) {
                              if (!file->Write(block)) return false;
                              sum += 90;
                              if (blocks > 0) post(static_cast<int>(std::min<std::uint64_t>(sum / blocks + 10, 100)));
                              return true;
                            }};
  const TransferDeadlines deadlines = deadlines_;
  const auto allowance = [deadlines, max_bytes](std::uint64_t announced) {
    return deadlines.ForFile(announced > 0 ? announced : max_bytes);
  };
  FetchResult result = Get(url, max_bytes, allowance, continue_, hooks, problem_);
  if (file && !file->Close() && result == FetchResult::kCompleted) {
    result = FetchResult::kFailed;
    problem_ = "the download could not be stored";
  }
  if (result != FetchResult::kCompleted) {
    // Whatever is at path is a partial body or an older download.
    std::error_code error;
    std::filesystem::remove(path, error);
    return result;
  }
  post(100);
  return result;
}

}  // namespace korvane
