// The paper sources (input slots, trays) of the printers. "Automatically Select" comes
// first and leaves the choice to the printer; after it come the slots CUPS reports for
// the printer ("media-source", named as its driver names them), in the printer's order,
// each numbered from DMBIN_USER up by its key. A settings record keeps the chosen
// source's number in dmDefaultSource and its key in our block, and a print job asks CUPS
// for the slot by that key, so a record stays right when the printer's slots change.
#pragma once

#include "platform/core/win_string.h"
#include "platform/gui/devmode.h"

#include <utility>
#include <vector>

// The first number of a printer's own sources.
#define DMBIN_USER 256

struct PaperSource {
    short code = DMBIN_AUTO; // DMBIN_AUTO, or DMBIN_USER and up
    CString name;            // as the user sees it
    CString key;             // the print system's keyword; empty for "Automatically Select"
};

// A slot as the print system reports it: its key and the name its driver gives it.
using PaperSlot = std::pair<CString, CString>;

// The sources offered from the slots reported: "Automatically Select" first, then each
// slot with its name (its key when it has none). The printer's own automatic slot
// ("auto") is "Automatically Select" already, and a key met twice is offered once.
std::vector<PaperSource> MakePaperSources(const std::vector<PaperSlot>& inputSlots);
// The sources of a printer by name: "Automatically Select" alone for the PDF printer
// and for a printer that reports no slots or cannot be asked.
std::vector<PaperSource> GetPaperSources(LPCSTR printerName);
// The source a settings record chose among a printer's: by its key, else by its number;
// null for "Automatically Select" or a source the printer no longer has.
const PaperSource* FindPaperSource(const std::vector<PaperSource>& sources, const DEVMODE* dm);
// Makes the source the record's choice (number and key) and seals the record.
void SetDevModePaperSource(DEVMODE* dm, const PaperSource& source);
// The options a print job gives CUPS for the record's source: "media-source" and the
// slot's key, or none when the printer is left to choose.
std::vector<PaperSlot> PaperSourceJobOptions(LPCSTR printerName, const DEVMODE* dm);

// Tests add printers of their own, listed before "PDF file" and printing as it does,
// each offering the slots given; one marked as a system printer prints as the printers
// of the print system do (Qt's printer, its page laid out by it). An empty list takes
// them away again.
struct TestPrinter {
    CString name;
    std::vector<PaperSlot> inputSlots;
    bool systemPrinter = false;
};
void AfxSetTestPrinters(const std::vector<TestPrinter>& printers);
const std::vector<TestPrinter>& AfxGetTestPrinters();
// The test printer of that name; null when there is none.
const TestPrinter* AfxFindTestPrinter(LPCSTR name);
// The list of printers is asked for again at its next use.
void ForgetPrinterList();

// Tests act in the printer's own settings dialog as the user would: it opens, headless
// too, and `user` runs once it shows (keys, pictures of it); the dialog then ends as the
// user left it, or is cancelled when still open. The hook of printers.h, when set, is
// asked first.
void AfxPushPrinterPropertiesUser(void (*user)());
