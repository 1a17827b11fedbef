// What the command line asks that is answered without starting the program: no
// window, no display, no settings read. "version" prints the version and "help" (also
// "h" and "?") how to start the program and the switches it takes, each written as any
// switch is (CommandLineSwitchText); the first of them on the line is answered.
#pragma once

#include "platform/core/win_types.h"

#include <cstdio>

// The switch a parameter of the command line is, without what marks it as one: a
// parameter starting with "-" is a switch, and so is one starting with "/" unless it is
// a path (the text up to its first blank holds another "/", or it names something that
// exists); "--" counts as one "-". Null for a parameter that is no switch.
const char* CommandLineSwitchText(const char* parameter);

// TRUE when the command line asks for the version or the usage, which is then
// printed to `out`: the program ends there, with status 0.
BOOL AnswerWithoutStarting(int argc, char** argv, FILE* out);
