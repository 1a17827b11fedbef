// The boxes' tests lay out, draw and print boxes and frames.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "boxes", true); }
