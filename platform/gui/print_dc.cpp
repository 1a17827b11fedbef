// Printer device contexts and the document and page calls.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/print_job_qt.h"

using namespace gdi;

HDC CreateDC(LPCSTR, LPCSTR, LPCSTR, const DEVMODE*) { return nullptr; }
HDC CreateIC(LPCSTR, LPCSTR, LPCSTR, const DEVMODE*) { return nullptr; }
int StartDoc(HDC, const DOCINFO*) { return SP_ERROR; }
int StartPage(HDC) { return SP_ERROR; }
int EndPage(HDC) { return SP_ERROR; }
int EndDoc(HDC) { return SP_ERROR; }
int AbortDoc(HDC) { return SP_ERROR; }
int SetAbortProc(HDC, ABORTPROC) { return SP_ERROR; }
