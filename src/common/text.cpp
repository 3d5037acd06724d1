/*
 * Text helpers shared by the readers: lenient and strict number parsing, hex output, UTF-8 checks,
 * repair and escaping, UTF-16LE conversion, and small string builders. SequenceAt is the UTF-8
 * decoder that the validity, control and escaping checks step through.
 */
#include "common/text.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace korvane {

// Skips leading whitespace, reads an optional sign and then digits up to the first non-digit; text
// without digits gives 0. Out-of-range results saturate: "99999999999" gives INT_MAX and
// "-99999999999" gives INT_MIN.
int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping just past INT_MAX+1 keeps the long long from overflowing, while still leaving room
    // for "-2147483648" to give INT_MIN exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The first digit, a dot, then the last two digits: "123" gives "1.23", "1234" gives "1.34", and
// "12" gives "1.12", because with two digits last_two is 0.
std::string DottedVersion(std::string_view digits) {
  if (digits.empty()) return {};
  const std::size_t last_two = digits.size() >= 2 ? digits.size() - 2 : 0;
  return std::string(digits.substr(0, 1)) + "." + std::string(digits.substr(last_two));
}

std::optional<unsigned> ParseHex(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  // "0x" alone is empty after the prefix and is refused. At most 8 digits are accepted, so each
  // result fits in 32 bits.
  if (text.empty() || text.size() > 8) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// Strict parsing: an optional sign followed by digits only, with no spaces. "", "+" and " 5" all
// give nullopt. Ten digits at most keep the long long sum from overflowing before the range check.
std::optional<int> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  }
  long long value = 0;
  for (std::size_t j = i; j < text.size(); ++j) value = value * 10 + (text[j] - '0');
  if (text[0] == '-') value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

namespace {

// Expects a code point of at most 0x10FFFF that is not a surrogate, which is what Utf16LeToUtf8
// passes.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// C0 controls, DEL and the C1 controls U+0080 to U+009F.
bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

// The length of the valid UTF-8 sequence text starts with, its code point
// in point; 0 when text does not start with one.
std::size_t SequenceAt(std::string_view text, char32_t& point) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t extra = 0;
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    point = lead & 0x07;
  } else {
    return 0;
  }
  // The lead byte needs all of its continuation bytes to be present.
  if (text.size() <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and points above U+10FFFF. For example, C0 80 decodes to 0,
  // which is below 0x80, so it gives 0.
  if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return extra + 1;
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(bytes.size());
  // An odd trailing byte is dropped.
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
        // Example: D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
        u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
        ++i;
      } else {
        // A high surrogate that is not followed by a low one, like a lone low surrogate, becomes
        // U+FFFD.
        u = kReplacement;
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = kReplacement;
    }
    AppendUtf8(out, u);
  }
  return out;
}

// Counts the bytes that are not continuation bytes, so a stray continuation byte counts nothing.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!IsContinuation(c)) ++count;
  }
  return count;
}

// Cuts just before the lead byte of character max_chars+1, so a multibyte character is never
// split.
std::string Utf8Prefix(std::string_view text, std::size_t max_chars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(text[i])) {
      if (chars == max_chars) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

std::string_view Trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// At each byte, tries lengths 1 to 4 until the piece is valid UTF-8. When none is valid, it writes
// U+FFFD and moves on by one byte.
std::string RepairedUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string repaired;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    while (length <= 4 && !IsValidUtf8(text.substr(i, length))) ++length;
    if (length > 4 || i + length > text.size()) {
      repaired += "\xEF\xBF\xBD";
      ++i;
    } else {
      repaired += text.substr(i, length);
      i += length;
    }
  }
  return repaired;
}

// Each "%d" takes the next number. Once the numbers run out, any further "%d" stays as text, and
// surplus numbers are ignored: "%d of %d" with {3} gives "3 of %d".
std::string FillNumbers(std::string_view pattern, std::initializer_list<long long> numbers) {
  std::string filled;
  auto next = numbers.begin();
  for (std::size_t at = 0; at < pattern.size();) {
    if (pattern.substr(at, 2) == "%d" && next != numbers.end()) {
      filled += std::to_string(*next++);
      at += 2;
    } else {
      filled += pattern[at++];
    }
  }
  return filled;
}

std::string JoinedText(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

// Only the low 16 bits are used, in upper-case digits: 0x12345 gives "2345".
std::string Hex4(unsigned value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  char32_t point = 0;
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    length = SequenceAt(text.substr(i), point);
    if (length == 0) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  char32_t point = 0;
  for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
    // An invalid byte is stepped over as a single byte and judged by its own value, so a lone 0x85
    // counts as a C1 control.
    length = std::max<std::size_t>(SequenceAt(text.substr(i), point), 1);
    if (length == 1 ? IsControl(static_cast<unsigned char>(text[i])) : IsControl(point)) return true;
  }
  return false;
}

std::string EscapedControls(std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  char32_t point = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceAt(text.substr(i), point);
    // Invalid bytes and one-byte controls become \xHH; a tab gives "\x09".
    if (length == 0 || (length == 1 && IsControl(point))) {
      const auto byte = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0xF];
      ++i;
    } else if (IsControl(point)) {
      out += "\\u00";
      out += kDigits[point >> 4];
      out += kDigits[point & 0xF];
      i += length;
    } else {
      out += text.substr(i, length);
      i += length;
    }
  }
  return out;
}

// Only ASCII letters, digits, '_' and '-' are allowed, so no dot or slash can appear and the stem
// cannot name a parent folder or add a path part. An empty stem gives false.
bool IsSafeFileStem(std::string_view stem) {
  return !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace korvane
