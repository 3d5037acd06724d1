#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The longest version text a server's version file may hold.
inline constexpr std::size_t kMaxVersionLength = 15;

// How a version text is written where it comes from. The program's own
// versions are dotted ("1.0.2"). A mouse tells its firmware version as the
// digits of its release number ("103" for 1.03), while the firmware server
// may write the same number dotted ("1.04").
enum class VersionForm { kSoftware, kFirmware };

// Whether text can be a version at all: 1 to kMaxVersionLength characters,
// each a letter, a digit, ".", "_" or "-". Anything else a server sends is
// no offer.
bool IsVersionText(std::string_view text);

// The numbers of a version, in the one form both sides are compared in: a
// leading "v" or "V" is dropped and the rest split at every "."; each part
// counts by its leading digits ("2-rc1" is 2). A firmware version without a
// dot is its release number's digits: all but the last two are the major
// part, the last two the minor one, so "103" gives 1, 3 as "1.03" does.
// nullopt when the text is not a version, a part does not start with a
// digit, or a firmware version without a dot holds letters (a release
// number in hexadecimal): such a version cannot be compared.
std::optional<std::vector<std::uint64_t>> VersionParts(std::string_view text, VersionForm form);

// Compares an installed version with an offered one, part by part as
// numbers, a missing part counting as 0 ("1.1" equals "1.1.0"): -1 when the
// installed one is greater, 1 when the offered one is, 0 when they are equal;
// nullopt when either cannot be compared.
std::optional<int> CompareVersions(std::string_view installed, std::string_view offered, VersionForm form);

// Whether offered is strictly newer than installed; false when either cannot
// be compared, so a text in an unexpected form is never offered.
bool IsNewerVersion(std::string_view installed, std::string_view offered, VersionForm form);

// A version as every window and line of the program spells it: "v" and the
// version, a firmware release number with its point put in ("v1.06" for
// "106" and for "1.06", "v1.0.2" for the program's "1.0.2").
std::string ShownVersion(std::string_view text, VersionForm form);

}  // namespace korvane
