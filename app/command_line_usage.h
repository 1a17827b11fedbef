// What the command line asks that is answered without starting the program: no
// window, no display, no settings read. "--version" prints the version and "--help"
// (also "-h", "-?", "/?") how to start the program and the switches it takes; the
// first of them on the line is answered.
#pragma once

#include "platform/core/win_types.h"

#include <cstdio>

// TRUE when the command line asks for the version or the usage, which is then
// printed to `out`: the program ends there, with status 0.
BOOL AnswerWithoutStarting(int argc, char** argv, FILE* out);
