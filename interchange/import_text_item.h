// CImportTextItem: one import column: where a value comes from (a column of a delimited
// line, a position on a fixed-width line, or a GEDCOM tag path such as BIRT|DATE) and
// which field receives it, with the field type's import options ("parameters") and an
// empty value of the field's type that decodes the text. A link field names the field of
// the linked register by which the linked record is found (a sire by name).
//
// Text form, one line: "+", the tag, ";", the field, ";", the link field, ";", the width,
// ";", the column, ";", the parameters (last, and may hold ";"). The older form has no
// "+" and no tag. Field 1 is "Ignore Field".
#pragma once

#include "fields/field_ids.h"
#include "foundation/cloneable_object.h"

#include <memory>
#include <vector>

class CFieldArray;
class CFieldVal;
class CReg;
class CWnd;

// The field id of a column that is read and dropped.
constexpr EField IMPORT_IGNORE_FIELD = EField(1);

class CImportTextItem : public CCloneableObject {
    DECLARE_DYNAMIC(CImportTextItem)
public:
    // The widest column and the longest line of a fixed-width layout.
    static constexpr int MAX_WIDTH = 1024;
    static constexpr int MAX_LINE_LENGTH = 2048;

    CImportTextItem();
    ~CImportTextItem() override;
    CImportTextItem(const CImportTextItem& other);
    CImportTextItem& operator=(const CImportTextItem& other);

    CCloneableObject* Clone() const override;
    // Field, link field, width, column, parameters and tag (not the prototypes).
    BOOL IsEqual(const CCloneableObject* pOther) const override;

    void SetPrototype(CFieldVal* pPrototype);
    CFieldVal* GetPrototype() const { return m_pPrototype.get(); }

    CString SaveToString() const;
    // Reads the text form for the register; FALSE (the item partly read) when it does
    // not read or names fields the register (or the linked register) does not have.
    BOOL LoadFromString(const char* pszText, const CReg& reg);
    // An item from its text whose field is one of the allowed ones, with its value
    // prototype; null when the text does not give one.
    static std::unique_ptr<CImportTextItem> FromString(const char* pszText, CReg& reg, const CFieldArray& allowed);

    // "Ignore Field" or the field's short label (": " and the link field's for a link),
    // then, unless bNameOnly, the position (fixed width, nModeFlags bit 0), the tag
    // (GEDCOM, bit 1) and the description of the parameters.
    CString GetDescription(int nModeFlags, CReg& reg, BOOL bNameOnly) const;
    // Runs the column's editor (import_text_item_edit.cpp); TRUE when the user confirmed
    // (or there is nothing to set).
    BOOL Edit(int nModeFlags, CReg& reg, CWnd* pParent);
    // The register whose field the column's value is: the linked one for a link column.
    CReg* GetValueRegister(CReg& reg) const;
    // Column at least 1, width 1 to 1,024 and column + width at most 2,048.
    BOOL IsPositionValid() const;
    BOOL IsIgnore() const { return m_nField == IMPORT_IGNORE_FIELD; }

    // Empty when no field is imported twice, else the message to show.
    static CString CheckDuplicates(const std::vector<const CImportTextItem*>& items, CReg& reg);
    // Empty when an item gives a field that identifies the register's records (an
    // animal's name) or none is needed, else those fields as a message names them ("the
    // Name field"): without one, no imported record can be added or found.
    static CString FindMissingIdentity(const std::vector<const CImportTextItem*>& items, CReg& reg);

    EField m_nField;
    EField m_nLinkField;
    CString m_strParameters;
    int m_nWidth;
    int m_nColumn;
    CString m_strTag;

private:
    std::unique_ptr<CFieldVal> m_pPrototype;
};
