// The document tests open dialogs (the configuration-object dialogs, the import of
// configuration data), with the program's terminology.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "document", true); }
