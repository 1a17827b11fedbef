#include "render/text_style_map_mgr.h"

#include "render/text_style.h"

IMPLEMENT_DYNAMIC(CTextStyleMapMgr, CRegDocConfigObjectMapMgr)

CTextStyleMapMgr::CTextStyleMapMgr() : CRegDocConfigObjectMapMgr(HASH_SIZE)
{
    m_strKindName = "Text Style";
    m_strKindNamePlural = "Text Styles";
    m_strHelpText = "A text style is simply a description of a typeface (font), and formatting characteristics such "
                    "as ~colour~, bold, italic etc.\r\n\r\nStirpex uses many predefined text styles in various places, "
                    "but you can ~customise~ these by selecting 'Text Styles' from the Configure menu.";
}

void CTextStyleMapMgr::AddBuiltInObjects(CObject*) { AddStandardTextStyles(GetTexts(), &GetValues()); }

void CTextStyleMapMgr::GetInternalNames(CStringArray& names) const { GetStandardTextStyleNames(names); }
