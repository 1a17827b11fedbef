// The register windows and the record commands open windows and ask questions: the
// tests run inside one Qt application and answer them through the scripted answers.
#include "tests/support/window_test_main.h"

int main(int argc, char** argv) { return RunWindowTests(argc, argv, "record_ui"); }
