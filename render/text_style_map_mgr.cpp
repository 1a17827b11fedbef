/*
 * Sets up the collection of text styles with its wording and object kind, and links it to the
 * standard styles and to the dialog that configures them.
 */
#include "render/text_style_map_mgr.h"

#include "document/config_object_kind.h"
#include "document/reg_doc.h"
#include "render/text_style.h"
#include "render/text_styles_dlg.h"

IMPLEMENT_DYNAMIC(CTextStyleMapMgr, CRegDocConfigObjectMapMgr)

CTextStyleMapMgr::CTextStyleMapMgr() : CRegDocConfigObjectMapMgr(HASH_SIZE)
{
    m_strKindName = "Text Style";
    m_strKindNamePlural = "Text Styles";
    m_strHelpText = "A text style is simply a description of a typeface (font), and formatting characteristics such "
                    "as ~colour~, bold, italic etc.\r\n\r\nStirpex uses many predefined text styles in various places, "
                    "but you can ~customise~ these by selecting 'Text Styles' from the Configure menu.";
    InstallConfigObjectKind<CTextStyle>(*this);
}

// Passing the value map as well gives each added style its object value beside its text.
void CTextStyleMapMgr::AddBuiltInObjects(CObject*) { AddStandardTextStyles(GetTexts(), &GetValues()); }

void CTextStyleMapMgr::GetInternalNames(CStringArray& names) const { GetStandardTextStyleNames(names); }

CConfigObjectsDlg* CTextStyleMapMgr::CreateObjectsDlg(CWnd* parent, CObject* owner)
{
    // An owner that is not a CRegDoc reaches the dialog as null. The dialog is allocated here and
    // not kept, so the caller takes it over.
    auto* dialog = new CTextStylesDlg(dynamic_cast<CRegDoc*>(owner), parent);
    dialog->m_strKindName = m_strKindName;
    dialog->m_strKindNamePlural = m_strKindNamePlural;
    dialog->m_strHelpText = m_strHelpText;
    return dialog;
}
