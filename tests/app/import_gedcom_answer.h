#pragma once
// The Import GEDCOM window answered as a user answers it: the file's name typed into its
// box, then Enter, which starts the import (the window stays open for its run).
#include "interchange/import_ids.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/wnd.h"
#include "tests/support/window_keys.h"

#include <gtest/gtest.h>

#include <string>

// pShown (optional) is set when the window came.
inline void AnswerImportGedcomWithEnter(const std::string& path, bool* pShown = nullptr)
{
    AfxPushModalAnswer("Import GEDCOM", [path, pShown](CWnd* dlg) {
        if (pShown != nullptr)
            *pShown = true;
        dlg->SetDlgItemText(IDC_IMPORT_FILE_NAME, path.c_str());
        dlg->GetDlgItem(IDC_IMPORT_FILE_NAME)->SetFocus();
        PumpEventsFor(20);
        EXPECT_TRUE(PressKeyIn("Import GEDCOM", Qt::Key_Return));
        return AFX_MODAL_KEEP_OPEN;
    });
}
