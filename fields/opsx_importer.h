// COpsxImporter: what a record type's own import rules ask of the interchange (OPSX)
// import that runs them. The import lives above the records, so it hands itself to
// them through this interface.
#pragma once

#include "platform/core/afx.h"

class COpsxImporter {
public:
    virtual ~COpsxImporter() = default;

    // The contact address and country made from the six address parts and the
    // country of an imported contact (each trimmed, missing ones empty), with the
    // import's own choices of home country and of always naming the country.
    virtual void ComposeImportedAddress(const CString (&parts)[6], const CString& strCountry, CString& strAddress,
                                        CString& strOutCountry) const = 0;
};
