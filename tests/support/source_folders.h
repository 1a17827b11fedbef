// Where the tests find the project's files and the shared test data. The
// folders are compiled into one support file only, so that every other test
// object is the same in every checkout and the compiler cache can share it.
#pragma once

// The project's own folder (the one holding CMakeLists.txt).
const char* TestSourceDir();
// The folder of real files written by others that the tests read.
const char* TestSharedDir();
