/*
 * Fetches an update package: DownloadPackage streams the zip to disk, then CheckPackage compares
 * it with the sha256sum text published beside it, or accepts it on HTTPS alone when no digest
 * could be fetched. UnpackPackage then extracts the zip into a folder FreshFolder emptied and
 * removes the zip. A package that fails any check is deleted, so no later step can read it.
 */
#include "update/package_fetch.hpp"

#include <array>
#include <cctype>
#include <fstream>

#include "common/sha256.hpp"
#include "platform/paths.hpp"
#include "update/zip_unpack.hpp"

namespace korvane {

namespace {

constexpr std::size_t kDigestLength = 64;

}  // namespace

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
}

std::string DigestUrl(const std::string& package_url) { return package_url + ".sha256"; }

std::optional<std::string> DigestOfSha256Sum(std::string_view text) {
  // A text shorter than 64 characters cannot hold a digest and is rejected.
  if (text.size() < kDigestLength) return std::nullopt;
  std::string digest;
  for (std::size_t i = 0; i < kDigestLength; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isxdigit(c)) return std::nullopt;
    digest.push_back(static_cast<char>(std::tolower(c)));
  }
  // The 65th character must separate the digest from the name; a text of exactly 64 digits is
  // accepted.
  if (text.size() > kDigestLength && !std::isspace(static_cast<unsigned char>(text[kDigestLength]))) {
    return std::nullopt;
  }
  return digest;
}

std::optional<std::string> FileSha256(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 sha;
  std::array<char, 64 * 1024> buffer;
  // The last read stops short at end of file but its gcount bytes are still hashed; only bad(),
  // not the eof or fail state, counts as a read error.
  while (in) {
    in.read(buffer.data(), buffer.size());
    const auto count = static_cast<std::size_t>(in.gcount());
    sha.Update(std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), count));
  }
  if (in.bad()) return std::nullopt;
  return sha.FinishHex();
}

UpdateProblem CheckPackage(HttpDownloader& downloader, const std::string& package_url,
                           const std::filesystem::path& file) {
  std::string published;
  UpdateProblem problem = UpdateProblem::kNone;
  if (downloader.FetchText(DigestUrl(package_url), published) == FetchResult::kCompleted) {
    const std::optional<std::string> expected = DigestOfSha256Sum(published);
    // A file that cannot be read gives nullopt, which never equals a parsed digest, so it counts
    // as a mismatch.
    if (!expected || FileSha256(file) != expected) problem = UpdateProblem::kDigestMismatch;
  } else if (package_url.rfind("https://", 0) != 0) {
    problem = UpdateProblem::kDigestMissing;
  }
  if (problem != UpdateProblem::kNone) RemoveQuietly(file);
  return problem;
}

std::string JoinUrl(std::string_view address, std::string_view name) {
  std::string url(address);
  // Example: "a" and "/x" give "a/x"; "a/" and "//x" also give "a/x"; an empty address gives "/x".
  if (url.empty() || url.back() != '/') url.push_back('/');
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  url.append(name);
  return url;
}

bool FreshFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // Removing a folder that does not exist is not an error, so a first download passes this step.
  std::filesystem::remove_all(folder, error);
  return !error && EnsureDirectory(folder);
}

UpdateProblem DownloadPackage(HttpDownloader& downloader, const std::string& url, const std::filesystem::path& zip,
                              const ProgressSink& sink, const PackageLimits& limits) {
  switch (downloader.FetchFile(url, zip, sink, limits.download_bytes)) {
    case FetchResult::kCompleted:
      break;
    case FetchResult::kCancelled:
      return UpdateProblem::kCancelled;
    // kNoHandle and kFailed both come out as kDownload.
    default:
      return UpdateProblem::kDownload;
  }
  return CheckPackage(downloader, url, zip);
}

UpdateProblem UnpackPackage(const std::filesystem::path& zip, const std::filesystem::path& folder,
                            const PackageLimits& limits) {
  const bool unpacked = UnzipAll(zip, folder, limits.unpacked_bytes);
  // The zip is deleted whether the unpacking succeeded or not.
  RemoveQuietly(zip);
  return unpacked ? UpdateProblem::kNone : UpdateProblem::kUnpack;
}

}  // namespace korvane
