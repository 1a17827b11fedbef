/*
 * Stores and loads objects whose class is known only at run time, with one byte standing for the
 * class. Writing finds the byte by looking the object's class name up in a table; reading goes
 * from the byte back to the name, creates the object and lets it read its own data. The array form
 * writes a header and a count, then puts its elements through the single-pointer routine. The
 * caller's form descriptions supply the magic bytes, versions, error ids and table lookups.
 */
#include "fields/field_family_codes.h"

#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"

#include <cstring>
#include <memory>

namespace {

// A name's position plus one is the code written to archives, so moving an entry changes what
// stored bytes mean.
const char* const kMatchClasses[FIELD_FAMILY_CODE_COUNT] = {
    "CTextFieldMatchData", "CBOOLFieldMatchData",      "CRefFieldMatchData",    "CCurrencyFieldMatchData",
    "CDateFieldMatchData", "CTimeOfDayFieldMatchData", "CDynRefFieldMatchData", "CIntFieldMatchData",
};

const char* const kCompareClasses[FIELD_FAMILY_CODE_COUNT] = {
    "CTextFieldCompareData", "CBOOLFieldCompareData",      "CRefFieldCompareData",    "CCurrencyFieldCompareData",
    "CDateFieldCompareData", "CTimeOfDayFieldCompareData", "CDynRefFieldCompareData", "CIntFieldCompareData",
};

// Compares exact class names, so an object of a derived class does not get its base's code.
// "CDateFieldMatchData" at index 4 gives 5.
int FindCode(const CObject* pObject, const char* const* ppNames)
{
    if (pObject == nullptr)
        return 0;
    const char* pszName = pObject->GetRuntimeClass()->m_lpszClassName;
    for (int i = 0; i < FIELD_FAMILY_CODE_COUNT; ++i) {
        if (std::strcmp(pszName, ppNames[i]) == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

LPCSTR GetFieldMatchDataClassName(int nCode)
{
    return nCode >= 1 && nCode <= FIELD_FAMILY_CODE_COUNT ? kMatchClasses[nCode - 1] : nullptr;
}

LPCSTR GetFieldCompareDataClassName(int nCode)
{
    return nCode >= 1 && nCode <= FIELD_FAMILY_CODE_COUNT ? kCompareClasses[nCode - 1] : nullptr;
}

int FindFieldMatchDataCode(const CObject* pCondition) { return FindCode(pCondition, kMatchClasses); }

int FindFieldCompareDataCode(const CObject* pKey) { return FindCode(pKey, kCompareClasses); }

CObject* SerializeFamilyPtr(CArchive& ar, CObject* pObject, BOOL bAllowNull, const CFamilyPtrForm& form,
                            const CRuntimeClass* pKind)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, form.nMagic);
        ArWriteByte(ar, form.nVersion);
        const int nCode = form.pfnFindCode(pObject);
        ArWriteByte(ar, BYTE(nCode));
        if (nCode != 0)
            pObject->Serialize(ar);
        return pObject;
    }
    if (ArReadByte(ar) != form.nMagic)
        ThrowPromptException(form.nExpectedId, 1);
    if (ArReadByte(ar) != form.nVersion)
        ThrowPromptException(form.nUnsupportedId, 2);
    const BYTE nCode = ArReadByte(ar);
    if (nCode == 0) {
        if (!bAllowNull)
            ThrowPromptException(form.nInvalidId, 3);
        return nullptr;
    }
    if (nCode > FIELD_FAMILY_CODE_COUNT)
        ThrowPromptException(form.nInvalidId, 3);
    // Held by a smart pointer until fully read, so that an exception from Serialize deletes the
    // half-loaded object.
    std::unique_ptr<CObject> pNew(CRuntimeClass::CreateObject(form.pfnClassName(nCode)));
    // The kind check comes before Serialize, so an object of the wrong kind never consumes archive
    // data.
    if (pNew == nullptr || !pNew->IsKindOf(pKind))
        ThrowPromptException(form.nInvalidId, 4);
    pNew->Serialize(ar);
    return pNew.release();
}

void SerializeFamilyArray(CArchive& ar, CObArray& array, const CFamilyArrayForm& arrayForm,
                          const CFamilyPtrForm& ptrForm, const CRuntimeClass* pKind)
{
    auto deleteAll = [&array] {
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            delete array.GetAt(i);
        array.RemoveAll();
    };
    if (ar.IsStoring()) {
        ArWriteByte(ar, arrayForm.nMagic);
        ArWriteByte(ar, arrayForm.nVersion);
        ArWriteWord(ar, WORD(array.GetSize()));
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            SerializeFamilyPtr(ar, array.GetAt(i), FALSE, ptrForm, pKind);
        return;
    }
    // The old elements go before the header is checked, so even a wrong magic byte leaves the
    // array empty.
    deleteAll();
    // An array that fails to load is left empty.
    ScopeExit deleteAllOnFailure(deleteAll);
    if (ArReadByte(ar) != arrayForm.nMagic)
        ThrowPromptException(arrayForm.nExpectedId, 1);
    if (ArReadByte(ar) != arrayForm.nVersion)
        ThrowPromptException(arrayForm.nUnsupportedId, 2);
    const WORD nCount = ArReadWord(ar);
    // Each object belongs to the array as soon as it is read. If the third of five fails, the
    // guard deletes the first two.
    for (WORD i = 0; i < nCount; ++i)
        array.Add(SerializeFamilyPtr(ar, nullptr, FALSE, ptrForm, pKind));
    deleteAllOnFailure.Dismiss();
}
