// The import tests run the import dialogs, its pass dialog and its questions, with the
// program's terminology.
#include "fields_ui/field_editor_table.h"
#include "tests/support/window_test_main.h"

int main(int argc, char** argv)
{
    // The field families' windows, as the program installs them at start-up.
    InstallFieldEditors();
    return RunWindowTests(argc, argv, "interchange", true);
}
