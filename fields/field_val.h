// The value base of the field-value family: one value of one field of a record.
//
// A value is either not set or set; a value that is not set sorts after every set
// value in both directions and satisfies only the "not set" condition.
#pragma once

#include "fields/field_ids.h"
#include "fields/field_kind.h"
#include "foundation/cloneable_object.h"
#include "foundation/owning_ob_array.h"
#include "platform/core/small_object_pool.h"

class CArchive;
class CEntMatchData;
class CFieldArray;
class CFieldValArray;
class CFieldCompareData;
class CFieldMatchData;
class CFieldReplaceData;
class CReg;

class CFieldVal : public CCloneableObject {
    DECLARE_DYNAMIC(CFieldVal)
public:
    explicit CFieldVal(EField nField = field_none);
    ~CFieldVal() override;

    // Values are made and dropped by the million: they come from the small-object pool.
    static void* operator new(size_t nBytes) { return CSmallObjectPool::Allocate(nBytes); }
    static void operator delete(void* pMemory, size_t nBytes) { CSmallObjectPool::Free(pMemory, nBytes); }

    CCloneableObject* Clone() const override = 0;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    virtual void CopyFrom(const CFieldVal* pOther) = 0;
    // Orders against a value of the same field; not set sorts last in both directions.
    // pRegister is the register holding the value and nWhich the value set read
    // (current or before the edit): link values need them to reach the linked records.
    virtual int Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pRegister = nullptr,
                        int nWhich = 0) const;
    // Against a bound of the index range search (for a link: a value of the linked field).
    virtual int CompareInContext(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pContext,
                                 int nWhich = 0) const;
    virtual BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const;
    // A new ascending sort key on the field; the dynamic form (links only) orders by
    // the raw value without looking through the register.
    virtual CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const;
    virtual CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const = 0;
    virtual void AppendEqualsCondition(CEntMatchData& condition) const = 0;
    virtual BOOL ApplyReplace(const CFieldReplaceData* pReplace) = 0;
    virtual CFieldReplaceData* CreateReplaceData(EField nField) const = 0;
    virtual CString GetText() const;
    // The text under a sort key of the register (a link shows the linked record's field).
    virtual CString GetTextInContext(CReg* pContext, const CFieldCompareData* pContextKey = nullptr) const;
    virtual CString GetDefaultText() const;
    virtual CString GetImportOptionsText(LPCTSTR pszOptions) const;
    virtual CString GetEditText() const;
    virtual void GetSourceFields(CFieldArray& fields) const;
    // Decodes one imported text under the column's options into new values of this
    // field appended to `values` (emptied first); answers their count, 0 when the text
    // cannot be read.
    virtual int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values);
    // Why a text that DecodeImportText refuses cannot be read, in one line; empty when
    // the kind has nothing to say beyond the refusal.
    virtual CString GetImportTextProblem(LPCTSTR pszText, LPCTSTR pszOptions) const;
    // Purpose: 0 output, 1 export, 2 the fixed form.
    virtual CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const;
    virtual CString GetCanonicalText() const = 0;
    virtual CString GetXmlTypeName() const;
    virtual CString GetXmlValue() const;
    // The family, which picks how the documents layer draws and edits the value.
    virtual EFieldKind GetKind() const;

    EField GetField() const { return m_nField; }
    BOOL IsNotSet() const { return m_bNotSet; }
    BOOL IsSet() const { return !m_bNotSet; }

    EField m_nField;
    BOOL m_bNotSet;

protected:
    // The common ordering rule around a family's own comparison of two set values.
    static int CompareWithMissingLast(const CFieldVal* pThis, const CFieldVal* pOther, const CFieldCompareData* pKey,
                                      int nSetCompare);
    // The common matching rule: mode 1 and 2 decided here, mode 0 by the family's test.
    static BOOL MatchesByMode(const CFieldVal* pThis, const CFieldMatchData* pCondition, BOOL bFamilyTest);
};

// Values owned by a record or a list; deleted with the array or when replaced.
class CFieldValArray : public COwningObArray {
public:
    CFieldValArray() = default;

    static void* operator new(size_t nBytes) { return CSmallObjectPool::Allocate(nBytes); }
    static void operator delete(void* pMemory, size_t nBytes) { CSmallObjectPool::Free(pMemory, nBytes); }

    CFieldVal* GetAt(INT_PTR nIndex) const { return static_cast<CFieldVal*>(CObArray::GetAt(nIndex)); }
    CFieldVal* operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    INT_PTR Add(CFieldVal* pValue) { return CObArray::Add(pValue); }
    // Puts the value into the slot, deleting the value it held.
    void SetAtOwned(INT_PTR nIndex, CFieldVal* pValue);
    // Takes the value out of the slot without deleting it.
    CFieldVal* Detach(INT_PTR nIndex);
    // Makes this array hold clones of the other's values (empty slots stay empty).
    void CopyClonesFrom(const CFieldValArray& other);

    // The value of that field, searching from *pnStart (0 when null); null and -1 when
    // none. The position found is written to *pnFound.
    CFieldVal* FindByField(EField nField, const INT_PTR* pnStart = nullptr, INT_PTR* pnFound = nullptr) const;
};
