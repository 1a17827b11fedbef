// The field dictionary's built-in form templates, their entries, the template
// library it reads and the default text-file layouts of the record type.
#include "fields/ent_config.h"

#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"
#include "foundation/windows_version.h"

#include <cstdlib>
#include <cstring>

namespace {

// Bits of a template entry's availability flags; a level bit asks for at least
// that Windows version level (g_nWindowsVersionCode).
constexpr DWORD kTemplateHidden = 0x4;
constexpr DWORD kTemplateNeedsLevel2 = 0x100;
constexpr DWORD kTemplateNeedsLevel5 = 0x200;
constexpr DWORD kTemplateNeedsLevel7 = 0x400;
constexpr DWORD kTemplateRetired = 0x20000;

// Valid positions run from 0 to nCount - 1. Anything else throws instead of returning a status, so
// the code after a call can index without a further test.
void CheckPosition(INT_PTR nPosition, INT_PTR nCount)
{
    if (nPosition < 0 || nPosition >= nCount)
        AfxThrowInvalidArgException();
}

// A null output pointer means the caller does not want that value. This lets GetFormTemplateInfo
// and GetLibraryForm fill any selection of outputs without testing each one.
void SetIf(CString* pOut, const CString& strValue)
{
    if (pOut != nullptr)
        *pOut = strValue;
}

void SetIf(DWORD* pOut, DWORD nValue)
{
    if (pOut != nullptr)
        *pOut = nValue;
}

} // namespace

// Stores the pointer itself, and FindTemplateByName later hands the same pointer out. The variants
// and entries of a template are registered separately through AddFormTemplate.
void CEntConfig::AddTemplate(CFormTemplateBase* pTemplate)
{
    if (pTemplate != nullptr)
        m_templates.Add(pTemplate);
}

// Registers one variant of a template and the entries it offers. The parameters hold entries
// separated by ';', each with up to six parts separated by ':': name, display text, text 3, flags,
// text 5 and form name. For a template named "T" and the group "G ", the text "Card:Small;List"
// gives the titles "T - G Small" and "T - G List". The template is used without a null test and
// must exist.
void CEntConfig::AddFormTemplate(CFormTemplateBase* pTemplate, DWORD nVariant, LPCTSTR pszGroupName,
                                 LPCTSTR pszParameters)
{
    const CString strGroup = ExpandTermsText(pszGroupName != nullptr ? pszGroupName : "");
    // These three arrays run in parallel, one element in each per call, because GetTemplateEntries
    // reads all of them with one index.
    m_templateVariants.Add(nVariant);
    m_templateClasses.Add(pTemplate->GetRuntimeClass());
    m_templateVariantNames.Add(strGroup);
    // Data is created just for a template that has none yet. A template that already has data
    // keeps it, whatever variant is being added.
    if (!pTemplate->HasData())
        pTemplate->CreateData(nVariant);

    CStringArray entries;
    const CString strParameters(pszParameters != nullptr ? pszParameters : "");
    // Empty parameters still have to give one entry, so one empty element is added by hand. The
    // loop then runs once and falls back to the template's default entry name.
    if (strParameters.IsEmpty())
        entries.Add("");
    else
        SplitStringPacked(strParameters, &entries, ';', SPLIT_KEEPEMPTY, 0, '(', ')');
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CStringArray parts;
        SplitStringPacked(entries.GetAt(i), &parts, ':', SPLIT_KEEPEMPTY, 6, '(', ')');
        // Parts missing at the end read as empty text, so a short entry such as "Card" is valid.
        auto part = [&parts](int n) { return n < parts.GetSize() ? parts.GetAt(n) : CString(); };
        CString strName = part(0);
        if (parts.GetSize() == 0 || strName.IsEmpty())
            strName = pTemplate->GetDefaultEntryName();
        // The name stands in for the display text just when the second part is absent. A second
        // part that is present but empty stays empty, so "Card::x" adds nothing after the group
        // name.
        const CString strDisplay = parts.GetSize() >= 2 ? part(1) : strName;
        // The flags are written in decimal, so "256" sets kTemplateNeedsLevel2. A missing part
        // gives 0, which IsFormTemplateAvailable accepts on each Windows version.
        const DWORD dwFlags = DWORD(atoi(part(3)));
        const CString strTitle = pTemplate->GetTemplateName() + " - " + strGroup + strDisplay;
        AddFormTemplateEntry(pTemplate->GetEntryKind(part(4)), strTitle, pTemplate->GetTemplateName(), strName,
                             nVariant, part(2), dwFlags, part(4), part(5));
    }
}

// Appends one element to each of nine parallel arrays, so a single index describes an entry across
// all of them. An append left out here would shift the values of later entries. The kind argument
// is not stored, and the texts are expanded before they are kept.
void CEntConfig::AddFormTemplateEntry(int, LPCTSTR pszTitle, LPCTSTR pszTemplateName, LPCTSTR pszEntryName,
                                      DWORD nVariant, LPCTSTR pszText3, DWORD dwFlags, LPCTSTR pszText5,
                                      LPCTSTR pszFormName)
{
    const CString strTitle = ExpandTermsText(pszTitle);
    m_entryTitle.Add(strTitle);
    m_entryTemplateName.Add(ExpandTermsText(pszTemplateName));
    m_entryName.Add(ExpandTermsText(pszEntryName));
    m_entryVariant.Add(nVariant);
    m_entryText3.Add(ExpandTermsText(pszText3));
    m_entryFlags.Add(dwFlags);
    m_entryText5.Add(ExpandTermsText(pszText5));
    m_entryFormName.Add(ExpandTermsText(pszFormName));
    m_entryTitles.Add(strTitle);
}

// Gives the first entry with this title a new form name and answers FALSE when there is none. The
// prefix "Card" and the suffix "Small" make "Card - Small"; without a template or with an empty
// prefix the suffix stands alone.
BOOL CEntConfig::SetEntryFormName(const CFormTemplateBase* pTemplate, LPCTSTR pszTitle, LPCTSTR pszSuffix,
                                  BOOL bMakeDefault)
{
    // The stored titles were expanded when they were added, so the title sought has to be expanded
    // too before the two can be equal.
    const CString strTitle = ExpandTermsText(pszTitle);
    for (INT_PTR i = 0; i < m_entryTitle.GetSize(); ++i) {
        if (m_entryTitle.GetAt(i) != strTitle)
            continue;
        CString strName = pTemplate != nullptr ? pTemplate->GetFormNamePrefix() : CString();
        if (!strName.IsEmpty())
            strName += " - ";
        strName += pszSuffix != nullptr ? pszSuffix : "";
        strName = ExpandTermsText(strName);
        m_entryFormName.SetAt(i, strName);
        // The default form name changes along with an entry. A title that is not found leaves it
        // as it was.
        if (bMakeDefault)
            m_strDefaultFormName = strName;
        return TRUE;
    }
    return FALSE;
}

int CEntConfig::GetFormTemplateEntryCount(int) const { return int(m_entryTitle.GetSize()); }

// Throws for a position outside the entries before any output is written. The kind is ignored, as
// it is in GetFormTemplateEntryCount, so positions count over entries of all kinds.
void CEntConfig::GetFormTemplateInfo(int, int nPosition, CString* pTitle, CString* pTemplateName, CString* pEntryName,
                                     DWORD* pVariant, CString* pText3, DWORD* pFlags, CString* pText5,
                                     CString* pFormName) const
{
    CheckPosition(nPosition, m_entryTitle.GetSize());
    SetIf(pTitle, m_entryTitle.GetAt(nPosition));
    SetIf(pTemplateName, m_entryTemplateName.GetAt(nPosition));
    SetIf(pEntryName, m_entryName.GetAt(nPosition));
    SetIf(pVariant, m_entryVariant.GetAt(nPosition));
    SetIf(pText3, m_entryText3.GetAt(nPosition));
    SetIf(pFlags, m_entryFlags.GetAt(nPosition));
    SetIf(pText5, m_entryText5.GetAt(nPosition));
    SetIf(pFormName, m_entryFormName.GetAt(nPosition));
}

// Looks for the first entry whose title is equal and lets GetFormTemplateInfo copy out its values.
// The title is compared as given, without expansion, so callers pass the expanded form. When
// nothing matches, the outputs keep their old values.
BOOL CEntConfig::FindFormTemplateEntry(int nKind, LPCTSTR pszTitle, CString* pTemplateName, CString* pEntryName,
                                       DWORD* pVariant, CString* pText3, DWORD* pFlags, CString* pText5,
                                       CString* pFormName) const
{
    for (INT_PTR i = 0; i < m_entryTitle.GetSize(); ++i) {
        if (m_entryTitle.GetAt(i) == pszTitle) {
            GetFormTemplateInfo(nKind, int(i), nullptr, pTemplateName, pEntryName, pVariant, pText3, pFlags, pText5,
                                pFormName);
            return TRUE;
        }
    }
    return FALSE;
}

void CEntConfig::GetTemplateEntries(const CFormTemplateBase* pTemplate, CDWordArray& variants,
                                    CStringArray& names) const
{
    // Both lists are emptied before the null test, so a caller passing no template gets empty
    // lists and not the results of an earlier call.
    variants.RemoveAll();
    names.RemoveAll();
    if (pTemplate == nullptr)
        return;
    for (INT_PTR i = 0; i < m_templateClasses.GetSize(); ++i) {
        // Templates are matched by runtime class and not by address, so another instance of the
        // same class gets the same variants.
        if (m_templateClasses.GetAt(i) == pTemplate->GetRuntimeClass()) {
            variants.Add(m_templateVariants.GetAt(i));
            names.Add(m_templateVariantNames.GetAt(i));
        }
    }
}

// Each level bit that is set must be met. Flags 0x300 at version level 4 pass the test for level 2
// but fail the one for level 5. The hidden and retired bits rule an entry out at any level.
BOOL CEntConfig::IsFormTemplateAvailable(DWORD dwFlags)
{
    if (dwFlags == 0)
        return TRUE;
    if (dwFlags & kTemplateHidden)
        return FALSE;
    if ((dwFlags & kTemplateNeedsLevel2) && g_nWindowsVersionCode < 2)
        return FALSE;
    if ((dwFlags & kTemplateNeedsLevel5) && g_nWindowsVersionCode < 5)
        return FALSE;
    if ((dwFlags & kTemplateNeedsLevel7) && g_nWindowsVersionCode < 7)
        return FALSE;
    return (dwFlags & kTemplateRetired) == 0;
}

CFormTemplateBase* CEntConfig::FindTemplateByName(int nKind, LPCTSTR pszName) const
{
    // Remembers the last successful lookup, so repeated requests for one template skip the search.
    // AddTemplate appends to the list, so a remembered first match is still the first match after
    // it. A failed search leaves the remembered one in place.
    if (m_pCachedTemplate != nullptr && m_nCachedTemplateKind == nKind && m_strCachedTemplateName == pszName)
        return m_pCachedTemplate;
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i) {
        CFormTemplateBase* pTemplate = static_cast<CFormTemplateBase*>(m_templates.GetAt(i));
        if (pTemplate->GetKind() == nKind && pTemplate->GetTemplateName() == pszName) {
            m_nCachedTemplateKind = nKind;
            m_strCachedTemplateName = pszName;
            m_pCachedTemplate = pTemplate;
            return pTemplate;
        }
    }
    return nullptr;
}

CString CEntConfig::GetDefaultFormName(int) const { return m_strDefaultFormName; }

void CEntConfig::SetDefaultFormName(int, LPCTSTR pszName) { m_strDefaultFormName = pszName != nullptr ? pszName : ""; }

namespace {

// Position in the library of the n-th form of a kind, or -1.
int LibraryPosition(const CFormLibraryColumns& library, int nKind, int n)
{
    // n is counted down on forms of the wanted kind alone. With the kinds 1, 2, 1, 2, asking for
    // kind 2 and n = 1 passes position 1 and answers 3. A library without a kinds column counts
    // each form as matching, and a negative n finds nothing.
    for (int i = 0; i < library.nCount; ++i) {
        if (library.pKinds != nullptr && library.pKinds[i] != nKind)
            continue;
        if (n-- == 0)
            return i;
    }
    return -1;
}

// The kind-relative position of the first library form whose column equals the name.
int FindInLibrary(const CFormLibraryColumns& library, int nKind, const char* const* pColumn, LPCTSTR pszName)
{
    if (pColumn == nullptr || pszName == nullptr)
        return -1;
    int n = 0;
    for (int i = 0; i < library.nCount; ++i) {
        if (library.pKinds != nullptr && library.pKinds[i] != nKind)
            continue;
        // A form with a null name cannot match but is still counted below. Otherwise the answer
        // would no longer agree with the positions GetLibraryForm takes.
        if (pColumn[i] != nullptr && std::strcmp(pColumn[i], pszName) == 0)
            return n;
        ++n;
    }
    return -1;
}

} // namespace

// The count sets the range for GetLibraryForm: n from 0 to one less than this for the same kind.
int CEntConfig::CountLibraryForms(int nKind) const
{
    int nCount = 0;
    for (int i = 0; i < m_library.nCount; ++i) {
        if (m_library.pKinds == nullptr || m_library.pKinds[i] == nKind)
            ++nCount;
    }
    return nCount;
}

// Turns the position within a kind into a library position and reads that row from each column. A
// column the library lacks, or a null text, gives an empty string or 0. A position that does not
// exist throws, so the answer is TRUE whenever the method returns.
BOOL CEntConfig::GetLibraryForm(int nKind, int n, CString* pName, CString* pText, int* pValue, CString* pAltName,
                                DWORD* pFlags) const
{
    const int i = LibraryPosition(m_library, nKind, n);
    if (i < 0)
        AfxThrowInvalidArgException();
    auto text = [i](const char* const* pColumn) {
        return CString(pColumn != nullptr && pColumn[i] != nullptr ? pColumn[i] : "");
    };
    SetIf(pName, text(m_library.pNames));
    SetIf(pText, text(m_library.pTexts));
    SetIf(pAltName, text(m_library.pAltNames));
    if (pValue != nullptr)
        *pValue = m_library.pValues != nullptr ? m_library.pValues[i] : 0;
    SetIf(pFlags, m_library.pFlags != nullptr ? m_library.pFlags[i] : 0);
    return TRUE;
}

int CEntConfig::FindLibraryFormByName(int nKind, LPCTSTR pszName) const
{
    return FindInLibrary(m_library, nKind, m_library.pNames, pszName);
}

int CEntConfig::FindLibraryFormByAltName(int nKind, LPCTSTR pszName) const
{
    return FindInLibrary(m_library, nKind, m_library.pAltNames, pszName);
}

// The two flags are negative: TRUE keeps the name out of one of the name lists. The text is stored
// either way, so GetLayout finds a layout that neither list shows. The key is the expanded name,
// and GetLayout does not expand what it is given.
void CEntConfig::AddLayout(LPCTSTR pszName, LPCTSTR pszText, BOOL bNotInFirst, BOOL bNotInSecond)
{
    const CString strName = ExpandTermsText(pszName);
    m_layouts.SetAt(strName, pszText != nullptr ? pszText : "");
    if (!bNotInFirst)
        m_layoutNames.Add(strName);
    if (!bNotInSecond)
        m_layoutNames2.Add(strName);
}

BOOL CEntConfig::GetLayout(LPCTSTR pszName, CString& strText) const { return m_layouts.Lookup(pszName, strText); }

// All six places are written even when a text is null, so the number is the fourth whatever else
// is missing. The values "A", "B", null, 3, null and "C" give "A:B::3::C".
CString CEntConfig::MakeFieldSpec(LPCTSTR pszName, LPCTSTR pszText1, LPCTSTR pszText2, int nNumber, LPCTSTR pszText3,
                                  LPCTSTR pszText4)
{
    auto text = [](LPCTSTR p) { return CString(p != nullptr ? p : ""); };
    CString strNumber;
    strNumber.Format("%d", nNumber);
    return text(pszName) + ":" + text(pszText1) + ":" + text(pszText2) + ":" + strNumber + ":" + text(pszText3) + ":" +
           text(pszText4);
}

CString CEntConfig::JoinStrings(const CStringArray& list)
{
    CString strJoined;
    // Separators go between elements, so an empty list gives empty text and the elements "a" and
    // "" give "a;".
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (i > 0)
            strJoined += ";";
        strJoined += list.GetAt(i);
    }
    return strJoined;
}
