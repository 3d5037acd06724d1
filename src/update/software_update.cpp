/*
 * Builds the folder paths, file names and version address for the program's own update, reads the
 * version a server offers, and fetches and unpacks the matching package. FetchOfferedVersion trims
 * the body and accepts it only as a version text. DownloadSoftwareUpdate then uses that same
 * version to name both the zip it downloads and the installer it expects inside.
 */
#include "update/software_update.hpp"

#include "update/package_fetch.hpp"
#include "update/versions.hpp"

namespace korvane {

std::filesystem::path TempFolder(const std::filesystem::path& data_folder) { return data_folder / "temp"; }

std::filesystem::path SoftwarePackageFolder(const std::filesystem::path& temp_folder) {
  return temp_folder / "software";
}

OfferedVersion FetchOfferedVersion(HttpDownloader& downloader, const std::string& url) {
  std::string text;
  // A failed fetch gives no version and the downloader's own account of why.
  if (downloader.FetchText(url, text) != FetchResult::kCompleted) return {std::nullopt, downloader.LastProblem()};
  // A version file written by a text editor or echo ends with a line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.pop_back();
  }
  // The version also names the package files: nothing but a version text.
  if (!IsVersionText(text)) return {std::nullopt, "the version file holds no version"};
  return {text, {}};
}

std::string SoftwarePackageName(const std::string& version) { return "Mouse-Setup-" + version + ".zip"; }

std::string SoftwareInstallerName(const std::string& version) { return "Mouse-Setup-" + version + ".deb"; }

std::string SoftwareVersionUrl(const std::string& address) { return JoinUrl(address, "version"); }

SoftwareDownload DownloadSoftwareUpdate(HttpDownloader& downloader, const std::string& address,
                                        const std::string& version, const std::filesystem::path& folder,
                                        const ProgressSink& sink) {
  // Emptying the folder first keeps a file from an earlier download from being found as this one's
  // installer; a folder that cannot be prepared counts as a download problem.
  if (!FreshFolder(folder)) return {UpdateProblem::kDownload, {}};
  const std::string package = SoftwarePackageName(version);
  const std::filesystem::path zip = folder / package;
  UpdateProblem problem = DownloadPackage(downloader, JoinUrl(address, package), zip, sink, kSoftwarePackageLimits);
  // Unpacking runs only after a whole download; either failure ends the call with no installer.
  if (problem == UpdateProblem::kNone) problem = UnpackPackage(zip, folder, kSoftwarePackageLimits);
  if (problem != UpdateProblem::kNone) return {problem, {}};
  const std::filesystem::path installer = folder / SoftwareInstallerName(version);
  std::error_code error;
  // A zip that unpacks but lacks the installer named for this version counts as an unpack problem;
  // the error_code overload reports a filesystem error as false instead of throwing.
  if (!std::filesystem::is_regular_file(installer, error)) return {UpdateProblem::kUnpack, {}};
  return {UpdateProblem::kNone, installer};
}

}  // namespace korvane
