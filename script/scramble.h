// Script scrambling: byte p of every line (p counted from 0 at the line's start) is stored as the
// plain byte + key at even p and the plain byte - elem at odd p (modulo 256); the line separator
// LF is stored plain. Pure functions shared by the loader, the scenario writer's tool and tests.
#pragma once

#include <cstdint>
#include <string>

// One byte at line position pos (only the low 8 bits of elem and key are used).
uint8_t scrambleByte(uint8_t plain, int pos, int elem, int key);
uint8_t unscrambleByte(uint8_t stored, int pos, int elem, int key);

// Scrambles a plain text (lines separated by LF, stored plain).
std::string scrambleText(const std::string& plain, int elem, int key);
// Unscrambles stored bytes as the loader reads them: a stored LF ends the line, and so does a
// byte that unscrambles to LF. Blank lines are kept (the loader drops them when it stores lines).
std::string unscrambleText(const std::string& stored, int elem, int key);

// The bytes as a C runtime's text-mode read delivers them: CR LF reads as LF, and a byte 0x1A
// ends the file.
std::string textModeRead(const std::string& bytes);

// Why a scrambled text would not read back intact in text mode.
enum ScrambleFaultKind {
  kScrambleIntact = 0,
  kScrambleStoresLf = 1,       // a stored byte would read as LF and split its line
  kScrambleStoresEof = 2,      // a stored byte would read as 0x1A and end the file
  kScrambleStoresCrAtEnd = 3,  // a CR stored just before a line end would be dropped
};
struct ScrambleFault {
  int kind;    // ScrambleFaultKind
  int line;    // 1-based line of the plain text (every LF counts)
  int offset;  // 0-based byte position in that line
};
// Checks that scrambleText(plain, elem, key) reads back as plain through textModeRead and
// unscrambleText. Returns the first fault (kind kScrambleIntact when there is none).
ScrambleFault scrambleCheck(const std::string& plain, int elem, int key);
