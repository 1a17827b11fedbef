// The field families open no window (their windows are tested in tests/fields_ui);
// the tests run in the frame the window tests share, with the user-interface
// globals set up.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "fields"); }
