// The field families' dialogs are windows; the tests answer every one through
// the scripted answers.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "fields"); }
