// The record tests open the record sheets and their pages, with the program's
// terminology.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "records", true); }
