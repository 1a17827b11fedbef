#include "tests/support/source_folders.h"

const char* TestSourceDir() { return STIRPEX_SOURCE_DIR; }

const char* TestSharedDir() { return STIRPEX_SHARED_DIR; }
