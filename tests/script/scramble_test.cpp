// Script scrambling: the byte rule, round trips through the loader's text-mode view, and the
// check that finds the characters whose scrambled byte would not read back.
#include "script/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scrambling values of the tests (the shipped pair lives only in the demo's data).
constexpr int kElem = 0x31;
constexpr int kKey = 0x57;

TEST(Scramble, EvenPositionsAddTheKeyOddPositionsSubtractElem) {
  EXPECT_EQ(scrambleByte(0x41, 0, 0, 5), 0x46);
  EXPECT_EQ(scrambleByte(0x41, 1, 5, 0), 0x3C);
  EXPECT_EQ(scrambleByte(0xFF, 2, 0, 1), 0x00);  // wraps modulo 256
  EXPECT_EQ(scrambleByte(0x00, 3, 1, 0), 0xFF);
  EXPECT_EQ(scrambleByte(0x41, 0, 0, 0x105), 0x46);  // only the low 8 bits count
  for (int b = 0; b < 256; ++b) {
    for (int pos = 0; pos < 2; ++pos) {
      uint8_t s = scrambleByte(static_cast<uint8_t>(b), pos, kElem, kKey);
      EXPECT_EQ(unscrambleByte(s, pos, kElem, kKey), b);
    }
  }
  // Positions restart at every line; LF is stored plain.
  EXPECT_EQ(scrambleText("AA\nAA", 1, 1), "B@\nB@");
  EXPECT_EQ(scrambleText("AB\nAB", 1, 1), "BA\nBA");
}

struct RoundTrip {
  const char* name;
  std::string plain;
};

const RoundTrip kRoundTrips[] = {
    {"OneLine", "@@message,hello\n"},
    {"BlankLines", "\n\n@@name,mess\n\n\n@@message,a$b\n\n"},
    {"DoubleByte", "@@message,貴方にとって自殺は、$①髙～\n@@name,漣\n"},
    {"UnterminatedLastLine", "@@message,one\n@@message,two"},
    {"Empty", ""},
};

class ScrambleRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ScrambleRoundTrip, ReadsBackThroughTheLoadersTextModeView) {
  const std::string& plain = GetParam().plain;
  ASSERT_EQ(scrambleCheck(plain, kElem, kKey).kind, kScrambleIntact);
  std::string stored = scrambleText(plain, kElem, kKey);
  EXPECT_EQ(stored.size(), plain.size());
  EXPECT_EQ(unscrambleText(textModeRead(stored), kElem, kKey), plain);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScrambleRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           return std::string(info.param.name);
                         });

TEST(Scramble, StoredCrLfEndingsReadAsLf) {
  std::string stored = scrambleText("ab\ncd\n", kElem, kKey);
  std::string crlf;
  for (char c : stored) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(unscrambleText(textModeRead(crlf), kElem, kKey), "ab\ncd\n");
}

TEST(Scramble, AByteThatUnscramblesToLfSplitsTheLine) {
  // Position 2 is even: the stored byte LF + key unscrambles to LF; "c" then starts a new line.
  std::string stored = scrambleText("ab", kElem, kKey);
  stored += static_cast<char>('\n' + kKey);
  stored += static_cast<char>(scrambleByte('c', 0, kElem, kKey));
  stored += '\n';
  EXPECT_EQ(unscrambleText(stored, kElem, kKey), "ab\nc\n");
}

TEST(Scramble, TextModeStopsAtEofByte) {
  EXPECT_EQ(textModeRead(std::string("ab\x1A"
                                     "cd",
                                     5)),
            "ab");
  EXPECT_EQ(textModeRead("a\rb\r\n"), "a\rb\n");  // a CR not before LF stays
}

struct FaultCase {
  const char* name;
  int elem, key;
  std::string plain;
  ScrambleFault want;
};

const FaultCase kFaults[] = {
    // "x" (0x78) at an even position + 0x92 = 0x0A.
    {"StoresLf", 0, 0x92, "ab\ncdxy\n", {kScrambleStoresLf, 2, 2}},
    // "q" (0x71) at an odd position - 0x57 = 0x1A.
    {"StoresEof", 0x57, 0, "aq\n", {kScrambleStoresEof, 1, 1}},
    // "z" (0x7A) + 0x93 = 0x0D just before the LF.
    {"StoresCrBeforeLineEnd", 0, 0x93, "abz\n", {kScrambleStoresCrAtEnd, 1, 2}},
    // The same CR inside a line reads back unchanged.
    {"CrInsideALineIsFine", 0, 0x93, "zab\n", {kScrambleIntact, 0, 0}},
    // A CR at the end of an unterminated last line reads back as well.
    {"CrAtTheEndOfTheFileIsFine", 0, 0x93, "z", {kScrambleIntact, 0, 0}},
};

class ScrambleFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScrambleFaults, NameLineAndPosition) {
  const FaultCase& c = GetParam();
  ScrambleFault f = scrambleCheck(c.plain, c.elem, c.key);
  EXPECT_EQ(f.kind, c.want.kind);
  EXPECT_EQ(f.line, c.want.line);
  EXPECT_EQ(f.offset, c.want.offset);
  // What the check accepts reads back intact; what it refuses does not.
  std::string back =
      unscrambleText(textModeRead(scrambleText(c.plain, c.elem, c.key)), c.elem, c.key);
  EXPECT_EQ(back == c.plain, c.want.kind == kScrambleIntact);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrambleFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
