// Helpers of the output layer's window tests: where pictures of windows go
// and keys pressed as the window system delivers them.
#pragma once

#include "tests/support/window_keys.h" // PumpEventsFor and the keys of the shared window tests

#include <string>

class CPrinterConfig;

// $TMPDIR/stirpex-render-artefacts-<pid>/<fileName> (the folder is made): each
// test process writes to files of its own.
std::string ArtefactPath(const char* fileName);
// A Qt key (with Qt modifiers) pressed and released where the focus of the
// visible window with that title is; false when there is no such window.
bool PressKey(const char* windowTitle, int qtKey, int qtModifiers = 0);
// The program's terms and the output layer, as the program's start-up sets
// them up, for tests of databases' output collections.
void InstallOutputLayerWithTerms();
// The text of a PDF file as pdftotext reads it (with -layout when asked),
// and what pdfinfo says of it ("Pages:", "Page size:" ...).
std::string PdfText(const std::string& path, bool layout = false);
std::string PdfInfo(const std::string& path);
// A configuration of the "PDF file" printer with that printer's own default settings.
CPrinterConfig PdfPrinterConfig();
