#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "update/http_downloader.hpp"
#include "update/package_fetch.hpp"
#include "update/update_problem.hpp"

namespace korvane {

// Downloads and unpacks go to the data folder's "temp" folder, the
// program's package to its "software" folder.
std::filesystem::path TempFolder(const std::filesystem::path& data_folder);
std::filesystem::path SoftwarePackageFolder(const std::filesystem::path& temp_folder);

// The program's package: a generous bound for an installer.
inline constexpr PackageLimits kSoftwarePackageLimits{256u << 20, 256u << 20};

// What a server's version file offers: its whole body, without the white
// space that ends it, when that is a version text (IsVersionText); else no
// version and, in a few words, why.
struct OfferedVersion {
  std::optional<std::string> version;
  std::string problem;
};
OfferedVersion FetchOfferedVersion(HttpDownloader& downloader, const std::string& url);

// The program's package on the update server and the installer it holds.
std::string SoftwarePackageName(const std::string& version);    // Mouse-Setup-<v>.zip
std::string SoftwareInstallerName(const std::string& version);  // Mouse-Setup-<v>.deb

// The program's version file on the update server.
std::string SoftwareVersionUrl(const std::string& address);

// The outcome of DownloadSoftwareUpdate: the unpacked installer, or why
// there is none.
struct SoftwareDownload {
  UpdateProblem problem = UpdateProblem::kNone;
  std::filesystem::path installer;
};

// Downloads the package of version from the update address into folder
// (emptied first, or created), checks and unpacks it, and finds the
// installer in it. Download progress goes to sink.
SoftwareDownload DownloadSoftwareUpdate(HttpDownloader& downloader, const std::string& address,
                                        const std::string& version, const std::filesystem::path& folder,
                                        const ProgressSink& sink);

}  // namespace korvane
