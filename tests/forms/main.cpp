// The forms layer's tests lay forms out, draw them and open their dialogs.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "forms", true); }
