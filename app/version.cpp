#include "app/version.h"

const char* StirpexVersionText() { return "Stirpex 0.1.0"; }
