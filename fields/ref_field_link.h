// Link values seen through their linked records: matching, ordering and describing
// link conditions and sort keys need the register that holds the value, to find the
// register the link points to and read the linked record's field there. CRefFieldVal's
// own ordering, matching and text operations are made of these.
#pragma once

#include "fields/ref_field_val.h"

class CEntMatchData;
class CFieldCompareData;
class CFieldMatchData;
class CReg;

// The register that a link field of the given register points to; the invalid-argument
// exception when the field's link slot names no register of the document.
CReg* GetRefFieldTargetReg(CReg* pRegister, EField nLinkField);
// The same, null when there is none.
CReg* FindRefFieldTargetReg(CReg* pRegister, EField nLinkField);

// A link value against a condition (reference, dynamic or mode-only).
BOOL LinkValueMatches(const CRefFieldVal& value, CReg* pRegister, const CFieldMatchData* pCondition, int nWhich);
// Two link values under a sort key: through the linked records' sub-key field for a
// reference key, by record number otherwise (the other value may be null). Through the
// linked records, a link that is not set sorts with those whose linked record has no
// value in the field; by number, after every set link.
int CompareLinkValues(const CRefFieldVal& value, const CFieldVal* pOther, const CFieldCompareData* pKey,
                      CReg* pRegister, int nWhich);
// A link value against a bound: for a reference key the bound is a value of the
// sub-key's field.
int CompareLinkValueInContext(const CRefFieldVal& value, const CFieldVal* pOther, const CFieldCompareData* pKey,
                              CReg* pRegister, int nWhich);
// A condition's description made with the register (reference conditions name the
// linked field and the linked record type).
CString DescribeCondition(const CFieldMatchData* pCondition, CReg* pRegister);
// A sort key's description made with the register.
CString DescribeSortKey(const CFieldCompareData* pKey, CReg* pRegister);
// The text of the linked record's sub-key field when the context key is a reference
// key and the link is set; otherwise the empty text.
CString GetLinkTextInContext(const CRefFieldVal& value, CReg* pRegister, const CFieldCompareData* pContextKey);
// Appends to the record condition a dynamic condition asking for the same linked
// record (or for no link).
void AppendLinkEqualsCondition(const CRefFieldVal& value, CEntMatchData& condition);

// The default reference condition and sort key of a link field: on the linked record
// type's name field (dynamic forms when asked).
CFieldMatchData* CreateLinkMatchData(CReg* pRegister, EField nLinkField, BOOL bDynamic);
CFieldCompareData* CreateLinkCompareData(CReg* pRegister, EField nLinkField, BOOL bDynamic);
