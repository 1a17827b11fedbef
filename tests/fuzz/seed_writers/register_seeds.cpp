// Writes the seeds of the register fuzz target into the tests/fuzz folder named
// by its one argument: an empty register, one of 40 records with every other
// part a register stores, and one of 5 records in the version 2 form.
// scripts/write-fuzz-seeds.sh runs it when the register's stored form changes.
#include "platform/gui/win_app.h"
#include "tests/fuzz/seed_writers/seed_file.h"
#include "tests/storage/reg_test_types.cpp"
#include "tests/storage/register_fixture.h"
#include "ui/ui_globals.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
        return 2;
    }
    const char* folder = argv[1];
    // The register's questions and progress are the program's windows, as in its tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    CWinApp program("Stirpex");
    InitUiGlobals();
    CTestRegister empty;
    CRegisterFixture small;
    small.Generate(40);
    small.AddParts();
    small.t.reg.m_bOmitCollections = TRUE;
    CRegisterFixture old;
    old.Generate(5);
    const bool written = WriteSeedFile(folder, "register_load", "empty", StoreRegister(empty.reg)) &&
                         WriteSeedFile(folder, "register_load", "records", StoreRegister(small.t.reg)) &&
                         WriteSeedFile(folder, "register_load", "version2", StoreOldRegister(old.t.reg, 2, 0));
    return written ? 0 : 1;
}
