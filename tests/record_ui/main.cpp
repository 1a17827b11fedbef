// The register windows and the record commands open windows and ask questions: the
// tests run inside one Qt application and answer them through the scripted answers.
#include "fields_ui/field_editor_table.h"
#include "tests/support/window_test_main.h"

int main(int argc, char** argv)
{
    // The field families' windows, as the program installs them at start-up.
    InstallFieldEditors();
    return RunWindowTests(argc, argv, "record_ui");
}
