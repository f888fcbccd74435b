// Placeholder entry of lanternfall-tool until its commands land (replace this file).
#include <cstdio>

int main() {
  std::fprintf(stderr, "lanternfall-tool: no commands yet\n");
  return 2;
}
