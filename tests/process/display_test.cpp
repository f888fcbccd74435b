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

#include "tests/process/headless_program.h"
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
  ASSERT_TRUE(writeFile(dir + "/log.txt", "lanternfall: a warning of the run before\n"));
  pid_t pid = startHeadlessProgram(dir, c.videoDriver);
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
  // A player who started the game from a launcher finds the same line in the game folder, and
  // only this run's.
  const std::string log = readFile(dir + "/log.txt");
  EXPECT_EQ(log.rfind("lanternfall: no usable video driver", 0), 0u) << log;
  EXPECT_NE(text.find(log), std::string::npos) << log << "---\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Machines, NoDisplay,
                         ::testing::Values(DisplayCase{"NoDisplayAtAll", nullptr},
                                           DisplayCase{"AVideoDriverThatDoesNotExist", "bogus"}),
                         [](const ::testing::TestParamInfo<DisplayCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
