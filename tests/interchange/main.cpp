// The import tests run the import dialogs, its pass dialog and its questions, with the
// program's terminology.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "interchange", true); }
