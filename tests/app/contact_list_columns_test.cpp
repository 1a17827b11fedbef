// The contact lists of the small Send Email and Visit Website dialogs, in the record
// list's large font: every column is as wide as its heading and the values it lists, and
// the dialog widens to show them side by side as far as the screen allows.
#include "document/document_command_ids.h"
#include "platform/gui/work_area.h"
#include "record_ui/reg_index_dlg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/column_texts_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ContactListColumns, EveryColumnFitsItsHeadingAndValues)
{
    const struct {
        UINT command;
        const char* caption;
        const char* picture;
    } cases[] = {
        {ID_RECENT_EMAIL_ADDRESSES, "Send Email", "send_email_columns"},
        {ID_RECENT_WEB_SITES, "Visit Website", "visit_website_columns"},
    };
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        int rows = 0;
        std::vector<std::string> cut = {"not shown"};
        bool sideBySide = false;
        AfxPushModalAnswer(c.caption, [&](CWnd* dialog) {
            CRegIndexColumnListWnd& list = static_cast<CRegIndexDlg*>(dialog)->m_wndList;
            rows = list.GetRowCount();
            cut = ColumnTextsCut(list, rows, [&](int nRow, int nColumn) { return list.GetCellText(nRow, nColumn); });
            CRect client, window, area;
            list.GetClientRect(&client);
            dialog->GetWindowRect(&window);
            ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
            sideBySide = list.m_cxContent <= client.Width() || window.Width() >= area.Width();
            GrabPicture(*dialog, c.picture);
            return IDCANCEL;
        });
        frame->SendMessage(WM_COMMAND, c.command, 0);
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        AfxClearModalAnswers();
        EXPECT_GT(rows, 3);
        EXPECT_EQ(cut, std::vector<std::string>());
        EXPECT_TRUE(sideBySide);
    }
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

} // namespace
