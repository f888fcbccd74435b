// Keyed archives: a folder "./NN" shipped as one file "./NN.<ext>". This file owns the format,
// writing (for the scenario writer's tool), listing, reading, and the archive settings the game
// makes at start (archEnable, archSetExtension, archSetKey).
//
// Format (all integers little-endian):
//   header, plain, 32 bytes:
//     0  "LFARCH01"            magic
//     8  u64 nonce             random per archive
//     16 u64 key tag           mix(seed ^ kTagSalt): tells a wrong key at once
//     24 u32 entry count
//     28 u32 table size        bytes of the file table that follows
//   file table, scrambled, at offset 32, one record per file:
//     u16 name length, name (UTF-8, '/' between folders), u64 content offset (from the start of
//     the file), u64 content size, u64 content checksum (FNV-1a 64 of the plain bytes)
//     and after the last record a u64 checksum (FNV-1a 64) of the plain table records.
//   contents, scrambled, one after the other.
// Scrambling: every byte at file offset p (p >= 32) is xor-ed with byte (p % 8) of
// mix(seed + (p / 8) * kGolden), where seed = FNV-1a 64 of the key bytes followed by the nonce
// and mix is the SplitMix64 finaliser. The stream is addressable by offset, so one file is read
// without touching the others. The key is the text the game passes to archSetKey (Shift-JIS
// bytes), used as it is. This hides the contents from casual viewing; it is not encryption.
// Every size and offset is checked against the file before it is used; a damaged file or a wrong
// key fails with -1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/media_internal.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace fs = std::filesystem;

uint64_t archiveFnv1a(const uint8_t* p, size_t n, uint64_t h) {
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ULL;
  }
  return h;
}

uint64_t archiveMix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

namespace {

constexpr char kMagic[8] = {'L', 'F', 'A', 'R', 'C', 'H', '0', '1'};
constexpr uint64_t kHeaderSize = 32;
constexpr uint64_t kTagSalt = 0x6c616e7465726e21ULL;
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kMinRecord = 2 + 8 + 8 + 8;
constexpr uint32_t kMaxTable = 64u << 20;  // a file table larger than this is not ours

struct ArchiveSettings {
  bool enabled = false;   // archEnable
  std::string extension;  // archSetExtension, native (UTF-8), without the dot
  std::string key;        // archSetKey, bytes as given
};
ArchiveSettings& settings() {
  static ArchiveSettings s;
  return s;
}

uint64_t fnv1a(const uint8_t* p, size_t n, uint64_t h = 0xcbf29ce484222325ULL) {
  return archiveFnv1a(p, n, h);
}

uint64_t mix(uint64_t z) { return archiveMix(z); }

uint64_t seedOf(const std::string& key, uint64_t nonce) {
  uint8_t n[8];
  for (int i = 0; i < 8; ++i) n[i] = static_cast<uint8_t>(nonce >> (8 * i));
  uint64_t h = fnv1a(reinterpret_cast<const uint8_t*>(key.data()), key.size());
  return fnv1a(n, 8, h);
}

// Xors bytes that sit at file offset `offset` with the keystream.
void scramble(uint64_t seed, uint64_t offset, uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint64_t pos = offset + i;
    const uint64_t word = mix(seed + (pos / 8) * kGolden);
    for (unsigned b = static_cast<unsigned>(pos % 8); b < 8 && i < n; ++b, ++i)
      p[i] ^= static_cast<uint8_t>(word >> (8 * b));
  }
}

void put(std::vector<uint8_t>& v, uint64_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
uint64_t get(const uint8_t* p, int bytes) {
  uint64_t x = 0;
  for (int i = 0; i < bytes; ++i) x |= static_cast<uint64_t>(p[i]) << (8 * i);
  return x;
}

struct Entry {
  std::string name;
  uint64_t offset;
  uint64_t size;
  uint64_t checksum;
};

// An archive opened with a key: its table, checked.
struct OpenArchive {
  std::ifstream in;
  uint64_t seed = 0;
  std::vector<Entry> entries;
};

bool readAt(std::ifstream& in, uint64_t offset, uint8_t* p, uint64_t n) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in) return false;
  in.read(reinterpret_cast<char*>(p), static_cast<std::streamsize>(n));
  return static_cast<uint64_t>(in.gcount()) == n;
}

int openArchive(const std::string& path, const std::string& key, OpenArchive& a,
                std::string& error) {
  std::error_code ec;
  const uint64_t fileSize = fs::file_size(path, ec);
  if (ec) {
    error = "cannot open " + path;
    return -1;
  }
  a.in.open(path, std::ios::binary);
  if (!a.in) {
    error = "cannot open " + path;
    return -1;
  }
  uint8_t h[kHeaderSize];
  if (fileSize < kHeaderSize || !readAt(a.in, 0, h, kHeaderSize) ||
      std::memcmp(h, kMagic, sizeof kMagic) != 0) {
    error = path + " is not an archive";
    return -1;
  }
  const uint64_t nonce = get(h + 8, 8);
  a.seed = seedOf(key, nonce);
  if (get(h + 16, 8) != mix(a.seed ^ kTagSalt)) {
    error = "wrong key for " + path;
    return -1;
  }
  const uint64_t count = get(h + 24, 4);
  const uint64_t tableSize = get(h + 28, 4);
  if (tableSize > kMaxTable || tableSize < 8 || tableSize > fileSize - kHeaderSize ||
      count > (tableSize - 8) / kMinRecord) {
    error = path + " is damaged (file table)";
    return -1;
  }
  std::vector<uint8_t> table(tableSize);
  if (!readAt(a.in, kHeaderSize, table.data(), tableSize)) {
    error = path + " is damaged (file table)";
    return -1;
  }
  scramble(a.seed, kHeaderSize, table.data(), table.size());
  const uint64_t recordsSize = tableSize - 8;
  if (fnv1a(table.data(), recordsSize) != get(table.data() + recordsSize, 8)) {
    error = path + " is damaged (file table)";
    return -1;
  }
  uint64_t at = 0;
  a.entries.clear();
  for (uint64_t i = 0; i < count; ++i) {
    if (recordsSize - at < 2) break;
    const uint64_t nameLength = get(table.data() + at, 2);
    if (recordsSize - at - 2 < nameLength + 24) {
      error = path + " is damaged (file table)";
      return -1;
    }
    Entry e;
    e.name.assign(reinterpret_cast<const char*>(table.data() + at + 2), nameLength);
    const uint8_t* r = table.data() + at + 2 + nameLength;
    e.offset = get(r, 8);
    e.size = get(r + 8, 8);
    e.checksum = get(r + 16, 8);
    if (e.offset > fileSize || e.size > fileSize - e.offset) {
      error = path + " is damaged (entry " + e.name + ")";
      return -1;
    }
    a.entries.push_back(std::move(e));
    at += 2 + nameLength + 24;
  }
  if (a.entries.size() != count || at != recordsSize) {
    error = path + " is damaged (file table)";
    return -1;
  }
  return 0;
}

int readEntry(OpenArchive& a, const Entry& e, std::vector<uint8_t>& bytes) {
  bytes.assign(e.size, 0);
  if (!readAt(a.in, e.offset, bytes.data(), e.size)) {
    bytes.clear();
    return -1;
  }
  scramble(a.seed, e.offset, bytes.data(), bytes.size());
  if (fnv1a(bytes.data(), bytes.size()) != e.checksum) {
    bytes.clear();
    return -1;
  }
  return 0;
}

// Splits a native path "./NN/rest" or "NN/rest" into the archive path "./NN.<ext>" and the name
// "rest". False when the path has no folder part or archives are off.
bool archiveOf(const std::string& nativePath, std::string& archivePath, std::string& name) {
  const ArchiveSettings& s = settings();
  if (!s.enabled || s.extension.empty()) return false;
  std::string p = nativePath;
  while (p.compare(0, 2, "./") == 0) p.erase(0, 2);
  const size_t slash = p.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= p.size()) return false;
  const std::string folder = p.substr(0, slash);
  if (folder == "." || folder == "..") return false;
  name = p.substr(slash + 1);
  archivePath = "./" + folder + "." + s.extension;
  return true;
}

}  // namespace

int archEnable(int flag) {
  settings().enabled = flag != 0;
  return 0;
}

int archSetExtension(const char* extension) {
  std::string e = extension ? sjisToUtf8(extension) : "";
  while (!e.empty() && e[0] == '.') e.erase(0, 1);
  settings().extension = e;
  return 0;
}

int archSetKey(const char* key) {
  settings().key = key ? key : "";
  return 0;
}

int archiveWrite(const std::string& folder, const std::string& archivePath, const std::string& key,
                 std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "no folder " + folder;
    return -1;
  }
  std::vector<Entry> entries;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    Entry e;
    e.name = fs::relative(it->path(), folder, ec).generic_string();
    e.size = it->file_size(ec);
    if (ec) break;
    if (e.name.size() > 0xFFFF) {
      error = "name too long: " + e.name;
      return -1;
    }
    e.offset = 0;
    e.checksum = 0;
    entries.push_back(std::move(e));
  }
  if (ec) {
    error = "cannot read " + folder + ": " + ec.message();
    return -1;
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });

  uint64_t tableSize = 8;
  for (const Entry& e : entries) tableSize += 2 + e.name.size() + 24;
  if (tableSize > kMaxTable || entries.size() > 0xFFFFFFFFu) {
    error = "too many files in " + folder;
    return -1;
  }
  uint64_t offset = kHeaderSize + tableSize;
  for (Entry& e : entries) {
    e.offset = offset;
    offset += e.size;
  }
  std::random_device rd;
  const uint64_t nonce = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  const uint64_t seed = seedOf(key, nonce);

  // The contents go first (behind room for the header and table), read and scrambled one file
  // at a time; the table, which holds their checksums, is written last.
  const std::string temp = archivePath + ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  auto fail = [&](const std::string& message) {
    out.close();
    std::error_code ignored;
    fs::remove(temp, ignored);
    error = message;
    return -1;
  };
  if (!out) return fail("cannot write " + archivePath);
  out.seekp(static_cast<std::streamoff>(kHeaderSize + tableSize));
  std::vector<uint8_t> chunk(1 << 20);
  for (Entry& e : entries) {
    const fs::path file = fs::path(folder) / e.name;
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    uint64_t left = e.size;
    uint64_t h = 0xcbf29ce484222325ULL;
    while (left > 0) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
      if (!in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(n)))
        return fail("cannot read " + file.string());
      h = fnv1a(chunk.data(), n, h);
      scramble(seed, e.offset + (e.size - left), chunk.data(), n);
      out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
      left -= n;
    }
    e.checksum = h;
  }

  std::vector<uint8_t> head;
  head.insert(head.end(), kMagic, kMagic + sizeof kMagic);
  put(head, nonce, 8);
  put(head, mix(seed ^ kTagSalt), 8);
  put(head, entries.size(), 4);
  put(head, tableSize, 4);
  std::vector<uint8_t> table;
  for (const Entry& e : entries) {
    put(table, e.name.size(), 2);
    table.insert(table.end(), e.name.begin(), e.name.end());
    put(table, e.offset, 8);
    put(table, e.size, 8);
    put(table, e.checksum, 8);
  }
  put(table, fnv1a(table.data(), table.size()), 8);
  scramble(seed, kHeaderSize, table.data(), table.size());
  out.seekp(0);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  out.write(reinterpret_cast<const char*>(table.data()),
            static_cast<std::streamsize>(table.size()));
  out.flush();
  if (!out) return fail("cannot write " + archivePath);
  out.close();
  fs::rename(temp, archivePath, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = "cannot write " + archivePath;
    return -1;
  }
  return 0;
}

int archiveList(const std::string& archivePath, const std::string& key,
                std::vector<ArchiveEntry>& entries, std::string& error) {
  entries.clear();
  OpenArchive a;
  if (openArchive(archivePath, key, a, error) != 0) return -1;
  for (const Entry& e : a.entries) entries.push_back({e.name, e.size});
  return 0;
}

int archiveRead(const std::string& archivePath, const std::string& key, const std::string& name,
                std::vector<uint8_t>& bytes, uint64_t limit, std::string* reason) {
  bytes.clear();
  OpenArchive a;
  std::string error;
  if (openArchive(archivePath, key, a, error) != 0) return -1;
  for (const Entry& e : a.entries) {
    if (e.name != name) continue;
    if (e.size > limit) {
      if (reason)
        *reason = "its entry in " + archivePath + " holds " + std::to_string(e.size) +
                  " bytes, more than the " + std::to_string(limit) + " a file read whole may hold";
      return -1;
    }
    return readEntry(a, e, bytes);
  }
  return -1;
}

int archiveServe(const std::string& nativePath, std::vector<uint8_t>& bytes, uint64_t limit,
                 std::string* reason) {
  std::string archivePath, name;
  if (!archiveOf(nativePath, archivePath, name)) return -1;
  return archiveRead(archivePath, settings().key, name, bytes, limit, reason);
}

int archiveHolds(const std::string& nativePath) {
  std::string archivePath, name, error;
  if (!archiveOf(nativePath, archivePath, name)) return 0;
  OpenArchive a;
  if (openArchive(archivePath, settings().key, a, error) != 0) return 0;
  for (const Entry& e : a.entries)
    if (e.name == name) return 1;
  return 0;
}
