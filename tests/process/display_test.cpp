// The real program on a machine without a usable display: it says so on standard error and ends
// with a non-zero code, instead of asking its question where nobody can see it and waiting for
// ever, or ending without a word.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/support/test_kit.h"

namespace {

struct DisplayCase {
  const char* name;
  const char* videoDriver;  // SDL_VIDEODRIVER, nullptr: unset
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, TheProgramSaysSoAndEndsWithAnError) {
  const DisplayCase& c = GetParam();
  TempDir folder("lanternfall-display");
  const std::string dir = folder.path();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (c.videoDriver) {
      setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 0);
      dup2(devnull, 1);
    }
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    execl(LANTERNFALL_PROGRAM, LANTERNFALL_PROGRAM, static_cast<char*>(nullptr));
    _exit(121);
  }
  ASSERT_GT(pid, 0);
  int code = -1;
  for (int waited = 0; waited <= 30000 && code == -1; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    } else {
      usleep(20000);
    }
  }
  if (code == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  EXPECT_NE(code, -1) << "the program still waited after 30 s";
  EXPECT_NE(code, 0);
  const std::string text = readFile(dir + "/stderr.txt");
  EXPECT_NE(text.find("lanternfall: no usable video driver"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Machines, NoDisplay,
                         ::testing::Values(DisplayCase{"NoDisplayAtAll", nullptr},
                                           DisplayCase{"AVideoDriverThatDoesNotExist", "bogus"}),
                         [](const ::testing::TestParamInfo<DisplayCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
