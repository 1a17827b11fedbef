// CAssociatedAnimalsDocFormTemplate: the contacts register's forms that list the
// animals a contact owns or has bred, in ten styles (owned by or bred by, each sorted by
// name, date of birth, sire, dam or breed). The form's one text box holds a heading and
// the field code that becomes the table (associated_animals.h).
#pragma once

#include "forms/form_template.h"

class CEntConfig;

class CAssociatedAnimalsDocFormTemplate : public CDocFormTemplate {
    DECLARE_DYNAMIC(CAssociatedAnimalsDocFormTemplate)
public:
    static constexpr int IMAGE_INDEX = 9;

    CAssociatedAnimalsDocFormTemplate();

    void BuildContent(CReg* pReg, CForm& form, int nStyle, LPCTSTR pszExtra) override;
};

// Registers the template in the contacts dictionary with its ten styles, and names the
// owned-by and bred-by lists sorted by name as built-in forms.
void RegisterAssociatedAnimalsTemplate(CEntConfig& config);
