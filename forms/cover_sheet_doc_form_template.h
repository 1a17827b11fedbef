// CCoverSheetDocFormTemplate: "Pedigree Cover Sheet" - forms for the cover of a printed
// pedigree: the animal's details, perhaps a logo above them and a picture below, either
// on one portrait page or on a landscape sheet folded in two whose right half is the
// cover and whose left half may hold a framed text box for the reverse side. Its 18
// layouts are generated (logo, fold, picture, reverse); the overall style chosen for a
// form sets the options of the form's "Details" box.
#pragma once

#include "forms/form_template.h"

class CEntConfig;

class CCoverSheetDocFormTemplate : public CDocFormTemplate {
    DECLARE_DYNAMIC(CCoverSheetDocFormTemplate)
public:
    static constexpr int IMAGE_INDEX = 42;
    static constexpr int LAYOUT_COUNT = 18;

    // Generates the layouts; the "Fixed Picture" box names the sample picture beside the
    // program as it is found now.
    CCoverSheetDocFormTemplate(LPCTSTR pszName, int nStyleKind);

    // The wizard: the layout page, then the details page.
    CMyDlgOrSheetMixin* CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                          BOOL bIsForm) override;
    // Only for the cover sheet wizard: the document template's work, then (unless bit 0
    // of the flags is set) the "Details" box prints the text generated from the details
    // page's options.
    void ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog, LPCTSTR pszExtra) override;

    int m_nStyleKind;

private:
    void AddGeneratedLayout(BOOL bLogo, BOOL bFolded, int nPicture, BOOL bReverse);
};

// The cover sheets a breeder finds among the built-in forms: (overall style, layout, form
// name).
struct CCoverSheetNamedForm {
    int nStyle;
    const char* pszLayout;
    const char* pszFormName;
};
extern const CCoverSheetNamedForm g_aCoverSheetNamedForms[4];

// Makes the template, registers it in the animal dictionary with an entry per overall
// style (the layouts offered to every style and the named ones) and names the four
// built-in cover sheets.
void AddCoverSheetForms(CEntConfig& config);
