// The single-instance guard "WREN" between real processes: the program ends at once with -1 while
// another process holds the name, saying why on standard error, and a running program holds it
// until it dies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/process/headless_program.h"
#include "tests/support/test_kit.h"

namespace {

// Binds the abstract socket name the guard uses. Returns the socket, -1 when the name is taken.
int bindGuardName(const char* name) {
  sockaddr_un addr;
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  size_t len = std::strlen(name);
  std::memcpy(addr.sun_path + 1, name, len);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t n = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), n) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class GuardProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<TempDir>("lanternfall-guard");
    dir_ = folder_->path();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { folder_.reset(); }
  // Starts the program headless in the temp folder, with no display to show a question on.
  pid_t startProgram() { return startHeadlessProgram(dir_, "offscreen"); }
  // Waits up to ms for the process to end; its exit code, or -1 when it still runs.
  static int waitExit(pid_t pid, int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
      usleep(20000);
    }
    return -1;
  }
  std::unique_ptr<TempDir> folder_;
  std::string dir_;
};

TEST_F(GuardProcess, ProgramEndsWithMinusOneWhileTheNameIsHeld) {
  int held = bindGuardName("WREN");
  ASSERT_GE(held, 0) << "another program holds WREN";
  pid_t pid = startProgram();
  int code = waitExit(pid, 20000);
  if (code == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(code, 255) << "exit code of return -1";
  close(held);
  // No window, no question: standard error says why it ended.
  const std::string text = readFile(dir_ + "/stderr.txt");
  EXPECT_NE(text.find("another copy is already running"), std::string::npos) << text;
}

TEST_F(GuardProcess, RunningProgramHoldsTheNameUntilItDies) {
  pid_t first = startProgram();
  // The first copy takes the guard, then waits at the start-up question nobody answers.
  bool taken = false;
  for (int i = 0; i < 500 && !taken; ++i) {
    int fd = bindGuardName("WREN");
    if (fd < 0) {
      taken = true;
    } else {
      close(fd);
      usleep(20000);
    }
    ASSERT_EQ(waitExit(first, 0), -1) << "the first copy ended early";
  }
  ASSERT_TRUE(taken);
  pid_t second = startProgram();
  int code = waitExit(second, 20000);
  if (code == -1) {
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
  }
  EXPECT_EQ(code, 255);
  EXPECT_EQ(waitExit(first, 0), -1) << "the first copy still runs";
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  int fd = bindGuardName("WREN");
  EXPECT_GE(fd, 0) << "the kernel released the name with the killed program";
  if (fd >= 0) close(fd);
}

}  // namespace
