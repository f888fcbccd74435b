// Bounded Shift-JIS copies never split a double-byte character.
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One copy case. dstSize counts the terminating NUL, so a size of 4 keeps three bytes of "abcdef"
// and a size of 1 leaves the empty string.
struct CopyCase {
  const char* label;
  std::string src;
  size_t dstSize;
  std::string expected;
};

TEST(Sjis, CopyBoundedCutsOnCharacterBoundary) {
  const std::string a = "あ";  // two bytes in Shift-JIS
  ASSERT_EQ(a.size(), 2u);
  const CopyCase cases[] = {
      {"fits", "abc", 4, "abc"},
      {"single bytes cut", "abcdef", 4, "abc"},
      {"double-byte fits exactly", a + a, 5, a + a},
      {"double-byte would split", "x" + a + a, 5, "x" + a},
      {"half-width kana is one byte", "\xB1\xB2\xB3", 3, "\xB1\xB2"},
      {"empty source", "", 8, ""},
      {"room for the NUL only", a, 1, ""},
      {"lead byte before NUL kept as one byte", "a\x82", 8, "a\x82"},
  };
  for (const CopyCase& c : cases) {
    char dst[16];
    // The filler lets dst[dstSize] reveal an overrun. That needs each dstSize to stay below the 16
    // bytes of dst; the largest here is 8.
    std::memset(dst, 'Z', sizeof dst);
    size_t n = sjisCopyBounded(dst, c.dstSize, c.src.c_str());
    EXPECT_EQ(std::string(dst), c.expected) << c.label;
    EXPECT_EQ(n, c.expected.size()) << c.label;
    EXPECT_EQ(dst[c.dstSize], 'Z') << c.label << ": wrote past the destination";
  }
}

TEST(Sjis, LeadBytes) {
  // The values sit on both edges of the two lead ranges, 0x81 to 0x9F and 0xE0 to 0xFC.
  EXPECT_FALSE(sjisIsLead(0x80));
  EXPECT_TRUE(sjisIsLead(0x81));
  EXPECT_TRUE(sjisIsLead(0x9F));
  EXPECT_FALSE(sjisIsLead(0xA0));
  EXPECT_FALSE(sjisIsLead(0xDF));
  EXPECT_TRUE(sjisIsLead(0xE0));
  EXPECT_TRUE(sjisIsLead(0xFC));
  EXPECT_FALSE(sjisIsLead(0xFD));
}

}  // namespace
