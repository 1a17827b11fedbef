/*
 * Shows and edits an animal's pedigree as 30 linked boxes. A layout table built once fixes each
 * box's relatives, place and control ids by entry number, and m_ancestors, m_records and that
 * table share the same index. OnInitDialog links the boxes, loads the stored father and mother and
 * spreads what is known over the tree; DoDataExchange later carries the boxes to m_records and
 * stores the two parents in the animal. ApplyAncestorEntries needs those m_records, and writes the
 * remoter parents from m_data to the ancestors' own records.
 */
#include "records/animal_ancestors_page.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "fields/ent_config.h"
#include "foundation/generation_words.h"
#include "foundation/term_expansion.h"
#include "records/animal_parents.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/command_images.h"
#include "ui/message_box.h"

#include <algorithm>
#include <array>

namespace {

const char kSelectHelp[] =
    "This is where you set the ancestors for the ~animal~. You will see the first four generations of ancestors "
    "displayed here in a pedigree-like display. Ancestors can be entered by clicking over each ancestor or by clicking "
    "on the buttons at the right hand side of the ancestor names.\r\n\r\nYou can also select ancestors without having "
    "to click. Simply move the input 'focus' to the required ancestor (use the TAB key), then just start typing the "
    "ancestor's name. If the ancestor has never been added before, click the * button at the right hand side of the "
    "ancestor's box.";
const char kButtonsHelp[] =
    "NOTES:\r\n(1) You must always start by selecting the ~father~ and ~mother~, and then working backwards to the "
    "more distant ancestors. When you select an ancestor, ~AppName~ will automatically fill in the other ancestors as "
    "much as it can.\r\n(2) You cannot select an ancestor until its immediate descendant has been set - e.g. you "
    "cannot set the ~father~-side grandparents until you have set the ~father~. This is most obvious when adding a "
    "new ~animal~ - all the ancestor boxes apart from the ~father~ and ~mother~ will be ~greyed~ out.";

// Sire groups list males and their new records are male sires; dam groups females.
const DWORD kSireOptions = REFCTRLS_DETAILS_FLAG | REFCTRLS_NEW_HINT | REFCTRLS_MALES;
const DWORD kDamOptions = REFCTRLS_DETAILS_FLAG | REFCTRLS_NEW_HINT | REFCTRLS_FEMALES;
const DWORD kNewSireType = 1;
const DWORD kNewDamType = 2;

const char* const kGenerationStyles[ANCESTOR_GENERATIONS] = {"Ancestor Entry - Parents", "Ancestor Entry - G-Parents",
                                                             "Ancestor Entry - GG-P", "Ancestor Entry - GGG-P"};
const char kMissingStyle[] = "Arial,9";

// The entries of one ancestor's subtree in a generation: 15, 7, 3, 1.
int SubtreeSize(int nGeneration) { return (1 << (ANCESTOR_GENERATIONS - nGeneration)) - 1; }

// Fills the subtree whose entries start at nStart; answers its ancestor's entry.
int PlaceSubtree(std::array<CAncestorLayoutEntry, ANCESTOR_ENTRIES>& table, int nStart, int nGeneration, int nChild,
                 BOOL bSire)
{
    const BOOL bLast = nGeneration == ANCESTOR_GENERATIONS - 1;
    // The father's subtree fills the entries before this one, so the ancestor's own entry is
    // nStart plus that subtree's size. The sire gets 0 + 7 = 7 and the dam 15 + 7 = 22, which
    // ANCESTOR_SIRE and ANCESTOR_DAM must match; the sire's father gets 0 + 3 = 3 and his mother 8
    // + 3 = 11.
    const int nEntry = nStart + (bLast ? 0 : SubtreeSize(nGeneration + 1));
    CAncestorLayoutEntry& entry = table[size_t(nEntry)];
    entry.bSire = bSire;
    entry.nGeneration = nGeneration;
    entry.nChild = nChild;
    entry.nFather = bLast ? -1 : PlaceSubtree(table, nStart, nGeneration + 1, nEntry, TRUE);
    entry.nMother = bLast ? -1 : PlaceSubtree(table, nEntry + 1, nGeneration + 1, nEntry, FALSE);
    // Four consecutive ids per entry, one for each button of the group: the sire's start at 42600
    // + 28 = 42628.
    entry.nControlId = IDC_ANCESTOR_FIRST + 4 * nEntry;
    entry.bNear = nGeneration < 2;
    return nEntry;
}

std::array<CAncestorLayoutEntry, ANCESTOR_ENTRIES> BuildLayoutTable()
{
    std::array<CAncestorLayoutEntry, ANCESTOR_ENTRIES> table{};
    PlaceSubtree(table, 0, 0, -1, TRUE);
    PlaceSubtree(table, SubtreeSize(0), 0, -1, FALSE);
    int positions[ANCESTOR_GENERATIONS] = {};
    // The entries run from the top of the pedigree to the bottom, so a counter per generation
    // gives the positions: the grandparents 3, 11, 18 and 26 become 0, 1, 2 and 3.
    for (CAncestorLayoutEntry& entry : table)
        entry.nPosition = positions[entry.nGeneration]++;
    return table;
}

// "Face,size[,Bold][,Italic][,Underline]" as a font.
void CreateStyleFont(CFont& font, const CString& style)
{
    CStringArray parts;
    CString rest = style;
    while (!rest.IsEmpty()) {
        const int nComma = rest.Find(',');
        parts.Add((nComma < 0 ? rest : rest.Left(nComma)).Trim());
        rest = nComma < 0 ? CString() : rest.Mid(nComma + 1);
    }
    LOGFONT lf{};
    const CString face = parts.GetSize() > 0 && !parts[0].IsEmpty() ? parts[0] : CString("Arial");
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face.GetString());
    const int nPoints = parts.GetSize() > 1 ? std::atoi(parts[1]) : 0;
    // CreatePointFontIndirect takes the height in tenths of a point, so 12 points give 120. A
    // missing, unreadable or out-of-range size counts as 9 points, which gives 90.
    lf.lfHeight = (nPoints > 0 && nPoints < 200 ? nPoints : 9) * 10;
    lf.lfWeight = FW_NORMAL;
    for (INT_PTR i = 2; i < parts.GetSize(); ++i) {
        if (parts[i].CompareNoCase("Bold") == 0)
            lf.lfWeight = FW_BOLD;
        else if (parts[i].CompareNoCase("Italic") == 0)
            lf.lfItalic = TRUE;
        else if (parts[i].CompareNoCase("Underline") == 0)
            lf.lfUnderline = TRUE;
    }
    font.DeleteObject();
    font.CreatePointFontIndirect(&lf);
}

// What an empty box asks for, with the relative's word in the form given.
CString Prompt(const CAncestorLayoutEntry& entry, DWORD dwForm)
{
    CString prompt;
    prompt.Format("Click here to select %s",
                  GetRelativeWord(entry.nGeneration, (entry.bSire ? RELWORD_SIRE : RELWORD_DAM) | dwForm).GetString());
    return prompt;
}

} // namespace

BEGIN_MESSAGE_MAP(CAnimalEntAncestorsPage, CAnimalEntBasePage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

const CAncestorLayoutEntry& CAnimalEntAncestorsPage::GetLayoutEntry(int nEntry)
{
    static const std::array<CAncestorLayoutEntry, ANCESTOR_ENTRIES> table = BuildLayoutTable();
    // An entry number out of range gives the nearest end of the table instead of reading outside
    // it.
    return table[size_t(std::clamp(nEntry, 0, ANCESTOR_ENTRIES - 1))];
}

CAnimalEntAncestorsPage::CAnimalEntAncestorsPage(CEnt* pEnt) : CAnimalEntBasePage(IDD_ANIMAL_ANCESTORS_PAGE, pEnt)
{
    std::fill(std::begin(m_records), std::end(m_records), NO_RECORD);
    m_pageFields.AddVarArgs(a_str_missingancestor, a_refanimal_father, a_refanimal_mother, 0);
}

BOOL CAnimalEntAncestorsPage::OnInitDialog()
{
    const DWORD nRoot = DWORD(m_pEnt->GetRecordNumber());
    m_data.Reset();
    m_data.SetRegister(GetRegister());
    m_data.SetAnimal(nRoot, NO_RECORD, NO_RECORD);
    PrepareTextField(this, IDC_ANCESTORS_MISSING, a_str_missingancestor);
    m_bOverlapping = GetEntPagePreferences().bUseOverlappingAncestorEntry;
    if (!m_bOverlapping)
        SetAncestorFonts();
    const CString selectHelp = ExpandTermsText(kSelectHelp);
    const CString buttonsHelp = ExpandTermsText(kButtonsHelp);
    for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
        const CAncestorLayoutEntry& entry = GetLayoutEntry(i);
        CAncestorRefCtrls& ctrls = m_ancestors[i];
        const DWORD dwOptions = entry.bSire ? kSireOptions : kDamOptions;
        ctrls.Create(this, entry.nControlId, GetRegister(), dwOptions, entry.bSire ? kNewSireType : kNewDamType,
                     dwOptions, Prompt(entry, RELWORD_LONG | RELWORD_LOWER), nullptr, nullptr);
        ctrls.SetSelectHelpText(selectHelp);
        ctrls.SetButtonsHelpText(buttonsHelp);
        ctrls.m_pChild = entry.nChild >= 0 ? &m_ancestors[entry.nChild] : nullptr;
        ctrls.m_pFather = entry.nFather >= 0 ? &m_ancestors[entry.nFather] : nullptr;
        ctrls.m_pMother = entry.nMother >= 0 ? &m_ancestors[entry.nMother] : nullptr;
        ctrls.m_pSire = &m_ancestors[ANCESTOR_SIRE];
        ctrls.m_pDam = &m_ancestors[ANCESTOR_DAM];
        ctrls.m_pData = &m_data;
        ctrls.m_pPage = this;
        ctrls.m_nGeneration = entry.nGeneration;
        m_refCtrls.Add(&ctrls);
    }
    // Only these two have no child box, so GetChildRecord answers with this record for them. It
    // must be set before the SetRecord calls below, or the parents would not be recorded in
    // m_data.
    m_ancestors[ANCESTOR_SIRE].m_nRootRecord = nRoot;
    m_ancestors[ANCESTOR_DAM].m_nRootRecord = nRoot;
    CAnimalEntBasePage::OnInitDialog();
    LabelTextField(this, IDC_ANCESTORS_MISSING, a_str_missingancestor);
    if (!m_bOverlapping)
        for (int i = 0; i < ANCESTOR_ENTRIES; ++i)
            m_ancestors[i].m_selectButton.SetFont(&m_fonts[GetLayoutEntry(i).nGeneration]);
    // Each call puts the parent in m_data and reads its known ancestors, so the boxes behind it
    // can fill from there. A missing field makes no call.
    if (!m_pEnt->IsFieldMissing(a_refanimal_father))
        m_ancestors[ANCESTOR_SIRE].SetRecord(m_pEnt->GetRefField(a_refanimal_father));
    if (!m_pEnt->IsFieldMissing(a_refanimal_mother))
        m_ancestors[ANCESTOR_DAM].SetRecord(m_pEnt->GetRefField(a_refanimal_mother));
    if (m_bOverlapping) {
        for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
            const CAncestorLayoutEntry& entry = GetLayoutEntry(i);
            if (entry.nFather < 0)
                continue;
            const DWORD dwKind = entry.nGeneration < 2 ? 1 : 0;
            for (int nParent : {entry.nFather, entry.nMother}) {
                m_ancestors[i].m_connectionKinds.Add(dwKind);
                m_ancestors[i].m_connectedGroups.Add(&m_ancestors[nParent]);
            }
        }
    }
    PlaceAncestors();
    // Set only now, so that size messages during the set-up, before the boxes are linked and
    // created, do not lay them out.
    m_bPlaced = TRUE;
    // With neither parent stored, no SetRecord has run above, and this refresh is what fills the
    // exclusion lists of the sire and dam, so that the animal and its descendants are left out.
    m_data.RebuildChildren();
    m_ancestors[ANCESTOR_SIRE].RefreshFromMaps();
    m_ancestors[ANCESTOR_DAM].RefreshFromMaps();
    RefreshControls();
    Invalidate();
    return TRUE;
}

// The order matters: LayOutAncestors writes each group's rectangle and button size, Setup is then
// given the options, types and prompt the group already holds, and FitPrompts comes last because
// it measures texts against the select buttons.
void CAnimalEntAncestorsPage::PlaceAncestors()
{
    if (!m_bOverlapping)
        LayOutAncestors();
    for (int i = 0; i < ANCESTOR_ENTRIES; ++i)
        m_ancestors[i].Setup(this, GetLayoutEntry(i).nControlId, GetRegister(), m_ancestors[i].m_dwOptions,
                             m_ancestors[i].m_dwNewType, m_ancestors[i].m_dwNewFlags, m_ancestors[i].m_strEmptyText,
                             nullptr, nullptr);
    FitPrompts();
}

void CAnimalEntAncestorsPage::FitPrompts()
{
    for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
        const CAncestorLayoutEntry& entry = GetLayoutEntry(i);
        CAncestorRefCtrls& ctrls = m_ancestors[i];
        // The relative in words ("great great granddam"), else by the generation's short
        // word ("GGG-Dam"), else only what a click does: the box's place says which
        // relative. Where none shows whole, the short word shows, cut at its end.
        const CString inWords = Prompt(entry, RELWORD_LONG | RELWORD_LOWER);
        const CString inShort = Prompt(entry, 0);
        CString prompt = inShort;
        for (const CString& candidate : {inWords, inShort, CString(REFCTRLS_EMPTY_TEXT)})
            if (ctrls.m_selectButton.ShowsWhole(candidate)) {
                prompt = candidate;
                break;
            }
        if (prompt != ctrls.m_strEmptyText)
            ctrls.SetEmptyText(prompt);
    }
}

void CAnimalEntAncestorsPage::OnSize(UINT nType, int cx, int cy)
{
    CAnimalEntBasePage::OnSize(nType, cx, cy);
    // Boxes not yet placed have nothing to move, and a minimised page has no useful size to lay
    // out in.
    if (!m_bPlaced || nType == SIZE_MINIMIZED)
        return;
    PlaceAncestors();
    Invalidate();
}

void CAnimalEntAncestorsPage::SetAncestorFonts()
{
    const CRegDoc* pDoc =
        GetRegister() != nullptr ? dynamic_cast<const CRegDoc*>(GetRegister()->GetDocument()) : nullptr;
    for (int g = 0; g < ANCESTOR_GENERATIONS; ++g) {
        CString style;
        if (pDoc == nullptr || pDoc->GetTextStyles() == nullptr ||
            !pDoc->GetTextStyles()->GetTexts().Lookup(kGenerationStyles[g], style))
            style = kMissingStyle;
        CreateStyleFont(m_fonts[g], style);
    }
}

void CAnimalEntAncestorsPage::LayOutAncestors()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    rcClient.DeflateRect(3, 0);
    CRect rcMissing(0, 0, 0, 0);
    if (CWnd* pMissing = GetDlgItem(IDC_ANCESTORS_MISSING)) {
        pMissing->GetWindowRect(&rcMissing);
        ScreenToClient(&rcMissing);
    }
    const int nTop = rcMissing.bottom + 3;
    // The boxes of a generation stand this far apart; a box is as tall as its two
    // parents' boxes and the space between them.
    constexpr int kGap = 3;
    // The last generation's 16 boxes set the unit for all the heights. With 500 pixels of height
    // and nTop at 36, h = (500 - 36 - 48) / 16 = 26, and the heights come to 229, 113, 55 and 26;
    // each is twice the next plus the gap, as in 2 * 113 + 3 = 229. The minimum of 1 keeps a very
    // low page from giving zero or negative heights.
    const int h = std::max(1, (rcClient.Height() - nTop - 16 * kGap) / 16);
    const int heights[ANCESTOR_GENERATIONS] = {8 * h + 7 * kGap, 4 * h + 3 * kGap, 2 * h + kGap, h};

    // Each small button shows its picture whole, as Add Litter's do; beside the boxes of
    // the last generation no taller than they are.
    const CSize szButton(COMMAND_IMAGE_WIDTH + 5, COMMAND_IMAGE_HEIGHT + 5);
    // No column narrower than three of the group's buttons.
    const int nButtonWidth = szButton.cx;
    const int nWidth = rcClient.Width();
    const int nMinimum = 3 * nButtonWidth + 4;
    int widths[ANCESTOR_GENERATIONS] = {std::max(nMinimum, nWidth * 15 / 100), std::max(nMinimum, nWidth * 15 / 100),
                                        std::max(nMinimum, nWidth * 30 / 100), 0};
    // The last column takes what the others leave, so rounding loses no pixels: a width of 800
    // gives 120, 120, 240 and 320 where the minimum does not apply.
    widths[3] = nWidth - widths[0] - widths[1] - widths[2];
    int lefts[ANCESTOR_GENERATIONS] = {rcClient.left};
    for (int g = 1; g < ANCESTOR_GENERATIONS; ++g)
        lefts[g] = lefts[g - 1] + widths[g - 1];

    for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
        const CAncestorLayoutEntry& entry = GetLayoutEntry(i);
        const int g = entry.nGeneration;
        const BOOL bLast = g == ANCESTOR_GENERATIONS - 1;
        // Height and gap together make a child's box start level with its father's. With the
        // numbers above, position 3 in generation 2 starts at 36 + 58 * 3 = 210, and its father's
        // box, position 6 in generation 3, at 36 + 29 * 6 = 210.
        const int nTopOfBox = nTop + (heights[g] + kGap) * entry.nPosition;
        CAncestorRefCtrls& ctrls = m_ancestors[i];
        ctrls.m_bLayout = TRUE;
        ctrls.m_bButtonsBelow = !bLast;
        ctrls.m_szButton = CSize(szButton.cx, bLast ? std::min<int>(szButton.cy, h) : szButton.cy);
        ctrls.m_rcLayout.SetRect(lefts[g], nTopOfBox, lefts[g] + widths[g] - (bLast ? 0 : 4), nTopOfBox + heights[g]);
    }
}

void CAnimalEntAncestorsPage::DoDataExchange(CDataExchange* pDX)
{
    CAnimalEntBasePage::DoDataExchange(pDX);
    ExchangeTextField(pDX, IDC_ANCESTORS_MISSING, a_str_missingancestor);
    for (int i = 0; i < ANCESTOR_ENTRIES; ++i) {
        CAncestorRefCtrls& ctrls = m_ancestors[i];
        const BOOL bAutoRefresh = ctrls.m_bAutoRefresh;
        // While this is off, SetRecord still records a choice in m_data but does not refresh the
        // tree, which could change boxes whose turn has not come yet. The former value is put back
        // after the exchange of the box.
        ctrls.m_bAutoRefresh = FALSE;
        ctrls.DDX(pDX, GetLayoutEntry(i).nControlId, m_records[i], "ancestor", m_pFieldToolTip);
        ctrls.m_bAutoRefresh = bAutoRefresh;
    }
    if (!pDX->m_bSaveAndValidate || GetRegister() == nullptr)
        return;
    // An empty box is passed as NO_RECORD, not left unset: both parents are given here, unlike in
    // ApplyToRecord, where an unset parent is one to leave alone.
    CAnimalParentsChange change;
    change.father = m_records[ANCESTOR_SIRE];
    change.mother = m_records[ANCESTOR_DAM];
    const EAnimalParentsCheck nCheck = SetAnimalParents(*GetRegister(), *m_pEnt, change);
    if (nCheck == ANIMAL_PARENTS_OK)
        return;
    ShowWarning(nullptr, 0, "%s", LPCTSTR(DescribeAnimalParentsCheck(nCheck)));
    // The father is checked first: the focus goes to the parent refused.
    const BOOL bFatherRefused =
        CheckAnimalParent(*GetRegister(), DWORD(m_pEnt->GetRecordNumber()), m_records[ANCESTOR_SIRE], TRUE) == nCheck;
    // Fail throws, so the exchange ends there, and the focus goes to the control that PrepareCtrl
    // named.
    pDX->PrepareCtrl(GetLayoutEntry(bFatherRefused ? ANCESTOR_SIRE : ANCESTOR_DAM).nControlId);
    pDX->Fail();
}

void CAnimalEntAncestorsPage::ApplyAncestorEntries()
{
    if (m_data.GetAnimal() == NO_RECORD)
        return;
    // The animal's own parents are stored by DoDataExchange, so the work starts one generation
    // back. Depth 3 from the sire writes the parents of generations 0, 1 and 2; the call for
    // generation 3 arrives with depth 0 and writes nothing.
    for (int nEntry : {ANCESTOR_SIRE, ANCESTOR_DAM})
        if (m_records[nEntry] != NO_RECORD)
            ApplyToRecord(m_records[nEntry], ANCESTOR_GENERATIONS - 1);
}

void CAnimalEntAncestorsPage::ApplyToRecord(DWORD nRecord, int nDepth)
{
    CReg* pReg = m_data.GetRegister();
    // The depth also ends the recursion should the data lead round in a circle.
    if (nDepth < 1 || pReg == nullptr)
        return;
    // Only the parents the page knows change; a record being edited or added elsewhere
    // is left to its own sheet, with its ancestors.
    CAnimalParentsChange change;
    DWORD nParent = NO_RECORD;
    // A parent that is not found leaves its member unset, which is not the same as NO_RECORD.
    if (m_data.FindKnownFather(nRecord, nParent))
        change.father = nParent;
    if (m_data.FindKnownMother(nRecord, nParent))
        change.mother = nParent;
    // A refusal ends only this branch; the caller still follows the other parent's line.
    if (SetAnimalParents(*pReg, nRecord, change) != ANIMAL_PARENTS_OK)
        return;
    for (const std::optional<DWORD>& parent : {change.father, change.mother})
        if (parent.has_value() && *parent != NO_RECORD)
            ApplyToRecord(*parent, nDepth - 1);
}
