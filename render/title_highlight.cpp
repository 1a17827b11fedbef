/*
 * Wraps a single CTextStyleAttrs as a configuration object, so saving, loading and describing are
 * passed straight on to it, and editing runs on a copy in a dialog.
 */
#include "render/title_highlight.h"

#include "render/title_highlight_dlg.h"

IMPLEMENT_DYNAMIC(CTitleHighLight, CConfigObject)

CTitleHighLight& CTitleHighLight::operator=(const CTitleHighLight& other)
{
    CConfigObject::operator=(other);
    m_attrs = other.m_attrs;
    return *this;
}

CCloneableObject* CTitleHighLight::Clone() const { return new CTitleHighLight(*this); }

BOOL CTitleHighLight::IsEqual(const CCloneableObject* other) const
{
    const CTitleHighLight* highlight = dynamic_cast<const CTitleHighLight*>(other);
    return highlight != nullptr && highlight->m_nObjectValue == m_nObjectValue && highlight->m_attrs == m_attrs;
}

void CTitleHighLight::Reset()
{
    m_attrs.Reset();
    m_nObjectValue = TITLE_HIGHLIGHT_OBJECT_VALUE;
}

CString CTitleHighLight::SaveToString() const { return m_attrs.Format(); }

// Parse answers TRUE on every path, so this cannot fail; null or blank text simply clears the
// highlight.
BOOL CTitleHighLight::LoadFromString(const char* text) { return m_attrs.Parse(text); }

CString CTitleHighLight::GetDescription() const { return m_attrs.Describe(); }

BOOL CTitleHighLight::Edit(CWnd* parent, const char* caption, BOOL, CObject*, int)
{
    CTitleHighLightDlg dialog(parent);
    if (caption != nullptr)
        dialog.m_strCaption = caption;
    // The dialog gets a copy, so a cancel leaves this object untouched; after OK only the
    // attributes and the object value are taken back.
    dialog.m_highlight = *this;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_attrs = dialog.m_highlight.m_attrs;
    m_nObjectValue = dialog.m_highlight.m_nObjectValue;
    return TRUE;
}
