// The printers of this machine: the CUPS printers that Qt's print support
// reports and the "PDF file" printer, which is always present. Enumeration,
// printer handles, settings records (DocumentProperties), driver
// capabilities and the default printer.
#pragma once

#include "platform/core/win_string.h"
#include "platform/gui/devmode.h"

#include <vector>

class CWnd;

// The name of the printer that writes PDF files; its port is "FILE:".
#define PDF_PRINTER_NAME "PDF file"

struct PRINTER_INFO_1 {
    DWORD Flags;
    LPSTR pDescription;
    LPSTR pName;
    LPSTR pComment;
};

struct PRINTER_INFO_2 {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;
    LPSTR pDriverName;
    LPSTR pComment;
    LPSTR pLocation;
    DEVMODE* pDevMode;
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};

struct PRINTER_INFO_4 {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
};

#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040

struct PRINTER_DEFAULTS {
    LPSTR pDatatype;
    DEVMODE* pDevMode;
    DWORD DesiredAccess;
};

// Fills `buffer` with `*returned` records of the level (1, 2 or 4) followed by
// their strings; FALSE with *needed set when the buffer is too small
// (GetLastError ERROR_INSUFFICIENT_BUFFER).
BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned);
BOOL OpenPrinter(LPSTR printerName, HANDLE* printer, PRINTER_DEFAULTS* defaults);
BOOL ClosePrinter(HANDLE printer);
// fMode 0 answers the size of the printer's settings record; with
// DM_OUT_BUFFER the current settings (merged with a valid `in` under
// DM_IN_BUFFER, edited by the user under DM_IN_PROMPT) go to `out`. Answers
// IDOK or IDCANCEL, or a negative number on error (unknown printer, an
// input record that fails validation).
LONG DocumentProperties(HWND hWnd, HANDLE printer, LPSTR deviceName, DEVMODE* out, DEVMODE* in, DWORD mode);
// The printer's settings dialog on `devMode` (IDOK when changed).
LONG AdvancedDocumentProperties(HWND hWnd, HANDLE printer, LPSTR deviceName, DEVMODE* out, DEVMODE* in);

#define DC_FIELDS 1
#define DC_PAPERS 2
#define DC_PAPERSIZE 3
#define DC_MINEXTENT 4
#define DC_MAXEXTENT 5
#define DC_BINS 6
#define DC_DUPLEX 7
#define DC_SIZE 8
#define DC_EXTRA 9
#define DC_VERSION 10
#define DC_DRIVER 11
#define DC_BINNAMES 12
#define DC_ENUMRESOLUTIONS 13
#define DC_FILEDEPENDENCIES 14
#define DC_TRUETYPE 15
#define DC_PAPERNAMES 16
#define DC_ORIENTATION 17
#define DC_COPIES 18
#define DC_COLORDEVICE 32

// Driver capabilities: with `output` null the number of items; otherwise
// fills it (paper codes as WORDs, names of 64 or 24 characters, sizes as
// POINTs in tenths of a millimetre). -1 for an unknown printer or capability.
int DeviceCapabilities(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODE* devMode);

BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size);

// The printers in order: the CUPS printers, then "PDF file".
struct PrinterDescription {
    CString name;
    CString driver;
    CString port;
    bool isPdf = false;
    bool isDefault = false;
};
std::vector<PrinterDescription> GetPrinterList();

// Tests and scripted runs answer the settings dialog through this hook: it
// gets the record to edit and answers IDOK (changed) or IDCANCEL. NULL
// restores the dialog.
typedef LONG (*PrinterPropertiesHook)(DEVMODE* devMode);
void AfxSetPrinterPropertiesHook(PrinterPropertiesHook hook);

// Whether the printer of this name is the "PDF file" printer, which writes a
// file the user names.
BOOL AfxIsPdfFilePrinter(LPCTSTR device);

// Where the "PDF file" printer writes: by default the user chooses in a save
// dialog, owned by `pParent` (else by the window the user works in). Callers
// ask before their job starts and name the file in StartDoc's DOCINFO, so that
// the question never waits behind the job's status window; a document that
// names no file asks in StartDoc. The provider answers the path, or an empty
// text to cancel the document.
typedef CString (*PdfOutputPathProvider)(LPCTSTR docName);
void AfxSetPdfOutputPathProvider(PdfOutputPathProvider provider);
CString AfxAskPdfOutputPath(LPCTSTR docName, CWnd* pParent = nullptr);
