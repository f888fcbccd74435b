// The program's entry point.
#include "app/app.h"

int main() { return lanternfallMain(); }
