// The field dictionary of one record type: its fields, their kinds, names, specs and
// role lists, its links to other record types, the defaults of a new record, and the
// built-in form templates and layouts of the type. Built once at start-up by the
// record type's definition and only read afterwards; never stored.
#pragma once

#include "fields/field_array.h"
#include "foundation/named_string_map.h"

class CEnt;
class CFieldVal;
class CFormTemplateBase;
class CFieldPathContext;

// Bits of a field's flag word.
enum : DWORD {
    FIELDFLAG_HIDDEN = 0x1,
    FIELDFLAG_SORTABLE = 0x2,
    FIELDFLAG_SEARCHABLE = 0x4,
    FIELDFLAG_INDEXABLE = 0x8,
    FIELDFLAG_REQUIRED = 0x10,
    FIELDFLAG_UNIQUE = 0x20,
    FIELDFLAG_COMPUTED = 0x40,
    FIELDFLAG_USER = 0x80,
    FIELDFLAG_LINK_MATCH = 0x100,
    FIELDFLAG_200 = 0x200,
    FIELDFLAG_LINKABLE = 0x400,
    FIELDFLAG_MULTILINE = 0x10000,
    FIELDFLAG_NEW_NO = 0x20000,
    FIELDFLAG_NEW_YES = 0x40000,
    FIELDFLAG_PARTIAL_DATE = 0x80000,
    FIELDFLAG_TRISTATE = 0x100000,
    FIELDFLAG_BACKREF = 0x200000,
    FIELDFLAG_NOT_PLAIN = 0x400000,
    FIELDFLAG_NO_SHOWS_EMPTY = 0x1000000,
};

// Record number that stands for "no record".
constexpr DWORD NO_RECORD = 0x100000;

// A form-template object as the dictionary sees it; the forms side derives its
// templates from this.
class CFormTemplateBase : public CObject {
public:
    virtual CString GetTemplateName() const = 0;
    virtual CString GetDefaultEntryName() const = 0;
    virtual BOOL HasData() const = 0;
    virtual void CreateData(DWORD nVariant) = 0;
    virtual int GetKind() const = 0;
    virtual int GetEntryKind(LPCTSTR pszKindText) const = 0;
    virtual CString GetFormNamePrefix() const = 0;
};

// The built-in template library's columns (the forms side sets them).
struct CFormLibraryColumns {
    int nCount = 0;
    const char* const* pNames = nullptr;
    const char* const* pTexts = nullptr;
    const int* pValues = nullptr;
    const int* pKinds = nullptr;
    const char* const* pAltNames = nullptr;
    const DWORD* pFlags = nullptr;
};

// What the path resolution needs of a register (the register implements it).
class CFieldPathContext {
public:
    virtual ~CFieldPathContext() = default;
    virtual const class CEntConfig* GetPathConfig() const = 0;
    // Whether the record number names an allocated record.
    virtual BOOL IsRecordInUse(DWORD nRecord) const = 0;
    // The record number held by a link field, read without loading the record;
    // NO_RECORD when not set.
    virtual DWORD ReadLinkField(DWORD nRecord, EField nLinkField) const = 0;
    // The register that a link field points to (null when none).
    virtual CFieldPathContext* GetLinkTargetContext(EField nLinkField) const = 0;
    // The record class's own resolution of a path (CEnt::ResolveFieldPath).
    virtual BOOL ResolveFieldPath(DWORD nRecord, CString& strPath, DWORD& nOutRecord,
                                  CFieldPathContext*& pOutContext) const = 0;
    // The register's field-by-name formatter.
    virtual CString FormatFieldByName(DWORD nRecord, const CString& strPath, int nOption) const = 0;
};

class CEntConfig : public CObject {
    DECLARE_DYNAMIC(CEntConfig)
public:
    static constexpr int MAX_LINK_SLOTS = 7;

    CEntConfig();
    ~CEntConfig() override;

    // ---- definition (start-up only)
    void AddField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, const void* pParamA, const void* pParamB);
    void AddPlainField(EField nField, DWORD dwFlags, LPCTSTR pszSpec);
    void AddTextField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, LPCTSTR pszDefault = nullptr);
    void AddLongTextField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, LPCTSTR pszLongName);
    void AddBoolField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, const CStringArray* pWords,
                      const CStringArray* pAltWords, int nImageNo, int nImageYes, int nImageNotSet);
    void AddDateField(EField nField, DWORD dwFlags, LPCTSTR pszSpec);
    void AddTimeField(EField nField, DWORD dwFlags, LPCTSTR pszSpec);
    void AddCurrencyField(EField nField, DWORD dwFlags, LPCTSTR pszSpec);
    void AddIntField(EField nField, DWORD dwFlags, LPCTSTR pszSpec);
    void AddLinkField(EField nField, DWORD dwFlags, LPCTSTR pszSpec, int nTargetReg, int nSlot, LPCTSTR pszWord,
                      int nParam, int nParentRole, UINT nCommand);
    void AddAdminFields();
    void AddUserTextFields1To3();
    void AddUserTextFields4To5();
    void AddUserDateFields();
    void AddUserFlagFields();
    void AddUserCurrencyFields();
    void AddUserCountFields();
    static void BuildFieldList(CFieldArray& list, int nFirst, ...);
    static void BuildFieldListWithUserText(CFieldArray& list, BOOL bWithUser, int nFirst, ...);
    static void BuildFieldListWithFirstUserText(CFieldArray& list, BOOL bWithUser, int nFirst, ...);
    void AddColumnCode(EField nField, WORD nOption);
    void AddExtraColumn(DWORD dwCategory, LPCTSTR pszText);
    void AddLinkedFieldNames(CEntConfig& source, LPCTSTR pszLabelPrefix, LPCTSTR pszKeyPrefix, BOOL bWithTypical) const;
    void RegisterFieldNames(LPCTSTR pszLabel, LPCTSTR pszKey, BOOL bLinkable, BOOL bTypical);
    void SetNameTemplate(LPCTSTR pszTemplate);
    void SetLongNameTemplate(LPCTSTR pszTemplate);
    void FinishFieldLists();

    // ---- queries
    CFieldVal* NewFieldVal(EField nField) const;
    DWORD GetFieldFlags(EField nField) const;
    void GetFieldParams(EField nField, const void** ppParamA, const void** ppParamB) const;
    void GetFlagImages(EField nField, int* pnNo, int* pnYes, int* pnNotSet) const;
    CString GetLinkWord(EField nField) const;
    CString GetLinkWordBySlot(int nSlot) const;
    int GetLinkSlotOfField(EField nField) const;
    EField GetLinkFieldOfSlot(int nSlot) const;
    int GetLinkTargetReg(int nSlot) const;
    int GetLinkParentRole(int nSlot) const;
    int GetLinkParam(int nSlot) const;
    UINT GetLinkCommand(EField nField) const;
    const CDWordArray& GetLinkSlots() const { return m_linkSlots; }
    void GetExtraColumns(DWORD dwMask, DWORD dwValue, CStringArray& texts) const;
    void GetFieldsWithDefaults(CFieldArray& fields) const;
    CString GetDefaultText(EField nField) const;
    BOOL ApplyDefaults(CEnt* pEnt) const;
    BOOL GetSpec(EField nField, CString& strSpec) const;
    // Line nLine (0 label .. 4 width) of the field's spec, term-expanded.
    CString GetSpecLine(EField nField, int nLine) const;
    CString GetFieldLabel(LPCTSTR pszKey) const;
    const CString& GetLongNameTemplate() const;
    const CString& GetUniqueMessage() const { return m_strUniqueMessage; }
    // The advice added to the message of a record that breaks uniqueness (term-expanded
    // when shown).
    void SetUniqueClashHelp(LPCTSTR pszText) { m_strUniqueMessage = pszText != nullptr ? pszText : ""; }
    // Slot of a field in a record's value array: its position in the list of all
    // value fields, -1 when the type lacks it. Inline: every field access asks.
    int GetFieldSlot(EField nField) const
    {
        return nField >= 0 && nField < FIELD_ID_TABLE_SIZE ? m_valueSlotOfField[nField] : -1;
    }
    int GetFieldCount() const { return int(m_valueFields.GetSize()); }
    EField GetFieldAtSlot(int nSlot) const { return m_valueFields.GetAt(nSlot); }

    const CFieldArray& GetBoolFields() const { return m_boolFields; }
    const CFieldArray& GetCurrencyFields() const { return m_currencyFields; }
    const CFieldArray& GetDateFields() const { return m_dateFields; }
    const CFieldArray& GetTimeFields() const { return m_timeFields; }
    const CFieldArray& GetTextFields() const { return m_textFields; }
    const CFieldArray& GetIntFields() const { return m_intFields; }
    const CFieldArray& GetRefFields() const { return m_linkFields; }

    CString GetFieldTextByPath(const CFieldPathContext* pReg, DWORD nRecord, LPCTSTR pszPath, int nOption) const;
    BOOL ResolveLinkPrefix(const CFieldPathContext* pReg, DWORD nRecord, CString& strPath, CFieldPathContext*& pOutReg,
                           DWORD& nOutRecord) const;

    // The cache limits for a "MaxCacheSize" preference (thousands; 0 or less: by the
    // machine power level 0 to 4, or the machine's own when the level is negative).
    static void ComputeCacheLimits(int nMaxCacheSizePref, int nPowerLevel, int& nMax, int& nTrimTo);
    // The "MaxCacheSize" preference (the application's preferences load it) and a
    // machine power level that overrides the machine's own (-1: none).
    static int s_nMaxCacheSizePreference;
    static int s_nMachinePowerLevel;

    // ---- form templates and layouts
    void AddTemplate(CFormTemplateBase* pTemplate);
    void AddFormTemplate(CFormTemplateBase* pTemplate, DWORD nVariant, LPCTSTR pszGroupName, LPCTSTR pszParameters);
    void AddFormTemplateEntry(int nKind, LPCTSTR pszTitle, LPCTSTR pszTemplateName, LPCTSTR pszEntryName,
                              DWORD nVariant, LPCTSTR pszText3, DWORD dwFlags, LPCTSTR pszText5, LPCTSTR pszFormName);
    BOOL SetEntryFormName(const CFormTemplateBase* pTemplate, LPCTSTR pszTitle, LPCTSTR pszSuffix, BOOL bMakeDefault);
    void GetFormTemplateInfo(int nKind, int nPosition, CString* pTitle, CString* pTemplateName, CString* pEntryName,
                             DWORD* pVariant, CString* pText3, DWORD* pFlags, CString* pText5,
                             CString* pFormName) const;
    BOOL FindFormTemplateEntry(int nKind, LPCTSTR pszTitle, CString* pTemplateName, CString* pEntryName,
                               DWORD* pVariant, CString* pText3, DWORD* pFlags, CString* pText5,
                               CString* pFormName) const;
    int GetFormTemplateEntryCount(int nKind) const;
    void GetTemplateEntries(const CFormTemplateBase* pTemplate, CDWordArray& variants, CStringArray& names) const;
    static BOOL IsFormTemplateAvailable(DWORD dwFlags);
    CFormTemplateBase* FindTemplateByName(int nKind, LPCTSTR pszName) const;
    CString GetDefaultFormName(int nKind) const;
    void SetDefaultFormName(int nKind, LPCTSTR pszName);
    void SetLibraryColumns(const CFormLibraryColumns& columns) { m_library = columns; }
    int CountLibraryForms(int nKind) const;
    BOOL GetLibraryForm(int nKind, int n, CString* pName, CString* pText, int* pValue, CString* pAltName,
                        DWORD* pFlags) const;
    int FindLibraryFormByName(int nKind, LPCTSTR pszName) const;
    int FindLibraryFormByAltName(int nKind, LPCTSTR pszName) const;
    void AddLayout(LPCTSTR pszName, LPCTSTR pszText, BOOL bNotInFirst, BOOL bNotInSecond);
    BOOL GetLayout(LPCTSTR pszName, CString& strText) const;
    static CString MakeFieldSpec(LPCTSTR pszName, LPCTSTR pszText1, LPCTSTR pszText2, int nNumber, LPCTSTR pszText3,
                                 LPCTSTR pszText4);
    static CString JoinStrings(const CStringArray& list);

    // ---- identity
    CString m_strEntityName;
    const CRuntimeClass* m_pEntClass;
    const CRuntimeClass* m_pRefCtrlsClass;

    // ---- field lists
    CFieldArray m_tokenisedFields;
    int m_nMaxCachedEnts;
    int m_nTrimCachedEntsTo;
    int m_nDefaultSplitterPercent;
    WORD m_nTypeSetting;
    CFieldArray m_allFields;
    CFieldArray m_userFields;
    CFieldArray m_sortableFields;
    CFieldArray m_sortableVisibleFields;
    CFieldArray m_searchableFields;
    CFieldArray m_searchableVisibleFields;
    CFieldArray m_searchablePlainFields;
    CFieldArray m_indexableFields;
    CStringArray m_extraColumnTexts;
    CDWordArray m_extraColumnCategories;
    CFieldArray m_requiredFields;
    CFieldArray m_uniqueFields;
    CFieldArray m_hiddenFields;
    CFieldArray m_computedFields;
    CFieldArray m_linkMatchFields;
    CFieldArray m_linkFields;
    CFieldArray m_flag200Fields;
    CFieldArray m_typicalFields;
    CFieldArray m_popupFields;
    CFieldArray m_importLinkTargetFields;
    CFieldArray m_linkTargetFields;
    CFieldArray m_triStateFlagFields;
    CFieldArray m_backrefFields;

    // ---- per-field tables
    CNamedStringMap m_specs;
    CDWordArray m_linkSlots;
    int m_linkSlotOfField[FIELD_ID_TABLE_SIZE];
    EField m_linkField[MAX_LINK_SLOTS];
    int m_linkTargetReg[MAX_LINK_SLOTS];
    CString m_linkWord[MAX_LINK_SLOTS];
    int m_linkParam[MAX_LINK_SLOTS];
    int m_linkParentRole[MAX_LINK_SLOTS];
    UINT m_linkCommand[FIELD_ID_TABLE_SIZE];
    DWORD m_fieldFlags[FIELD_ID_TABLE_SIZE];
    const void* m_fieldParamA[FIELD_ID_TABLE_SIZE];
    const void* m_fieldParamB[FIELD_ID_TABLE_SIZE];
    CString m_defaultTexts[FIELD_ID_TABLE_SIZE];
    int m_flagImages[3][FIELD_ID_TABLE_SIZE];
    EField m_nameField;

    // ---- value kinds
    CFieldArray m_boolFields;
    CFieldArray m_currencyFields;
    CFieldArray m_dateFields;
    CFieldArray m_timeFields;
    CFieldArray m_textFields;
    CFieldArray m_intFields;
    CDWordArray m_columnCodes;
    CFieldArray m_longTextFields;

    // ---- words and templates
    UINT m_iconId;
    UINT m_switchCommand;
    // The picture codes that a register of this type gives an index without its own
    // pair (copied into the register when it is bound to the dictionary; -1: none).
    int m_nIndexPicture1;
    int m_nIndexPicture2;
    BYTE m_entityType;
    CString m_strPlural;
    CString m_strSingular;
    // "1 animal", "3 animals" ("record" and "records" for a type without its words).
    CString FormatRecordCount(int nCount) const;
    CString m_strNameTemplate;
    CString m_strLongNameTemplate;
    // The label of the record name, term-expanded ("~TitledName~", "~FullName~").
    CString m_strNameLabel;

    // ---- names
    CNamedStringMap m_fieldLabels;
    CNamedStringMap m_typicalFieldLabels;
    CStringArray m_linkableKeys;
    CStringArray m_typicalLinkableKeys;
    CStringArray m_linkPrefixes;
    CFieldArray m_linkPrefixFields;

    CString m_strUniqueMessage;
    BOOL m_bFinished;

    // ---- form templates (one kind, 0) and layouts
    CStringArray m_entryTitles;
    CStringArray m_entryTitle;
    CStringArray m_entryTemplateName;
    CStringArray m_entryName;
    CDWordArray m_entryVariant;
    CStringArray m_entryText3;
    CDWordArray m_entryFlags;
    CStringArray m_entryText5;
    CStringArray m_entryFormName;
    CString m_strDefaultFormName;
    CObArray m_templates;
    CDWordArray m_templateVariants;
    CPtrArray m_templateClasses;
    CStringArray m_templateVariantNames;
    CFormLibraryColumns m_library;
    CStringArray m_layoutNames;
    CStringArray m_layoutNames2;
    CNamedStringMap m_layouts;

private:
    // The fields that get a value object, in slot order (every kind list in order).
    CFieldArray m_valueFields;
    int m_valueSlotOfField[FIELD_ID_TABLE_SIZE];
    mutable int m_nCachedTemplateKind;
    mutable CString m_strCachedTemplateName;
    mutable CFormTemplateBase* m_pCachedTemplate;


    void AddValueField(EField nField);
};

// The shared word lists of the user flags and the contact flags.
const CStringArray& GetUserFlagWords();
const CStringArray& GetUserFlagAltWords();
