// The box's side of its properties sheet: the pages it adds, what it takes
// back from them, and the run of the sheet.
#include "boxes/box.h"
#include "boxes/box_frame_page.h"
#include "boxes/box_general_page.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "fields_ui/user_defined_field_names_sheet.h"
#include "storage/reg.h"

#include <algorithm>

namespace {

// With equal counts and unique keys, finding each key of a in b with the same value is enough; b
// cannot hold an extra key.
BOOL AreIntMapsEqual(const CNamedIntMap& a, const CNamedIntMap& b)
{
    if (a.GetCount() != b.GetCount())
        return FALSE;
    POSITION pos = a.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        int value = 0, other = 0;
        a.GetNextAssoc(pos, key, value);
        if (!b.Lookup(key, other) || other != value)
            return FALSE;
    }
    return TRUE;
}

// Gives null without a register or when its document is not a CRegDoc; EditProperties then leaves
// text styles out of its change test.
CRegDocConfigObjectMapMgr* TextStylesOf(CReg* reg)
{
    auto* doc = reg != nullptr ? dynamic_cast<CRegDoc*>(reg->GetDocument()) : nullptr;
    return doc != nullptr ? doc->GetTextStyles() : nullptr;
}

} // namespace

void CBox::AddPropertyPages(CBoxSheet* sheet)
{
    // The page gets the addresses of the sheet's own lists, not of the caller's arrays.
    auto* general = new CBoxGeneralPage(sheet->m_pReg, &sheet->m_boxNames, &sheet->m_boxIds);
    // Each page edits its own copy of the data, so the box stays as it was until ReadPropertyPages
    // runs.
    general->m_data = m_data;
    sheet->AddPage(general);
    if (HasFrame()) {
        auto* frame = new CBoxFramePage(sheet->m_pReg);
        frame->m_data = m_data;
        sheet->AddPage(frame);
    }
}

BOOL CBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = FALSE;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        if (auto* general = dynamic_cast<CBoxGeneralPage*>(sheet->GetPage(i))) {
            CFrame frame = m_data.m_frame;
            CBoxData data = general->m_data;
            // The general page's frame is only the copy made when the pages were added. Putting
            // the box's current frame back keeps it out of the comparison and stops it from
            // undoing a frame already taken from the frame page, whatever the order of the pages.
            data.m_frame = frame;
            if (!data.IsEqual(m_data)) {
                m_data = data;
                changed = TRUE;
            }
        } else if (auto* border = dynamic_cast<CBoxFramePage*>(sheet->GetPage(i))) {
            // Only the frame is taken from this page, since the rest of its data is an old copy
            // that would undo changes from the general page.
            if (!border->m_data.m_frame.IsEqual(m_data.m_frame)) {
                m_data.m_frame = border->m_data.m_frame;
                changed = TRUE;
            }
        }
    }
    return changed;
}

BOOL CBox::EditProperties(CForm* form, CReg* reg, DWORD record, CWnd* owner, const char* formName, const char* formText,
                          const CStringArray& boxNames, const CDWordArray& boxIds)
{
    CBoxSheet sheet(form, reg, record, owner, boxNames, boxIds);
    sheet.SetCaptionFormat(GetPropertiesCaption());
    sheet.SetBoxName(m_data.m_strName);
    sheet.SetFormName(formName);
    sheet.SetFormText(formText);
    AddPropertyPages(&sheet);
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CBoxPageBase*>(sheet.GetPage(i)))
            page->m_pBox = this;
    // Prefers the page after the general and frame pages, and falls back to the last one. With
    // just those two pages the result is min(2, 1), the frame page; with the general page alone it
    // is min(1, 0), the first.
    sheet.SetActivePage(std::min(HasFrame() ? 2 : 1, sheet.GetPageCount() - 1));

    CRegDocConfigObjectMapMgr* styles = TextStylesOf(reg);
    CNamedStringMap textsBefore;
    CNamedIntMap valuesBefore;
    if (styles != nullptr) {
        // Copies taken before the sheet runs, to be compared with the styles afterwards.
        textsBefore = styles->GetTexts();
        valuesBefore = styles->GetValues();
    }
    INT_PTR answer = sheet.DoModal();
    // Compared whatever the answer, so a change to the text styles is reported even when the sheet
    // was not closed with OK. The box's own data is read back only after IDOK.
    BOOL changed = styles != nullptr && (!AreNameMapsEqual(textsBefore, styles->GetTexts()) ||
                                         !AreIntMapsEqual(valuesBefore, styles->GetValues()));
    if (answer == IDOK && ReadPropertyPages(&sheet))
        changed = TRUE;
    return changed;
}
