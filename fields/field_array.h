// Ordered lists of field ids, and the small fixed-size field set.
//
// Stored form of a field array (little-endian): BYTE version 1, WORD count n,
// n WORD ids, WORD lookup flag (1 when the position lookup was valid when written).
#pragma once

#include "fields/field_ids.h"
#include "foundation/array_ex.h"

#include <cstdarg>

class CArchive;

class CFieldArray : public CArrayEx<EField, EField> {
    typedef CArrayEx<EField, EField> Base;

public:
    CFieldArray();
    // A zero-terminated list of ids (a first id of 0 gives an empty array).
    explicit CFieldArray(int nFirst, ...);
    CFieldArray(const CFieldArray& other);
    CFieldArray& operator=(const CFieldArray& other);
    ~CFieldArray();

    void CopyFrom(const CFieldArray& other);

    // Every change to the ids goes through these, so the lookup is never stale.
    INT_PTR Add(EField nField);
    void InsertAt(INT_PTR nIndex, EField nField);
    void SetAt(INT_PTR nIndex, EField nField);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void RemoveAll();
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    void AddVarArgs(int nFirst, ...);
    void AddList(const EField* pList);
    void AddMissing(const CFieldArray& other);

    int Find(EField nField) const;
    BOOL Contains(EField nField) const;
    BOOL Remove(EField nField);
    int RemoveAll(const CFieldArray& other);

    void BuildLookup();
    BOOL IsLookupBuilt() const { return m_bLookupBuilt; }

    void Serialize(CArchive& ar);

private:
    void DiscardLookup();
    void AddVaList(int nFirst, va_list args);

    BOOL m_bLookupBuilt;
    int* m_pLookup;
};

// A plain 16-byte set of field ids: a count and 96 bits (id n is bit n - 1).
struct CFieldSet {
    DWORD m_nCount = 0;
    DWORD m_bits[3] = {0, 0, 0};

    void Clear();
    // Sets the bit of nFirst and of each id of the zero-terminated list (which may be
    // null); answers how many ids were new.
    int Add(EField nFirst, const EField* pFurther);
    int AddVarArgs(int nFirst, ...);
    BOOL Contains(EField nField) const;

private:
    BOOL AddOne(int nField);
};
