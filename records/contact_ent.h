// CContactEnt: a contact record (register 0), a breeder, owner or other person or
// organisation that animals link to through Owner and Breeder. It adds no data to the
// record base: its fields are the contact dictionary's (records/contact_config.h). It
// answers its full name, counts the animals it owns and bred, keeps its two hidden
// flags in step with its e-mail address and web site, gives new contacts the default
// country, and sets up the contact register (records/contact_reg_setup.cpp).
#pragma once

#include "storage/ent.h"

class CContactEnt : public CEnt {
    DECLARE_DYNCREATE(CContactEnt)
public:
    CContactEnt();

    // Title, forenames and surname joined by blanks, a missing part left out; empty
    // without a surname.
    CString GetFullName() const;

    // ---- sending a message, visiting the web site (records/contact_ent_cmds.cpp)
    // Opens "mailto:" with the contact's e-mail address (checked and encoded) and puts
    // the contact first in the database's recently e-mailed contacts; FALSE when nothing
    // was opened.
    BOOL AddToRecentEmailAddresses() const;
    // The same with the web address and the recently visited web sites.
    BOOL AddToRecentWebSites() const;

    // The "DefaultCountry" preference (the application's preferences load it): when not
    // empty, the country of every contact made through a link or an import that brings
    // none of its own.
    static CString s_strDefaultCountry;

    // ---- CEnt
    CEnt* Clone() const override;
    void LoadFromAdapter(const CFieldValArray& values, DWORD dwInitFlags = 0) override;
    void GetInitialFields(DWORD dwInitFlags, CFieldArray& fields) const override;
    // The ten sample contacts (records/contact_sample_records.cpp).
    void AddSampleRecords(CRegDocBase* pDoc, const CNamedStringMap* pTerms) override;
    CString GetFieldTextByName(LPCTSTR pszKey) const override;
    // The associated-animals codes take their sort column as the first parameter.
    CString GetFieldTextWithParams(LPCTSTR pszKey, const CStringArray& params) const override;
    // The table of the animals a contact owns or has bred ("<OwnedBy,Name>" ...) comes
    // from the forms layer (CContactAnimalLists, contact_animal_lists.h).
    // The document forms' list of the contact's animals: the heading for "<FullName>" and
    // the style, made by the forms layer; empty for other template kinds.
    CString GetAssociatedAnimalsTitle(int nTemplateKind, int nStyle, LPCTSTR pszExtra) const override;
    // Surname matched, and forenames and title matched or not set as this contact's.
    BOOL MakeLinkedByNameCondition(CEntMatchData& condition, EField nLinkField) const override;
    // Relation 0: the animals this contact owns, 1: those it bred; searched in the
    // animal register's hidden owner and breeder orders.
    BOOL GetRelatedSearch(int nRelation, CEntMatchData& condition, CString* pTitle, CRegIndex** ppIndex) const override;
    void GetBackrefSources(EField nBackrefField, CDWordArray& slots) const override;
    void GetUserFieldTable(CDWordArray& numbers, CFieldArray& fields, CDWordArray& linkedFields,
                           CDWordArray& titleFlags, CDWordArray& surnameFlags, BOOL bWithUserFields) const override;
    // The interchange file's full name, declared and always written; on import, the
    // name parts split from the full name when no surname came, and the address and
    // country composed from the address parts (records/contact_interchange.cpp).
    BOOL WriteOpsxFields(COpsxWriter& writer) const override;
    BOOL WriteOpsxRecord(COpsxWriter& writer) const override;
    BOOL MergeImportedValues(const COpsxImporter* pImporter, CImportOPSXCachedRecord& values,
                             const std::vector<COpsxImportRow>& rows) const override;
    void OnBeforeInsert(int nChangeKind) override;
    void OnBeforeCommit(int nChangeKind) override;
    CRegTransientState* CreateTransientState(CReg* pRegister) const override;
    void SetUpRegister(CReg* pRegister) override;

private:
    // Hidden2 follows Email and Hidden3 Website.
    void UpdateHiddenFlags();
};

// Empties the condition and fills it with a search for the contact of that title,
// forenames and surname (each matched whole without regard to case, or not set when
// the text is empty).
void MakeContactNameMatch(CEntMatchData& condition, LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname);
