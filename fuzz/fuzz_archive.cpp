// The platform's archive reader on arbitrary bytes. The first byte chooses the form: the input
// as the whole archive file (its header, key tag and table checks), or the input as the plain
// file table and contents of an archive whose header, key tag, scrambling and table checksum
// the target writes itself, so that the offsets, sizes and names of the entries are what varies.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "db/database.h"
#include "fuzz/fuzz_game.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

std::string kKey;  // the game's own archive key, so the shipped archive is a seed

// The format's checksum and finaliser are the platform's own, so that a sealed archive passes
// the key and checksum checks.
uint64_t fnv1a(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ULL) {
  return archiveFnv1a(p, n, h);
}
uint64_t mix(uint64_t z) { return archiveMix(z); }
void put(std::vector<uint8_t>& v, uint64_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// An archive whose entry count, plain table records and contents come from the input: the
// first byte is the count, the next two the records' length, then the records, then the
// contents; the header, key tag, table checksum and scrambling are made here.
std::vector<uint8_t> sealed(const uint8_t* in, size_t size) {
  if (size < 3) return {};
  const uint32_t count = in[0];
  size_t records = static_cast<size_t>(in[1]) | static_cast<size_t>(in[2]) << 8;
  in += 3;
  size -= 3;
  if (records > size) records = size;
  const uint64_t nonce = 0x1234567890abcdefULL;
  uint8_t n[8];
  for (int i = 0; i < 8; ++i) n[i] = static_cast<uint8_t>(nonce >> (8 * i));
  const uint64_t seed =
      fnv1a(n, 8, fnv1a(reinterpret_cast<const uint8_t*>(kKey.data()), kKey.size()));
  std::vector<uint8_t> file = {'L', 'F', 'A', 'R', 'C', 'H', '0', '1'};
  put(file, nonce, 8);
  put(file, mix(seed ^ 0x6c616e7465726e21ULL), 8);
  put(file, count, 4);
  put(file, records + 8, 4);
  file.insert(file.end(), in, in + records);
  put(file, fnv1a(in, records), 8);
  file.insert(file.end(), in + records, in + size);
  for (size_t pos = 32; pos < file.size(); ++pos) {
    const uint64_t word = mix(seed + (pos / 8) * 0x9E3779B97F4A7C15ULL);
    file[pos] ^= static_cast<uint8_t>(word >> (8 * (pos % 8)));
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterGameCopy();
  kKey = dbReadArchiveKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    file = sealed(data + 1, size - 1);
  } else {
    file.assign(data + 1, data + size);
  }
  if (!fuzzWrite("fuzz.rvk5", file.data(), file.size())) return 0;
  std::vector<ArchiveEntry> entries;
  std::string error;
  if (archiveList("fuzz.rvk5", kKey, entries, error) == 0) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const ArchiveEntry& e = entries[i];
      bool first = true;  // a name listed twice is read from its first record
      for (size_t k = 0; k < i && first; ++k) first = entries[k].name != e.name;
      std::vector<uint8_t> bytes;
      if (archiveRead("fuzz.rvk5", kKey, e.name, bytes) == 0 && first && bytes.size() != e.size)
        __builtin_trap();  // a read entry has the size its record gives
    }
  }
  return 0;
}
