// The field families' windows: their dialogs are answered through the scripted
// answers, the editor table is filled as the program fills it at start-up, and the
// record types' words (the sex, the status) read as the program's terms make them.
#include "fields_ui/field_editor_table.h"
#include "tests/support/window_test_main.h"

int main(int argc, char** argv)
{
    InstallFieldEditors();
    return RunWindowTests(argc, argv, "fields_ui", true);
}
