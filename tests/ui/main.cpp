// The toolkit's tests need windows and fonts.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "ui"); }
