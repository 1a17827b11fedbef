// The class codes of the polymorphic stored form of conditions and sort keys, and the
// family letters of the tagged text form: one table, in the families' fixed order.
#pragma once

#include "platform/core/afx.h"

// Codes 1 to 8: text, flag, link, currency, date, time of day, dynamic link, count.
constexpr int FIELD_FAMILY_CODE_COUNT = 8;

// Class name of the condition or sort key of family code 1 to 8.
LPCSTR GetFieldMatchDataClassName(int nCode);
LPCSTR GetFieldCompareDataClassName(int nCode);

// Family code of an object's class (0 when it is none of the eight).
int FindFieldMatchDataCode(const CObject* pCondition);
int FindFieldCompareDataCode(const CObject* pKey);

// The polymorphic stored form of a condition or sort key pointer, and of an array of
// them: one reader and writer for both kinds, told apart by these descriptions.
struct CFamilyPtrForm {
    BYTE nMagic;
    BYTE nVersion;
    UINT nExpectedId;    // wrong magic
    UINT nUnsupportedId; // other version
    UINT nInvalidId;     // unknown class code, or null where none is allowed
    LPCSTR (*pfnClassName)(int nCode);
    int (*pfnFindCode)(const CObject* pObject);
};

struct CFamilyArrayForm {
    BYTE nMagic;
    BYTE nVersion;
    UINT nExpectedId;
    UINT nUnsupportedId;
};

// Writes or reads one pointer; the object read is created by its family's class name
// and left null when loading fails.
CObject* SerializeFamilyPtr(CArchive& ar, CObject* pObject, BOOL bAllowNull, const CFamilyPtrForm& form,
                            const CRuntimeClass* pKind);

// Writes or reads an owning array of pointers (no null elements).
void SerializeFamilyArray(CArchive& ar, CObArray& array, const CFamilyArrayForm& arrayForm,
                          const CFamilyPtrForm& ptrForm, const CRuntimeClass* pKind);
