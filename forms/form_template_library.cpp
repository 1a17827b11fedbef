#include "forms/form_template_library.h"

#include "forms/certificate_forms.h"

const char* const DEFAULT_ANIMAL_FORM_NAME = "Pedigree - 4 G Copperplate - With Signature, Watermark";

namespace {

class CFilledFormTemplateLibrary : public CFormTemplateLibrary {
public:
    CFilledFormTemplateLibrary() { AddCertificateForms(*this); }
};

} // namespace

const CFormTemplateLibrary& CFormTemplateLibrary::Get()
{
    static const CFilledFormTemplateLibrary library;
    return library;
}

void CFormTemplateLibrary::AddRow(LPCTSTR pszName, const CString& strText, int nImageIndex, int nKind,
                                  LPCTSTR pszDisplayName, DWORD dwFlags)
{
    m_names.emplace_back(pszName);
    m_texts.push_back(strText);
    m_displayNames.emplace_back(pszDisplayName);
    m_nameColumn.push_back(m_names.back());
    m_textColumn.push_back(m_texts.back());
    m_displayNameColumn.push_back(m_displayNames.back());
    m_imageIndexes.push_back(nImageIndex);
    m_kinds.push_back(nKind);
    m_flags.push_back(dwFlags);
}

CFormLibraryColumns CFormTemplateLibrary::GetColumns() const
{
    CFormLibraryColumns columns;
    columns.nCount = GetCount();
    columns.pNames = m_nameColumn.data();
    columns.pTexts = m_textColumn.data();
    columns.pValues = m_imageIndexes.data();
    columns.pKinds = m_kinds.data();
    columns.pAltNames = m_displayNameColumn.data();
    columns.pFlags = m_flags.data();
    return columns;
}

void SetAnimalBuiltInFormTemplates(CEntConfig& config)
{
    config.SetLibraryColumns(CFormTemplateLibrary::Get().GetColumns());
    config.SetDefaultFormName(0, DEFAULT_ANIMAL_FORM_NAME);
}
