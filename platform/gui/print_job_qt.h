// Private: the output side of a printer device context. One backend per
// kind: the "PDF file" printer writes through QPdfWriter, the other printers
// through QPrinter. A document is written to a temporary file (PDF) or
// spooled only when it ends, so a cancelled job leaves nothing behind.
// Included only by platform/gui .cpp files.
#pragma once

#include "platform/gui/dc_impl_qt.h"

#include <string>

namespace gdi {

struct PrintJob {
    virtual ~PrintJob() = default;
    // Begins a document; `output` names the file for file printers (may be empty).
    virtual bool StartDoc(DcImpl* dc, const std::string& docName, const std::string& output) = 0;
    virtual bool StartPage(DcImpl* dc) = 0;
    virtual bool EndPage(DcImpl* dc) = 0;
    virtual bool EndDoc(DcImpl* dc) = 0;
    virtual void AbortDoc(DcImpl* dc) = 0;
    bool docOpen = false;
    bool pageOpen = false;
    int pagesDone = 0;
};

} // namespace gdi
