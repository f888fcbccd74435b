// Starts the real program in a game folder without a display: no DISPLAY or WAYLAND_DISPLAY, the
// given SDL video driver (nullptr: none set), the dummy sound driver, standard input and output
// on /dev/null and standard error in the folder's "stderr.txt". The program is the build's unless
// another is given.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

inline pid_t startHeadlessProgram(const std::string& dir, const char* videoDriver,
                                  const char* program = LANTERNFALL_PROGRAM) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(120);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (videoDriver) {
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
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
  execl(program, program, static_cast<char*>(nullptr));
  _exit(121);
}
