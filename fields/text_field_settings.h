// The initial-value settings of one text field of a register: the text put into the
// field when records are added, updated or imported while it has no value, and the
// three switches that say when. Kept among the register's named settings under
// "txtfldsetting_" + the field id in decimal + "_value", "_setvalueonupdate",
// "_setvalueonimport" and "_setvalueoninsert" (the switches as "t" or "f").
#pragma once

#include "fields/field_ids.h"
#include "platform/core/afx.h"

class CReg;

class CTextFieldSettings {
public:
    // Byte-for-byte texts; each switch on in both or off in both.
    BOOL IsEqual(const CTextFieldSettings& other) const;

    // The register's settings of the field (empty and off when it holds none).
    void Load(const CReg& reg, EField nField);
    // Writes the settings unless they equal the register's; TRUE when anything changed.
    BOOL Store(CReg& reg, EField nField) const;

    static CString GetSettingName(EField nField, LPCTSTR pszSuffix);

    CString m_strText;
    BOOL m_bSetOnUpdate = FALSE;
    BOOL m_bSetOnImport = FALSE;
    BOOL m_bSetOnInsert = FALSE;
};
