// COpsxAddressComposer: the interchange (OPSX) import's composing of contact addresses
// under the choices it was made with (whether the country is always written, the home
// country), kept apart from the dialog so that the reading, on a thread of its own,
// uses a copy of the run's choices.
#pragma once

#include "fields/opsx_importer.h"

class COpsxAddressComposer : public COpsxImporter {
public:
    COpsxAddressComposer(BOOL bAlwaysShowCountry, const CString& strHomeCountry);

    void ComposeImportedAddress(const CString (&parts)[6], const CString& strCountry, CString& strAddress,
                                CString& strOutCountry) const override;

private:
    BOOL m_bAlwaysShowCountry;
    CString m_strHomeCountry;
};
