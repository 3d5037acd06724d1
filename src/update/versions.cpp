/*
 * Parses, compares and formats version texts of the two forms VersionForm names. VersionParts
 * brings both forms to one list of numbers, which CompareVersions compares part by part and
 * IsNewerVersion reduces to a yes or no. ShownVersion formats a text without checking it,
 * splitting a dotless firmware number the way VersionParts does.
 */
#include "update/versions.hpp"

#include <algorithm>
#include <cctype>

namespace korvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutPrefix(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  return text;
}

// A release number's digits split into its major and minor parts.
bool IsReleaseNumber(std::string_view text, VersionForm form) {
  return form == VersionForm::kFirmware && !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

std::pair<std::string_view, std::string_view> MajorMinor(std::string_view digits) {
  // For example, "103" splits into "1" and "03", and "7" into "" and "7".
  const std::size_t split = digits.size() > 2 ? digits.size() - 2 : 0;
  return {digits.substr(0, split), digits.substr(split)};
}

std::optional<std::uint64_t> PartValue(std::string_view part) {
  // Digits are read up to the first other character, so "2-rc1" gives 2; IsVersionText allows at
  // most 15 characters, so the value fits in 64 bits.
  if (part.empty() || !IsDigit(part.front())) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : part) {
    if (!IsDigit(c)) break;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

bool IsVersionText(std::string_view text) {
  if (text.empty() || text.size() > kMaxVersionLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

std::optional<std::vector<std::uint64_t>> VersionParts(std::string_view text, VersionForm form) {
  if (!IsVersionText(text)) return std::nullopt;
  text = WithoutPrefix(text);
  std::vector<std::uint64_t> parts;
  if (IsReleaseNumber(text, form)) {
    const auto [major, minor] = MajorMinor(text);
    // The dereferences hold because both parts are all digits and the minor part is never empty
    // here; an empty major part reads as 0.
    parts.push_back(major.empty() ? 0 : *PartValue(major));
    parts.push_back(*PartValue(minor));
    return parts;
  }
  // A release number is shown in hexadecimal: letters in one make it
  // another kind of number.
  if (form == VersionForm::kFirmware && text.find('.') == std::string_view::npos) return std::nullopt;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    // At the last part dot is npos, and the count it gives is capped by substr at the text's end;
    // an empty part, as in "1..2" or a trailing dot, makes the text uncomparable.
    const std::optional<std::uint64_t> value = PartValue(text.substr(start, dot - start));
    if (!value) return std::nullopt;
    parts.push_back(*value);
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<int> CompareVersions(std::string_view installed, std::string_view offered, VersionForm form) {
  const auto a = VersionParts(installed, form);
  const auto b = VersionParts(offered, form);
  if (!a || !b) return std::nullopt;
  for (std::size_t i = 0; i < std::max(a->size(), b->size()); ++i) {
    const std::uint64_t left = i < a->size() ? (*a)[i] : 0;
    const std::uint64_t right = i < b->size() ? (*b)[i] : 0;
    // For example, "1.2" against "1.10": 2 and 10 differ and the offered one is greater, so 1.
    if (left != right) return left > right ? -1 : 1;
  }
  return 0;
}

bool IsNewerVersion(std::string_view installed, std::string_view offered, VersionForm form) {
  return CompareVersions(installed, offered, form) == 1;
}

std::string ShownVersion(std::string_view text, VersionForm form) {
  text = WithoutPrefix(text);
  // A text that is only "v", or empty, shows as nothing.
  if (text.empty()) return {};
  std::string shown = "v";
  if (!IsReleaseNumber(text, form)) return shown.append(text);
  const auto [major, minor] = MajorMinor(text);
  shown.append(major.empty() ? std::string_view("0") : major).append(".");
  // A one-digit minor part gets a leading zero: "7" shows as "v0.07", while "15" shows as "v0.15".
  if (minor.size() < 2) shown.append("0");
  return shown.append(minor);
}

}  // namespace korvane
