/*
 * Returns the version macro, a string literal, alone or after the program's name.
 */
#include "app/version.h"

const char* StirpexVersionNumber() { return STIRPEX_VERSION; }

const char* StirpexVersionText() { return "Stirpex " STIRPEX_VERSION; }
