// Support for the database, settings and tool tests: a private temporary working directory per
// test, running lanternfall-tool and building the database files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "db/database.h"
#include "tests/support/test_kit.h"

// A test that runs in a fresh temporary directory of its own (removed afterwards).
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<TempDir>("lanternfall-db", true);
    dir = folder_->path();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { folder_.reset(); }
  std::string dir;  // the working directory of the test

 private:
  std::unique_ptr<TempDir> folder_;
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

// Runs one statement on "Description" in the working directory with text (Shift-JIS) bound to
// each of its ?1 parameters; returns the step's result (kDbDone for an update that ran).
inline int execSqlWithText(const char* sql, const std::string& text) {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, sql);
  dbBindText(st, 1, text.c_str());
  const int rc = dbStep(st);
  dbFinalize(st);
  dbClose(db);
  return rc;
}

// What SQLite's integrity check says of "Description" in the working directory ("ok" when sound).
inline std::string descriptionIntegrity() {
  DbConnection* db = dbOpen(kDescriptionFile);
  DbStatement* st = dbPrepare(db, "PRAGMA integrity_check");
  std::string result = dbStep(st) == kDbRow ? dbColumnText(st, 0) : "no answer";
  dbFinalize(st);
  dbClose(db);
  return result;
}
