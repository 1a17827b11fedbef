// The output layer's tests draw and open dialogs.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "render"); }
