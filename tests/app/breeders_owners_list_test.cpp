// The "Breeders/Owners" window on the sample kennel: the contacts stand in columns under
// their headings, each column starting at the same place in every row and every name
// whole, Close is the default button, and the list is worked as a breeder works it:
// arrows choose, Enter and a double click open the contact, the buttons add and update.
#include "document/kn_doc.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/work_area.h"
#include "records/ents_dlg.h"
#include "records/kn_doc_record_cmds.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/list_preferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first column of a row's area that holds ink, -1 when the area is blank.
int FirstInkColumn(const QImage& picture, const QRect& area)
{
    const QRgb background = CommonColour(picture, area);
    for (int x = area.left(); x <= area.right(); ++x)
        if (InkPixels(picture, QRect(x, area.top(), 1, area.height()), background) > 0)
            return x;
    return -1;
}

TEST(BreedersOwnersList, TheContactsStandInColumnsUnderTheirHeadings)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    // A desktop as wide as a breeder's: the window may widen for long names.
    RECT desktop = {0, 0, 1600, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &desktop, 0);
    const std::unique_ptr<void, void (*)(void*)> screenAgain(
        &desktop, [](void*) { ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); });
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& contacts = doc->GetContacts();
    ASSERT_GE(contacts.GetAllocationMap().GetCount(), 3) << "the sample kennel has its breeders and owners";
    doc->SetModifiedFlag(FALSE);

    std::vector<std::string> headings, opened;
    int nEmptyCells = 0;
    BOOL bChecked = FALSE, closeIsDefault = FALSE;
    AfxPushModalAnswer("Breeders/Owners", [&](CWnd* dlg) {
        auto* list = dynamic_cast<CRegIndexColumnListWnd*>(
            CWnd::FromHandlePermanent(::GetDlgItem(dlg->GetSafeHwnd(), IDC_ENTS_LIST)));
        EXPECT_NE(list, nullptr) << "the index column list";
        if (list == nullptr)
            return IDCANCEL;
        CRegIndex* index = list->GetIndex();
        EXPECT_EQ(index, contacts.FindIndexByName("d-uniq"));
        EXPECT_EQ(list->GetItemCount(), contacts.GetAllocationMap().GetCount());
        EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
        GrabPicture(*dlg, "breeders_owners_sample");

        // One column per display column of the index, side by side and all in view.
        const int nColumns = static_cast<int>(list->m_aColumns.GetSize());
        EXPECT_EQ(nColumns, index->m_columns.GetSize());
        for (int j = 0; j < nColumns; ++j) {
            const CColumnListWndElt& column = list->m_aColumns[j];
            headings.push_back(static_cast<LPCTSTR>(column.m_strTitle));
            EXPECT_GT(column.m_cx, 20) << column.m_strTitle.GetString();
            if (j > 0) {
                EXPECT_GE(column.m_xText, list->m_aColumns[j - 1].m_xText + list->m_aColumns[j - 1].m_cx);
            }
        }
        if (nColumns > 0) {
            EXPECT_LT(list->m_aColumns[nColumns - 1].m_xText, list->m_cxClient - 20) << "the last column is in view";
        }

        // Close is the default button.
        closeIsDefault = LOWORD(dlg->SendMessage(DM_GETDEFID)) == IDOK;
        // Every name shows whole in its column, in the list's own font.
        {
            CClientDC dc(list);
            CFont* old = dc.SelectObject(GetListFont(FALSE));
            for (int nRow = 0; nRow < list->GetItemCount(); ++nRow)
                for (int j = 0; j < nColumns; ++j) {
                    const CString text = index->m_columns[j].GetCellText(&contacts, list->GetRecordNoAt(nRow));
                    const int room = list->m_aColumns[j].m_cx - 2;
                    EXPECT_LE(dc.GetTextExtent(text).cx, room) << "'" << text.GetString() << "' is cut";
                }
            dc.SelectObject(old);
        }

        // In every row a cell's text starts where its column starts; an empty cell stays
        // blank (the next text does not move into it).
        const QImage picture = GrabPicture(*list, "breeders_owners_list");
        EXPECT_FALSE(picture.isNull());
        const int nLastRow = std::min(list->GetItemCount(), list->GetTopIndex() + list->m_nRowsFull) - 1;
        for (int nRow = list->GetTopIndex(); nRow <= nLastRow; ++nRow) {
            RECT rcRow;
            if (!list->GetRowRect(&rcRow, nRow, FALSE))
                continue;
            const DWORD nRecord = list->GetRecordNoAt(nRow);
            for (int j = 0; j < nColumns; ++j) {
                const CColumnListWndElt& column = list->m_aColumns[j];
                const int left = rcRow.left + column.m_xText;
                const int right = j == nColumns - 1 ? rcRow.right - 2 : left + column.m_cx - 1;
                const QRect cell(left + 1, rcRow.top + 1, right - left - 1, rcRow.bottom - rcRow.top - 2);
                const CString text = index->m_columns[j].GetCellText(&contacts, nRecord);
                const int xInk = FirstInkColumn(picture, cell);
                if (text.IsEmpty()) {
                    EXPECT_EQ(xInk, -1) << "row " << nRow << " column " << j;
                    ++nEmptyCells;
                    continue;
                }
                EXPECT_GE(xInk, left) << "row " << nRow << " '" << text.GetString() << "'";
                EXPECT_LE(xInk, left + 6) << "row " << nRow << " '" << text.GetString() << "'";
            }
        }

        // Arrows choose; Enter and a double click open the chosen contact; Add offers a new one.
        const int nStart = list->GetCurSel();
        PressKeyIn("Breeders/Owners", Qt::Key_Down);
        EXPECT_EQ(list->GetCurSel(), nStart + 1);
        auto* entsDlg = static_cast<CEntsDlg*>(dlg);
        EXPECT_EQ(entsDlg->GetSelectedRecord(), list->GetRecordNoAt(nStart + 1));
        const auto expectWindow = [&opened]() {
            AfxPushModalAnswer("", [&opened](CWnd* window) {
                CString caption;
                window->GetWindowText(caption);
                opened.push_back(static_cast<LPCTSTR>(caption));
                return IDCANCEL;
            });
        };
        expectWindow();
        PressKeyIn("Breeders/Owners", Qt::Key_Return);
        PumpEventsFor(100);
        EXPECT_EQ(opened.size(), 1u) << "Enter opens the contact";
        RECT rcRow;
        EXPECT_TRUE(list->GetRowRect(&rcRow, nStart, FALSE));
        expectWindow();
        list->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rcRow.left + 30, (rcRow.top + rcRow.bottom) / 2));
        PumpEventsFor(100);
        EXPECT_EQ(opened.size(), 2u) << "a double click opens the contact";
        EXPECT_EQ(list->GetCurSel(), nStart);
        expectWindow();
        Press(dlg, IDC_ENTS_ADD);
        EXPECT_EQ(opened.size(), 3u) << "Add opens a new contact";
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg->GetSafeHwnd(), IDC_ENTS_UPDATE)));
        AfxClearModalAnswers();
        bChecked = TRUE;
        return IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, ID_ANIMAL_BREEDERS_OWNERS);
    AfxPumpUntilIdle();
    ASSERT_TRUE(bChecked);
    EXPECT_TRUE(closeIsDefault);
    EXPECT_EQ(headings, (std::vector<std::string>{"Surname", "Forenames", "Title"}));
    EXPECT_GT(nEmptyCells, 0) << "a contact with empty cells was looked at";
    for (const std::string& caption : opened)
        EXPECT_FALSE(caption.empty());
    EXPECT_FALSE(doc->IsModified()) << "cancelled windows change nothing";
    doc->SetModifiedFlag(FALSE);
}

} // namespace
