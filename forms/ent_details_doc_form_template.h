// CEntDetailsDocFormTemplate: "Record Details" - forms that list a record's fields as
// labelled lines in one simple text box. The record type writes the mark-up for the
// chosen style (CEnt::GetDetailsMarkup); the template only places it in the form's
// "Text" box on the one fixed layout.
#pragma once

#include "forms/form_template.h"

class CEntConfig;

class CEntDetailsDocFormTemplate : public CDocFormTemplate {
    DECLARE_DYNAMIC(CEntDetailsDocFormTemplate)
public:
    static constexpr int IMAGE_INDEX = 43;
    static constexpr int STYLE_COUNT = 5;

    CEntDetailsDocFormTemplate();

    void BuildContent(CReg* pReg, CForm& form, int nStyle, LPCTSTR pszExtra) override;
};

// The details styles in their order ("General", "Admin", "All Details", "Notes", "User
// Defined Fields").
LPCTSTR GetRecordDetailsStyleName(int nStyle);

// Registers the record-details template in the animal dictionary with its five styles,
// each offered as the built-in form "Record Details - <style>" on "Default-Portrait".
void AddRecordDetailsForms(CEntConfig& config);
