// The boxes' tests lay out, draw and print boxes and frames.
#include "fields_ui/field_editor_table.h"
#include "tests/support/window_test_main.h"

int main(int argc, char** argv)
{
    // The field families' windows, as the program installs them at start-up.
    InstallFieldEditors();
    return RunWindowTests(argc, argv, "boxes", true);
}
