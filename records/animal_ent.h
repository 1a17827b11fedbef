// CAnimalEnt: an animal record (register 1). It adds no data to the record base: its
// fields are the animal dictionary's (records/animal_config.h). It answers the names
// of its own texts, the links that count as its offspring, its interchange fields, its
// parents' sex when it is made through a parent link, and it sets up the animal
// register (records/animal_reg_setup.cpp).
#pragma once

#include "storage/ent.h"

class CAnimalEnt : public CEnt {
    DECLARE_DYNCREATE(CAnimalEnt)
public:
    CAnimalEnt();

    // The title, a blank and the name; the name alone without a title; empty without
    // a name.
    CString GetTitledName() const;
    // The sex and status code: "M", "MN", "F" or "FN" (an unset status is entire), each
    // replaced by the first to fourth parameter when that many are given; empty when the
    // sex is unknown.
    CString GetSexAndStatus(const CStringArray& params) const;
    // "~MaleLetter~" or "~FemaleLetter~" expanded, "?" when the sex is unknown.
    CString GetSexLetter() const;

    // ---- CEnt
    CEnt* Clone() const override;
    // Initialisation flag 1 makes the animal male, 2 female.
    void LoadFromAdapter(const CFieldValArray& values, DWORD dwInitFlags = 0) override;
    void GetInitialFields(DWORD dwInitFlags, CFieldArray& fields) const override;
    // The 30 sample animals (records/animal_sample_records.cpp); the popup columns then
    // keep only the fields some animal has.
    void AddSampleRecords(CRegDocBase* pDoc, const CNamedStringMap* pTerms) override;
    CString GetFieldTextByName(LPCTSTR pszKey) const override;
    // InbreedingCoefficient (selector, generations) and SexAndStatus (the four codes)
    // take parameters.
    CString GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray& params) const override;
    BOOL MakeLinkedByNameCondition(CEntMatchData& condition, EField nLinkField) const override;
    // The relatives (records/animal_relatives.cpp): 0 direct descendants, 1 sire sibs,
    // 2 dam sibs, 3 full sibs, 4 litter sibs.
    BOOL GetRelatedSearch(int nRelation, CEntMatchData& condition, CString* pTitle, CRegIndex** ppIndex) const override;
    CFieldArray& GetRelationColumns(CFieldArray& columns, int nRelation) const override;
    // The five record-details texts (records/animal_details_markup.cpp): 0 "General",
    // 1 "Admin", 2 "All Details", 3 "Notes", 4 "User Defined Fields".
    CString GetDetailsMarkup(BOOL bEmpty, int nKind) const override;
    void GetBackrefSources(EField nBackrefField, CDWordArray& slots) const override;
    void GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& linkedFields, CDWordArray& list2,
                           CDWordArray& list3, BOOL bWithUserFields) const override;
    // The interchange file's extra declarations ("Win", never written, and "Notes"),
    // the breeder's and owner's names as groups and the notes; on import, the titles
    // not marked short, the breeder's and owner's names from their groups or full names
    // and both kinds of notes (records/animal_interchange.cpp).
    BOOL WriteOpsxFields(COpsxWriter& writer) const override;
    BOOL WriteOpsxRecord(COpsxWriter& writer) const override;
    BOOL MergeImportedValues(const COpsxImporter* pImporter, CImportOPSXCachedRecord& values,
                             const std::vector<COpsxImportRow>& rows) const override;
    void SetUpRegister(CReg* pRegister) override;
    CRegTransientState* CreateTransientState(CReg* pRegister) const override;
};
