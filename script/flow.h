// Flow commands: labels, jumps, choices, continuation, movies, the end of a route.
#pragma once

// Each frame while a choice is pending: takes the chosen row, jumps to its label.
void resolveChoice();
