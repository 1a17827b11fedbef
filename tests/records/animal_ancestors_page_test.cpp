// The Ancestors page of an animal's sheet driven headless through the register's add
// and update: the 30 entries stand where the pedigree puts them, choosing a sire fills
// in what is known of its ancestors and opens the boxes of its parents, the sire and dam
// lists offer males and females, an ancestor entered for a parent reaches the parent's
// record only when the sheet ends with OK, and a new dam is added in a sheet of its own.
#include "record_ui/record_commands.h"
#include "records/animal_ancestors_page.h"
#include "records/animal_ent_sheet.h"

#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/generation_words.h"
#include "foundation/term_expansion.h"
#include "foundation/text_utilities.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "record_ui/reg_index_list_wnd.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_pictures.h"
#include "ui/command_images.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace ancestors_page_test {

CPropertySheet* AsSheet(CWnd* pWnd) { return static_cast<CPropertySheet*>(pWnd); }
CAnimalEntAncestorsPage* ShowAncestors(CWnd* pSheet)
{
    AsSheet(pSheet)->SetActivePage(1);
    return dynamic_cast<CAnimalEntAncestorsPage*>(AsSheet(pSheet)->GetActivePage());
}

int SelectId(int nEntry) { return CAnimalEntAncestorsPage::GetLayoutEntry(nEntry).nControlId; }

// Types the letter on the entry's select button and takes the record the list opens at.
DWORD ChooseByLetter(CAnimalEntAncestorsPage* pPage, int nEntry, char c)
{
    CWnd* pSelect = pPage->GetDlgItem(SelectId(nEntry));
    pSelect->SetFocus();
    pSelect->SendMessage(WM_CHAR, WPARAM(c), 0);
    AfxPumpUntilIdle();
    CRegIndexListWnd* pList = dynamic_cast<CRegIndexListWnd*>(CWnd::FromHandle(::GetFocus()));
    if (pList == nullptr)
        return NO_RECORD;
    const DWORD nChosen = pList->GetSelectedRecordNo();
    pList->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    AfxPumpUntilIdle();
    return nChosen;
}

CDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

TEST(AncestorLayout, EntriesStandInPedigreeOrder)
{
    const CAncestorLayoutEntry& sire = CAnimalEntAncestorsPage::GetLayoutEntry(ANCESTOR_SIRE);
    EXPECT_TRUE(sire.bSire);
    EXPECT_EQ(0, sire.nGeneration);
    EXPECT_EQ(-1, sire.nChild);
    const CAncestorLayoutEntry& dam = CAnimalEntAncestorsPage::GetLayoutEntry(ANCESTOR_DAM);
    EXPECT_FALSE(dam.bSire);
    EXPECT_EQ(0, dam.nGeneration);
    EXPECT_EQ(1, dam.nPosition);
    const CAncestorLayoutEntry& sireSire = CAnimalEntAncestorsPage::GetLayoutEntry(3);
    EXPECT_EQ((std::vector<int>{TRUE, 1, 7, 1, 5, 0}),
              (std::vector<int>{sireSire.bSire, sireSire.nGeneration, sireSire.nChild, sireSire.nFather,
                                sireSire.nMother, sireSire.nPosition}));
    const CAncestorLayoutEntry& last = CAnimalEntAncestorsPage::GetLayoutEntry(29);
    EXPECT_EQ(
        (std::vector<int>{FALSE, 3, 28, -1, -1, 15}),
        (std::vector<int>{last.bSire, last.nGeneration, last.nChild, last.nFather, last.nMother, last.nPosition}));
    // Every entry is its parents' child, one generation nearer, and each generation's
    // positions run from the top without a gap.
    std::set<int> positions[ANCESTOR_GENERATIONS];
    std::set<int> controls;
    for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
        const CAncestorLayoutEntry& entry = CAnimalEntAncestorsPage::GetLayoutEntry(i);
        positions[entry.nGeneration].insert(entry.nPosition);
        controls.insert(entry.nControlId);
        EXPECT_EQ(entry.nGeneration < 2, entry.bNear) << i;
        if (entry.nFather < 0)
            continue;
        for (int nParent : {entry.nFather, entry.nMother}) {
            const CAncestorLayoutEntry& parent = CAnimalEntAncestorsPage::GetLayoutEntry(nParent);
            EXPECT_EQ(i, parent.nChild) << i;
            EXPECT_EQ(entry.nGeneration + 1, parent.nGeneration) << i;
            EXPECT_EQ(nParent == entry.nFather, parent.bSire) << i;
            EXPECT_EQ(nParent < i, parent.bSire) << i;
        }
    }
    for (int g = 0; g < ANCESTOR_GENERATIONS; ++g) {
        EXPECT_EQ(size_t(2) << g, positions[g].size()) << g;
        EXPECT_EQ(int(positions[g].size()) - 1, *positions[g].rbegin()) << g;
    }
    EXPECT_EQ(size_t(ANCESTOR_ENTRIES), controls.size());
}

class AncestorsPage : public RecordsTest, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        m_pDoc = NewDatabase();
        m_nHector = AddAnimal(*m_pDoc, "Hector", 1);
        m_nHetty = AddAnimal(*m_pDoc, "Hetty", 0);
        m_nGordon = AddAnimal(*m_pDoc, "Gordon", 1, m_nHector, m_nHetty);
        m_nSultan = AddAnimal(*m_pDoc, "Sultan", 1, m_nGordon);
        m_nDaisy = AddAnimal(*m_pDoc, "Daisy", 0);
        m_nKingpin = AddAnimal(*m_pDoc, "Kingpin", 1);
        m_nBlaze = AddAnimal(*m_pDoc, "Blaze", 1);
        m_nFoal = AddAnimal(*m_pDoc, "Foal", 0, m_nKingpin, m_nDaisy);
        m_pDoc->SetModifiedFlag(FALSE);
    }
    CReg& animals() { return m_pDoc->GetAnimals(); }
    BOOL UpdateThroughSheet(DWORD nRecord, const std::function<int(CWnd*)>& action)
    {
        AfxPushModalAnswer("Animal Details", action);
        std::unique_ptr<CRegDocBatchUpdate> pBatch;
        return ShowRecordDetails(animals(), nRecord, 0, 0, pBatch);
    }
    CEnt* Stored(DWORD nRecord) { return animals().GetEnt(nRecord); }
    // The Ancestors page of a new animal's sheet, once the animal has a name and a sex.
    static CAnimalEntAncestorsPage* NewcomersAncestors(CWnd* pSheet)
    {
        CWnd* pGeneral = AsSheet(pSheet)->GetActivePage();
        pGeneral->SetDlgItemText(IDC_ANIMAL_NAME, "Newcomer");
        Press(pGeneral, IDC_ANIMAL_SEX);
        return ShowAncestors(pSheet);
    }
    // Runs the action on the Ancestors page of a new animal's sheet, then cancels the sheet.
    void OnNewcomersAncestors(const std::function<void(CWnd*, CAnimalEntAncestorsPage*)>& action)
    {
        AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
            CAnimalEntAncestorsPage* pPage = NewcomersAncestors(pSheet);
            EXPECT_NE(pPage, nullptr);
            if (pPage != nullptr) {
                AfxPumpUntilIdle();
                action(pSheet, pPage);
            }
            return IDCANCEL;
        });
        std::unique_ptr<CRegDocBatchUpdate> pBatch;
        NewEntFromTemplate(animals(), nullptr, nullptr, 0, 0, pBatch, nullptr);
        AfxClearModalAnswers();
    }
    DWORD Father(DWORD nRecord)
    {
        return Stored(nRecord)->IsFieldMissing(a_refanimal_father) ? NO_RECORD
                                                                   : Stored(nRecord)->GetRefField(a_refanimal_father);
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nHector = NO_RECORD, m_nHetty = NO_RECORD, m_nGordon = NO_RECORD, m_nSultan = NO_RECORD;
    DWORD m_nDaisy = NO_RECORD, m_nKingpin = NO_RECORD, m_nBlaze = NO_RECORD, m_nFoal = NO_RECORD;
};

TEST_F(AncestorsPage, ChoosingASireFillsInItsAncestorsAndOpensTheirBoxes)
{
    BOOL bGrandsireOpenBefore = TRUE, bSireOpen = FALSE, bGrandsireOpenAfter = FALSE, bDamSideOpen = TRUE;
    DWORD nChosenSire = NO_RECORD, nChosenDam = NO_RECORD;
    std::vector<DWORD> shown;
    CString sireIndex, damIndex, grandsireIndex, granddamIndex, grandsireCaption;
    std::vector<int> heights, tops;
    std::set<DWORD> excludedFromGrandsire;
    int h = 0;
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        CWnd* pGeneral = AsSheet(pSheet)->GetActivePage();
        pGeneral->SetDlgItemText(IDC_ANIMAL_NAME, "Newcomer");
        Press(pGeneral, IDC_ANIMAL_SEX);
        CAnimalEntAncestorsPage* pPage = ShowAncestors(pSheet);
        pPage->RefreshControls();
        bGrandsireOpenBefore = ItemEnabled(pPage, SelectId(3)) || ItemEnabled(pPage, SelectId(3) + 3);
        bSireOpen = ItemEnabled(pPage, SelectId(ANCESTOR_SIRE));
        sireIndex = pPage->m_ancestors[ANCESTOR_SIRE].m_selectButton.m_pPrimaryIndex->GetName();
        damIndex = pPage->m_ancestors[ANCESTOR_DAM].m_selectButton.m_pPrimaryIndex->GetName();
        grandsireIndex = pPage->m_ancestors[3].m_selectButton.m_pPrimaryIndex->GetName();
        granddamIndex = pPage->m_ancestors[5].m_selectButton.m_pPrimaryIndex->GetName();
        nChosenSire = ChooseByLetter(pPage, ANCESTOR_SIRE, 's');
        for (int nEntry : {ANCESTOR_SIRE, 3, 1, 0, 2, 5})
            shown.push_back(pPage->m_ancestors[nEntry].GetRecord());
        pPage->RefreshControls();
        bGrandsireOpenAfter = ItemEnabled(pPage, SelectId(3));
        bDamSideOpen = ItemEnabled(pPage, SelectId(18)) || ItemEnabled(pPage, SelectId(18) + 3);
        grandsireCaption = pPage->m_ancestors[1].GetNewCaption();
        nChosenDam = ChooseByLetter(pPage, ANCESTOR_DAM, 'd');
        pPage->RefreshControls();
        KeepPicture(pSheet, "animal-sheet-ancestors-chosen");
        excludedFromGrandsire = pPage->m_ancestors[3].m_excluded;
        // the boxes as the page lays them out
        for (int nEntry : {0, 1, 3, ANCESTOR_SIRE, 29})
            heights.push_back(pPage->m_ancestors[nEntry].m_rcLayout.Height());
        for (int nEntry : {0, 29})
            tops.push_back(pPage->m_ancestors[nEntry].m_rcLayout.top);
        h = heights[0];
        AfxPushModalAnswer("similar", IDNO);
        return PressOk(pSheet);
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    NewEntFromTemplate(animals(), nullptr, nullptr, 0, 0, pBatch, &nNew);
    AfxClearModalAnswers();

    EXPECT_FALSE(bGrandsireOpenBefore);
    EXPECT_TRUE(bSireOpen);
    EXPECT_STREQ("d-a-male-byname", sireIndex);
    EXPECT_STREQ("d-a-female-byname", damIndex);
    EXPECT_STREQ("d-a-male-byname", grandsireIndex);
    EXPECT_STREQ("d-a-female-byname", granddamIndex);
    EXPECT_EQ(m_nSultan, nChosenSire);
    EXPECT_EQ((std::vector<DWORD>{m_nSultan, m_nGordon, m_nHector, NO_RECORD, NO_RECORD, m_nHetty}), shown);
    EXPECT_TRUE(bGrandsireOpenAfter);
    EXPECT_FALSE(bDamSideOpen);
    EXPECT_STREQ(ExpandTermsText("~Father~ of Gordon"), grandsireCaption);
    EXPECT_EQ(m_nDaisy, nChosenDam);
    // the sire and the new animal may not be the sire's own sire
    EXPECT_EQ(2u, excludedFromGrandsire.size());
    EXPECT_TRUE(excludedFromGrandsire.contains(m_nSultan));
    EXPECT_GT(h, 0);
    // Each box as tall as its parents' two and the gap of 3 between them.
    EXPECT_EQ((std::vector<int>{h, 2 * h + 3, 4 * h + 9, 8 * h + 21, h}), heights);
    EXPECT_EQ(tops[0] + (h + 3) * 15, tops[1]);

    ASSERT_NE(NO_RECORD, nNew);
    EXPECT_EQ(m_nSultan, Father(nNew));
    EXPECT_EQ(m_nDaisy, Stored(nNew)->GetRefField(a_refanimal_mother));
    // nothing new was entered for the sire's ancestors
    EXPECT_TRUE(Stored(m_nSultan)->IsFieldMissing(g_date_updated));
}

// The rows of a picture's area that hold ink against the area's own background.
std::vector<int> InkRowsOf(const QImage& picture, const QRect& area)
{
    return InkRows(picture, area, CommonColour(picture, area), 48);
}

// A name in the sire's tall box shows on several lines instead of being cut to its first
// letters, and the text of the small boxes of the last column keeps its descenders.
TEST_F(AncestorsPage, TallBoxesWrapTheirNamesAndSmallBoxesKeepTheirDescenders)
{
    const DWORD nLong = AddAnimal(*m_pDoc, "Larkspur Foxglove Beauregard", 1);
    std::vector<int> sireRows, lastRows, fullRows;
    CString sireText;
    AfxPushModalAnswer("New Animal", [&](CWnd* pSheet) {
        CAnimalEntAncestorsPage* pPage = NewcomersAncestors(pSheet);
        EXPECT_NE(pPage, nullptr);
        if (pPage == nullptr)
            return IDCANCEL;
        pPage->m_ancestors[ANCESTOR_SIRE].SetRecord(nLong);
        pPage->RefreshControls();
        AfxPumpUntilIdle();
        KeepPicture(pSheet, "animal-sheet-ancestors-long-name");
        CWnd* pSire = pPage->GetDlgItem(SelectId(ANCESTOR_SIRE));
        pSire->GetWindowText(sireText);
        const QImage sire = GrabPicture(*pSire, "ancestor-sire-box");
        sireRows = InkRowsOf(sire, QRect(3, 3, sire.width() - 6, sire.height() - 6));
        // The last column: its text drawn whole in the same font on a tall canvas, then in
        // the box itself (without its frame).
        CWnd* pLast = pPage->GetDlgItem(SelectId(29));
        CString lastText;
        pLast->GetWindowText(lastText);
        const QImage last = GrabPicture(*pLast, "ancestor-last-box");
        lastRows = InkRowsOf(last, QRect(3, 1, last.width() - 6, last.height() - 2));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap canvas;
        canvas.CreateBitmap(400, 60, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&canvas);
        CFont* pOldFont = dc.SelectObject(pLast->GetFont());
        // As the box draws it: its greyed text on the button face.
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        dc.FillSolidRect(0, 0, 400, 60, face);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        CRect line(10, 10, 10 + last.width() - 4, 50);
        dc.DrawText(lastText, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.SelectObject(pOldFont);
        const QRgb background = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
        for (int y = 0; y < 60; ++y)
            for (int x = 10; x < line.right; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                if (ColourDistance(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)), background) > 48) {
                    fullRows.push_back(y);
                    break;
                }
            }
        dc.SelectObject(pOld);
        return IDCANCEL;
    });
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    NewEntFromTemplate(animals(), nullptr, nullptr, 0, 0, pBatch, &nNew);
    AfxClearModalAnswers();

    EXPECT_STREQ(sireText, "Larkspur Foxglove Beauregard");
    // Two or more lines: a gap of blank rows between inked ones.
    int lines = sireRows.empty() ? 0 : 1;
    for (size_t i = 1; i < sireRows.size(); ++i)
        lines += sireRows[i] > sireRows[i - 1] + 1 ? 1 : 0;
    EXPECT_GE(lines, 2) << "the sire's name wraps in its tall box";
    ASSERT_FALSE(fullRows.empty());
    ASSERT_FALSE(lastRows.empty());
    EXPECT_EQ(lastRows.back() - lastRows.front(), fullRows.back() - fullRows.front())
        << "the last column's text keeps its full height, descenders included";
}

// The small buttons under and beside each ancestor's box show their pictures whole, as
// those of Add Litter do, and stay clear of the boxes around them.
TEST_F(AncestorsPage, EachAncestorsButtonsShowTheirPicturesWhole)
{
    std::vector<std::string> faults;
    int buttons = 0;
    OnNewcomersAncestors([&](CWnd* pSheet, CAnimalEntAncestorsPage* pPage) {
        KeepPicture(pSheet, "animal-sheet-ancestors-buttons");
        const auto placeOf = [pPage](CWnd& control) {
            CRect rect;
            control.GetWindowRect(&rect);
            pPage->ScreenToClient(&rect);
            return rect;
        };
        std::vector<CRect> taken;
        CRect page;
        pPage->GetClientRect(&page);
        for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
            CAncestorRefCtrls& group = pPage->m_ancestors[i];
            taken.push_back(placeOf(group.m_selectButton));
            for (CWnd* pButton :
                 std::initializer_list<CWnd*>{&group.m_clearButton, &group.m_detailsButton, &group.m_newButton}) {
                ++buttons;
                const CRect rect = placeOf(*pButton);
                // The picture and the two pixels of frame on each side, and one more for
                // the picture to move as the button is pressed.
                if (rect.Width() < COMMAND_IMAGE_WIDTH + 5 || rect.Height() < COMMAND_IMAGE_HEIGHT + 5)
                    faults.push_back("entry " + std::to_string(i) + ": a button of " + std::to_string(rect.Width()) +
                                     "x" + std::to_string(rect.Height()));
                CRect inside;
                if (!inside.IntersectRect(&rect, &page) || inside != rect)
                    faults.push_back("entry " + std::to_string(i) + ": a button outside the page");
                taken.push_back(rect);
            }
        }
        for (size_t a = 0; a < taken.size(); ++a)
            for (size_t b = a + 1; b < taken.size(); ++b) {
                CRect both;
                if (both.IntersectRect(&taken[a], &taken[b]))
                    faults.push_back("controls " + std::to_string(a) + " and " + std::to_string(b) + " overlap");
            }
    });
    EXPECT_EQ(buttons, 3 * ANCESTOR_ENTRIES);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// Whether the text shows whole in the box, measured with the box's own font inside its
// sunken frame: on one line in a box of one line's height, on as many lines as fit in a
// taller one.
BOOL ShowsWhole(CWnd& box, const CString& text)
{
    CRect inside;
    box.GetClientRect(&inside);
    inside.DeflateRect(2, 2);
    CClientDC dc(&box);
    CFont* pOld = dc.SelectObject(box.GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int nLines = inside.Height() / std::max(1, int(metrics.tmHeight));
    BOOL bWhole = FALSE;
    if (nLines < 2) {
        bWhole = dc.GetTextExtent(text).cx <= inside.Width();
    } else {
        CRect needed(0, 0, inside.Width(), 0);
        dc.DrawText(text, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        bWhole = needed.Width() <= inside.Width() && needed.Height() <= nLines * int(metrics.tmHeight);
    }
    dc.SelectObject(pOld);
    return bWhole;
}

// Every empty box shows its prompt whole and says what a click there selects: the
// relative in words where they fit, else the generation's short word ("GGG-Dam"), else
// only what a click does; at the page's real size, with large fonts for the last two
// generations, and when the page is laid out anew at another width.
TEST_F(AncestorsPage, EveryEmptyBoxShowsItsPromptWhole)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> styles;
        std::vector<double> widths; // the page's width in turn, as a share of its own
    };
    const Case cases[] = {
        {"real-size", {}, {}},
        {"large-fonts", {{"Ancestor Entry - GG-P", "Arial,11"}, {"Ancestor Entry - GGG-P", "Arial,12,Bold"}}, {}},
        {"wider", {}, {1.7}},
        {"wider-then-back", {}, {1.7, 1.0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const auto& [style, text] : test.styles)
            m_pDoc->GetTextStyles()->GetTexts().SetAt(style, text);
        std::vector<std::string> faults;
        int nLongInNarrowBoxes = 0;
        OnNewcomersAncestors([&](CWnd* pSheet, CAnimalEntAncestorsPage* pPage) {
            CRect page;
            pPage->GetWindowRect(&page);
            pSheet->ScreenToClient(&page);
            const int nRealWidth = page.Width();
            for (double share : test.widths) {
                page.right = page.left + int(nRealWidth * share);
                pPage->MoveWindow(&page);
                AfxPumpUntilIdle();
            }
            KeepPicture(pPage, std::string("animal-sheet-ancestors-prompts-") + test.name);
            for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
                const CAncestorLayoutEntry& entry = CAnimalEntAncestorsPage::GetLayoutEntry(i);
                CWnd& box = pPage->m_ancestors[i].m_selectButton;
                CString text;
                box.GetWindowText(text);
                CString inWords;
                inWords.Format("Click here to select %s",
                               GetRelativeWord(entry.nGeneration, (entry.bSire ? RELWORD_SIRE : RELWORD_DAM) |
                                                                      RELWORD_LONG | RELWORD_LOWER)
                                   .GetString());
                const std::string where = "entry " + std::to_string(i) + " (generation " +
                                          std::to_string(entry.nGeneration) + ") \"" + text.GetString() + "\"";
                if (text.Find("Click here to select") != 0)
                    faults.push_back(where + " does not say what a click selects");
                if (!ShowsWhole(box, text))
                    faults.push_back(where + " is cut in its box");
                if (text != inWords && ShowsWhole(box, inWords))
                    faults.push_back(where + " where \"" + inWords.GetString() + "\" fits");
                if (entry.nGeneration >= 2 && text == inWords)
                    ++nLongInNarrowBoxes;
            }
        });
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        // Widened, the great- and great-great-grandparents' boxes have room for the words.
        if (!test.widths.empty() && test.widths.back() > 1.0) {
            EXPECT_EQ(24, nLongInNarrowBoxes);
        }
        for (const auto& [style, text] : test.styles)
            m_pDoc->GetTextStyles()->GetTexts().RemoveKey(style);
    }
}

TEST_F(AncestorsPage, AGrandsireReachesTheSiresRecordOnlyOnOk)
{
    DWORD nChosen = NO_RECORD;
    UpdateThroughSheet(m_nFoal, [&](CWnd* pSheet) {
        nChosen = ChooseByLetter(ShowAncestors(pSheet), 3, 'b');
        return IDCANCEL;
    });
    EXPECT_EQ(m_nBlaze, nChosen);
    EXPECT_EQ(NO_RECORD, Father(m_nKingpin));
    EXPECT_FALSE(m_pDoc->IsModified());

    const BOOL bStored = UpdateThroughSheet(m_nFoal, [&](CWnd* pSheet) {
        ChooseByLetter(ShowAncestors(pSheet), 3, 'b');
        return PressOk(pSheet);
    });
    EXPECT_TRUE(bStored);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(m_nBlaze, Father(m_nKingpin));
    EXPECT_TRUE(Stored(m_nKingpin)->GetDateField(g_date_updated) == Today());
    EXPECT_TRUE(Stored(m_nFoal)->IsFieldMissing(g_date_updated));
    EXPECT_EQ(m_nKingpin, Father(m_nFoal));
}

// A sire the lists would not offer (here the animal's own grandson, further down than
// the page's four generations know) is refused on OK, with the focus on the sire.
TEST_F(AncestorsPage, ADescendantAsSireIsRefusedOnOk)
{
    CRefusal refusal;
    const BOOL bStored = UpdateThroughSheet(m_nHector, [&](CWnd* pSheet) {
        CAnimalEntAncestorsPage* pPage = ShowAncestors(pSheet);
        pPage->m_ancestors[ANCESTOR_SIRE].SetRecord(m_nSultan);
        // The box is found by its text.
        refusal = PressOkExpectingRefusal(pSheet, "is a descendant of this ");
        return IDCANCEL;
    });
    EXPECT_FALSE(bStored);
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(CAnimalEntAncestorsPage::GetLayoutEntry(ANCESTOR_SIRE).nControlId), refusal.nFocus);
    EXPECT_EQ(NO_RECORD, Father(m_nHector));
}

TEST_F(AncestorsPage, ANewDamIsAddedInASheetWithItsSexFixedAndNoAncestors)
{
    int nPages = 0;
    UINT nIcon = 0;
    BOOL bSexEnabled = TRUE, bFemale = FALSE;
    CString caption, damShown;
    UpdateThroughSheet(m_nFoal, [&](CWnd* pSheet) {
        CAnimalEntAncestorsPage* pPage = ShowAncestors(pSheet);
        AfxPushModalAnswer("New Animal", [&](CWnd* pNew) {
            pNew->GetWindowText(caption);
            nPages = AsSheet(pNew)->GetPageCount();
            nIcon = dynamic_cast<CAnimalEntSheet*>(pNew)->m_nIconId;
            CWnd* pGeneral = AsSheet(pNew)->GetActivePage();
            bSexEnabled = ItemEnabled(pGeneral, IDC_ANIMAL_SEX) || ItemEnabled(pGeneral, IDC_ANIMAL_SEX + 1);
            bFemale = pGeneral->IsDlgButtonChecked(IDC_ANIMAL_SEX) == BST_CHECKED;
            pGeneral->SetDlgItemText(IDC_ANIMAL_NAME, "Nova");
            return PressOk(pNew);
        });
        Press(pPage, SelectId(ANCESTOR_DAM) + 3);
        damShown = ItemText(pPage, SelectId(ANCESTOR_DAM));
        return IDCANCEL;
    });
    CString expected = ExpandTermsText("New Animal - ~Mother~ Of Foal");
    MakeTitleCase(expected);
    EXPECT_STREQ(expected, caption);
    EXPECT_EQ(4, nPages);
    EXPECT_EQ(UINT(IDI_NEW_DAM), nIcon);
    EXPECT_FALSE(bSexEnabled);
    EXPECT_TRUE(bFemale);
    EXPECT_STREQ("Nova", damShown);
}

TEST_F(AncestorsPage, OverlappingEntryKeepsTheTemplatesPlacesAndJoinsParentsWithCurves)
{
    GetEntPagePreferences().bUseOverlappingAncestorEntry = TRUE;
    std::vector<int> kinds;
    std::vector<BOOL> laidOut;
    UpdateThroughSheet(m_nFoal, [&](CWnd* pSheet) {
        CAnimalEntAncestorsPage* pPage = ShowAncestors(pSheet);
        for (int nEntry : {ANCESTOR_SIRE, 3, 1, 0}) {
            const CAncestorRefCtrls& ctrls = pPage->m_ancestors[nEntry];
            kinds.push_back(ctrls.m_connectedGroups.GetSize() == 2 ? int(ctrls.m_connectionKinds[0]) : -1);
            laidOut.push_back(ctrls.m_bLayout);
        }
        KeepPicture(pSheet, "animal-sheet-ancestors-overlapping");
        return IDCANCEL;
    });
    GetEntPagePreferences().bUseOverlappingAncestorEntry = FALSE;
    EXPECT_EQ((std::vector<int>{1, 1, 0, -1}), kinds);
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE, FALSE, FALSE}), laidOut);
}

} // namespace ancestors_page_test
