/*
 * Holds the pointer to the installed program object and falls back to a plain base-class object
 * while it is null.
 */
#include "document/document_program.h"

#include <cstdio>
#include <cstdlib>

namespace {

CDocumentProgram*& InstalledProgram()
{
    static CDocumentProgram* pProgram = nullptr;
    return pProgram;
}

} // namespace

void CDocumentProgram::EndProgramAtOnce(int nExitCode)
{
    // _Exit runs no destructors or atexit handlers, so buffered output is flushed first.
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}

void InstallDocumentProgram(CDocumentProgram* pProgram) { InstalledProgram() = pProgram; }

BOOL IsDocumentProgramInstalled() { return InstalledProgram() != nullptr; }

CDocumentProgram& GetDocumentProgram()
{
    static CDocumentProgram standIn;
    CDocumentProgram* pProgram = InstalledProgram();
    return pProgram != nullptr ? *pProgram : standIn;
}
