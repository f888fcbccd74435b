// Code-page conversion: Shift-JIS (CP932) <-> UTF-8 round trips, the characters only CP932
// holds, and bounded destinations that are never cut inside a character.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// Runs convertCodePage and its string wrappers over tables of Shift-JIS and UTF-8 texts. Plain
// literals supply the Shift-JIS side and u8 literals the UTF-8 side, so the tables depend on the
// compiler's execution character set, which one test checks directly. The other tables cover
// destinations too small for the text and input that cannot be converted. Results are compared
// both as text and as the returned byte count, which leaves out the terminator.
struct Pair {
  const char* name;
  std::string sjis;  // Shift-JIS bytes (literals compile to CP932)
  std::string utf8;
};

const Pair kPairs[] = {
    {"ascii", "Skip_Off.png", u8"Skip_Off.png"},
    {"kana and kanji", "貴方にとって自殺は、", u8"貴方にとって自殺は、"},
    {"circled digit (NEC row 13)", "①", u8"①"},
    {"roman numeral (NEC row 13)", "Ⅳ", u8"Ⅳ"},
    {"ligature sign (NEC row 13)", "㈱", u8"㈱"},
    {"IBM extension kanji", "髙", u8"髙"},
    {"IBM extension small roman", "ⅰ", u8"ⅰ"},
    {"fullwidth tilde", "\x81\x60", u8"～"},
    {"half-width kana", "\xB1\xB2\xB3", u8"ｱｲｳ"},
    {"0x5C as a second byte", "\x83\x5C\x95\x5C", u8"ソ表"},
    {"mixed", "Vessaline ~ヴェサリン~ 体験版", u8"Vessaline ~ヴェサリン~ 体験版"},
};

class CodePagePairs : public ::testing::TestWithParam<Pair> {};

// Expects exact bytes in both directions, so a table entry must be the preferred spelling of its
// character. Three half-width kana bytes, for example, become nine UTF-8 bytes and shrink back to
// three.
TEST_P(CodePagePairs, ConvertBothWays) {
  const Pair& p = GetParam();
  char buf[256];
  ASSERT_EQ(convertCodePage(932, p.sjis.c_str(), 65001, buf, sizeof buf),
            static_cast<int>(p.utf8.size()));
  EXPECT_EQ(std::string(buf), p.utf8);
  ASSERT_EQ(convertCodePage(65001, p.utf8.c_str(), 932, buf, sizeof buf),
            static_cast<int>(p.sjis.size()));
  EXPECT_EQ(std::string(buf), p.sjis);
  // The string versions must give the same bytes as the buffer version.
  EXPECT_EQ(sjisToUtf8(p.sjis), p.utf8);
  EXPECT_EQ(utf8ToSjis(p.utf8), p.sjis);
  EXPECT_EQ(utf8ToSjis(sjisToUtf8(p.sjis)), p.sjis);
}

// Characters other than letters and digits become underscores, so "circled digit (NEC row 13)"
// gives "circled_digit__NEC_row_13_". Two names that differ just in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Characters, CodePagePairs, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// Guards the other tables: if the compiler stored plain literals in another encoding, their
// Shift-JIS side would no longer be Shift-JIS.
TEST(CodePage, LiteralsAreShiftJisBytes) {
  EXPECT_EQ(std::string("①"), "\x87\x40");
  EXPECT_EQ(std::string("髙"), "\xFB\xFC");
  EXPECT_EQ(std::string("ｱ"), "\xB1");
}

// Not a round trip, so it cannot be a row of kPairs: ED 40 reads as the character, but writing it
// gives FA 5C.
TEST(CodePage, NecSelectedIbmExtensionReadsAsTheSameCharacter) {
  // Rows 0xED/0xEE duplicate the IBM extension: both read as U+7E8A, written back as 0xFA5C.
  EXPECT_EQ(sjisToUtf8("\xED\x40"), u8"纊");
  EXPECT_EQ(utf8ToSjis(u8"纊"), "\xFA\x5C");
}

struct Bound {
  int from, to;
  std::string text;
  // Counts the terminator, so a size of 4 leaves 3 bytes for text.
  int destSize;
  std::string expected;
};

class CodePageBounds : public ::testing::TestWithParam<Bound> {};

TEST_P(CodePageBounds, CutsOnACharacterBoundary) {
  const Bound& b = GetParam();
  char buf[64];
  // The filler makes a write past destSize visible: the loop below expects each later byte of the
  // buffer still to be 'X'.
  std::memset(buf, 'X', sizeof buf);
  const int n = convertCodePage(b.from, b.text.c_str(), b.to, buf, b.destSize);
  EXPECT_EQ(n, static_cast<int>(b.expected.size()));
  EXPECT_EQ(std::string(buf), b.expected);
  for (int i = b.destSize; i < static_cast<int>(sizeof buf); ++i)
    ASSERT_EQ(buf[i], 'X') << "wrote past destSize at " << i;
}

// With size 4, the first あ takes 2 of the 3 usable bytes, and the next needs 2 but finds 1, so the
// result is "あ". Size 7 holds three characters exactly. Towards UTF-8, ① takes 3 bytes, so sizes 4
// to 6 hold one and size 7 holds two.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CodePageBounds,
    ::testing::Values(
        // UTF-8 -> Shift-JIS: double-byte characters are never split.
        Bound{65001, 932, u8"あいう", 1, ""}, Bound{65001, 932, u8"あいう", 2, ""},
        Bound{65001, 932, u8"あいう", 3, "あ"}, Bound{65001, 932, u8"あいう", 4, "あ"},
        Bound{65001, 932, u8"あいう", 6, "あい"}, Bound{65001, 932, u8"あいう", 7, "あいう"},
        Bound{65001, 932, u8"aｱあ", 3, "aｱ"}, Bound{65001, 932, u8"aｱあ", 4, "aｱ"},
        Bound{65001, 932, u8"aｱあ", 5, "aｱあ"}, Bound{65001, 932, u8"ソ表", 4, "\x83\x5C"},
        // Shift-JIS -> UTF-8: three-byte characters are never split.
        Bound{932, 65001, "①①", 3, ""}, Bound{932, 65001, "①①", 4, u8"①"},
        Bound{932, 65001, "①①", 6, u8"①"}, Bound{932, 65001, "①①", 7, u8"①①"},
        Bound{932, 65001, "ｱ", 3, ""}, Bound{932, 65001, "ｱ", 4, u8"ｱ"}));

// The buffer is preset to "old" so that an early return is told apart from one that empties the
// destination. An unsupported code page and a null source both must leave an empty string, so a
// caller that ignores -1 shows no stale text.
TEST(CodePage, FailuresLeaveAnEmptyDestination) {
  char buf[16];
  std::strcpy(buf, "old");
  EXPECT_EQ(convertCodePage(1252, "abc", 932, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "old");
  EXPECT_EQ(convertCodePage(932, nullptr, 65001, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "old");
  EXPECT_EQ(convertCodePage(932, "abc", 65001, buf, 0), -1);
  EXPECT_STREQ(buf, "old");  // no room even for the terminator: untouched
  // Without a destination there is nothing to empty, so the null check has to come before any
  // write.
  EXPECT_EQ(convertCodePage(932, "abc", 65001, nullptr, 8), -1);
}

TEST(CodePage, EmptyTextConvertsToEmpty) {
  char buf[8];
  std::strcpy(buf, "old");
  // Returns 0, not -1: nothing to convert is a success, and the terminator still replaces the old
  // text.
  EXPECT_EQ(convertCodePage(65001, "", 932, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

struct Bad {
  int from, to;
  std::string text;
  std::string expected;
};

class CodePageBadInput : public ::testing::TestWithParam<Bad> {};

// Bad input is not an error: the return value is the length of the text with its replacements,
// never -1 in these cases.
TEST_P(CodePageBadInput, BecomesAQuestionMarkAndTheRestIsKept) {
  const Bad& b = GetParam();
  char buf[64];
  const int n = convertCodePage(b.from, b.text.c_str(), b.to, buf, sizeof buf);
  EXPECT_EQ(std::string(buf), b.expected);
  EXPECT_EQ(n, static_cast<int>(b.expected.size()));
}

// A bad trail byte is not swallowed: in 81 20 7A the lead becomes "?" and the space and z are
// kept. The emoji is four UTF-8 bytes but gives a single "?". The literal "\xFF" is split from "b"
// because b is a hex digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageBadInput,
    ::testing::Values(Bad{932, 65001, "a\x81", u8"a?"},       // lead byte at the end
                      Bad{932, 65001, "\x81\x20z", u8"? z"},  // lead byte, bad trail
                      Bad{65001, 932, u8"x😀y", "x?y"},        // no CP932 character
                      Bad{65001, 932, "a\xC3", "a?"},         // cut UTF-8 sequence
                      Bad{65001, 932,
                          "\xFF"
                          "b",
                          "?b"}));  // invalid UTF-8 byte

}  // namespace
