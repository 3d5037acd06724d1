/*
 * Checks the shared text and colour helpers by running fixed cases through free functions that
 * share no state. A failing case prints its input, so it names itself: UTF-8 checking and
 * escaping, character-based length and prefix, UTF-16LE decoding, and integer, hex and colour
 * parsing.
 */
#include <gtest/gtest.h>

#include "common/colour.hpp"
#include "common/text.hpp"

namespace korvane {

TEST(Utf8, ValidityFollowsTheEncodingRules) {
  const std::pair<std::string_view, bool> cases[] = {{"", true},
                                                     {"Aim", true},
                                                     {"\xC3\xA9", true},
                                                     {"\xE2\x82\xAC", true},
                                                     {"\xF0\x9F\x96\xB1", true},
                                                     {"Aim\xFF", false},
                                                     {"\xC3", false},
                                                     {"\xC0\xAF", false},
                                                     {"\xED\xA0\x80", false},
                                                     {"\xF4\x90\x80\x80", false},
                                                     {"\x80", false},
                                                     {"\xE2\x82", false},
                                                     {"\xE2(\xA1", false}};
  for (const auto& [text, valid] : cases) {
    std::string bytes;
    // The failure message lists the case's bytes as hex, because the text itself may not print;
    // substr(2) drops the first two characters of each Hex4 result.
    for (const char c : text) bytes += Hex4(static_cast<unsigned char>(c)).substr(2) + " ";
    EXPECT_EQ(IsValidUtf8(text), valid) << bytes;
  }
}
namespace {

// Text a terminal would take as commands comes out as escapes: C0 controls
// and DEL as \x.., C1 controls as \u00.., bytes that are no UTF-8 as \x..
// (a stray byte of 0x80 to 0x9F counts as a control: an 8-bit terminal takes
// it as one); every other character as it was.
TEST(Utf8, ControlCharactersAreFoundAndEscaped) {
  // The CSI case is split into two literals because a \x escape takes every hex digit that
  // follows, so the '2' would join it.
  const struct {
    const char* text;
    bool control;
    const char* escaped;
  } cases[] = {
      {"Spray ✦ 日本", false, "Spray ✦ 日本"},
      {"\x1b]0;owned\x07", true, "\\x1b]0;owned\\x07"},
      {"a\nb\tc\rd", true, "a\\x0ab\\x09c\\x0dd"},
      {"del\x7f", true, "del\\x7f"},
      {"csi \xc2\x9b"
       "2J, nel \xc2\x85",
       true, "csi \\u009b2J, nel \\u0085"},
      {"nbsp \xc2\xa0 stays", false, "nbsp \xc2\xa0 stays"},
      {"raw \x9b and \xff", true, "raw \\x9b and \\xff"},
      {"cut \xe2\x9c", true, "cut \\xe2\\x9c"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korvane::HasControlCharacter(c.text), c.control) << c.text;
    EXPECT_EQ(korvane::EscapedControls(c.text), c.escaped) << c.text;
  }
  // The explicit length keeps the trailing NUL, where a plain literal would end; it is escaped as
  // \x00 like any other C0 control.
  EXPECT_EQ(korvane::EscapedControls(std::string("nul\0", 4)), "nul\\x00");
}

TEST(LeadingNumber, ReadsLeadingDigitsLikeTheCLibrary) {
  // As with atoi, leading spaces and one sign are taken and digits stop at the first other
  // character, so '0x10' yields 0; values past int's range clamp to INT_MAX or INT_MIN instead of
  // wrapping.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},
      {"  17abc", 17},
      {"-5", -5},
      {"+8", 8},
      {"", 0},
      {"abc", 0},
      {"12.5", 12},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"0x10", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LeadingNumber(text), expected) << text;
}

TEST(ParseHex, AcceptsOptionalPrefixAndRejectsJunk) {
  EXPECT_EQ(ParseHex("3A7C"), 0x3A7Cu);
  EXPECT_EQ(ParseHex("0x1a"), 0x1Au);
  EXPECT_EQ(ParseHex("zz"), std::nullopt);
  EXPECT_EQ(ParseHex(""), std::nullopt);
  EXPECT_EQ(ParseHex("0x"), std::nullopt);
}

TEST(Utf8, PrefixNeverCutsAMultiByteSequence) {
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // a é 中 😀 z
  EXPECT_EQ(Utf8Length(text), 5u);
  // Three characters are a, é and 中, which take 1 + 2 + 3 = 6 bytes; a count past the end returns
  // the whole text.
  EXPECT_EQ(Utf8Prefix(text, 3), "a\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Utf8Prefix(text, 4), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8Prefix(text, 10), text);
}

TEST(Utf16, DecodesSurrogatePairsAndReplacesLoneSurrogates) {
  const std::string pair("\x3D\xD8\x00\xDE", 4);  // U+1F600
  EXPECT_EQ(Utf16LeToUtf8(pair), "\xF0\x9F\x98\x80");
  const std::string lone("\x3D\xD8\x41\x00", 4);
  // A high surrogate followed by a non-surrogate unit becomes U+FFFD, and that unit is still
  // decoded on its own.
  EXPECT_EQ(Utf16LeToUtf8(lone),
            "\xEF\xBF\xBD"
            "A");
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x41", 1)), "");  // odd trailing byte ignored
}

TEST(Colour, TextFollowsTheDefinitionFileRule) {
  // The first hex pair lands in the low byte: '#FF8000' is 0x0080FF, or 33023. The leading
  // character is skipped whatever it is. Missing pairs read as zero, and a lone trailing digit
  // ('#10203') reads as 0x03.
  const std::pair<const char*, int> cases[] = {
      {"#FF8000", 33023}, {"#0000FF", 16711680}, {"#F", 0},        {"#", 0}, {"", 0}, {"#FFFFFFF", 0}, {"#FF", 255},
      {"#FF80", 33023},   {"#10203", 0x032010},  {"xFF0000", 255},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ColourFromText(text), expected) << text;
  EXPECT_EQ(StrictColourFromText("#FF8000"), 33023);
  EXPECT_EQ(StrictColourFromText("#FF80"), std::nullopt);
  EXPECT_EQ(StrictColourFromText("#GG0000"), std::nullopt);
  EXPECT_EQ(ColourToHex(33023), "FF8000");
}

}  // namespace
}  // namespace korvane
