// Helpers of the toolkit's window tests: reading a dialog's controls back
// and where screenshots go.
#pragma once

#include "platform/gui/wnd.h"
#include "ui/toolkit_layers.h"

#include <string>
#include <vector>

// Where a test artefact (a screenshot) goes: a folder of this test process's own.
std::string ArtefactPath(const char* fileName);

struct ChildInfo {
    UINT id;
    CString className;
    CString text;
    CRect rect; // in the parent's client coordinates
    BOOL enabled;
    BOOL visible;
};

// The direct children of a window in window order.
std::vector<ChildInfo> ListChildren(CWnd* parent);
// The child with an id, or nullptr.
const ChildInfo* FindChild(const std::vector<ChildInfo>& children, UINT id);
// Clicks a button of a dialog as the user would (the parent gets BN_CLICKED).
void ClickButton(CWnd* dialog, UINT id);

// Text output's plain-text print job as a test plays it, installed while it lives.
class CTestPrintJob : public CToolkitOutputLayer {
public:
    using Job = BOOL (*)(CDocument* document, const char* title, const char* text);
    explicit CTestPrintJob(Job pfnJob) : m_pfnJob(pfnJob) { InstallToolkitOutputLayer(this); }
    ~CTestPrintJob() override { InstallToolkitOutputLayer(nullptr); }
    CTestPrintJob(const CTestPrintJob&) = delete;
    CTestPrintJob& operator=(const CTestPrintJob&) = delete;
    BOOL PrintPlainText(CDocument* document, const char* title, const char* text) override
    {
        return m_pfnJob(document, title, text);
    }

private:
    Job m_pfnJob;
};
