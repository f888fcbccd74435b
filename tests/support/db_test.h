// Support for the database, settings and tool tests: a private temporary working directory per
// test, running lanternfall-tool, building the database files, and capturing what the game
// prints on standard output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A test that runs in a fresh temporary directory of its own (removed afterwards).
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path().string();
    char pattern[] = "/tmp/lanternfall-db-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;       // the working directory of the test
  std::string previous;  // the directory to return to
};

// Runs lanternfall-tool with args (a shell word list); returns its exit status and puts its
// standard output and error (UTF-8) into *output.
inline int runTool(const std::string& args, std::string* output = nullptr) {
  std::string cmd = std::string("'") + LANTERNFALL_TOOL + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string demoDir() { return std::string(LANTERNFALL_SOURCE_DIR) + "/demo"; }

// Builds Description and vector in the working directory from the demo's data and scripts.
inline bool buildDemoDatabases() {
  std::string out;
  int rc = runTool(
      "mkdb --data '" + demoDir() + "/db' --out . --scripts '" + demoDir() + "/scripts'", &out);
  if (rc != 0) ADD_FAILURE() << out;
  return rc == 0;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Captures standard output (the game's diagnostic lines, UTF-8) while it lives.
class CapturedStdout {
 public:
  CapturedStdout() {
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(fileno(stdout));
    dup2(fileno(file_), fileno(stdout));
  }
  ~CapturedStdout() {
    restore();
    if (file_) std::fclose(file_);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  std::string text() {
    restore();
    std::rewind(file_);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) s.append(buf, n);
    return s;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, fileno(stdout));
    close(saved_);
    saved_ = -1;
  }
  FILE* file_ = nullptr;
  int saved_ = -1;
};
