// CConfigObjectMapMgr: the collection that keeps the configuration objects of one kind
// (Document 5.107's stored form below). It holds no live objects: for every object name
// its text (what CConfigObject::SaveToString made) and its object value. The two maps
// always hold the same names; names are exact, case-sensitive keys.
//
// Stored form (integers little-endian; a count is a WORD below 0xFFFF, else WORD 0xFFFF
// and a DWORD; a string is BYTE n below 255, else BYTE 0xFF and WORD n below 0xFFFE,
// else BYTE 0xFF, WORD 0xFFFF, DWORD n, then n 8-bit characters):
//   count 0                      a legacy name -> text map, always written empty
//   WORD  format version, 1      (files with a document header version below 2 end the
//                                 collection after the legacy map)
//   count, then per entry        the value map: string name, DWORD object value (signed)
//   count, then per entry        the text map: string name, string packed text
//                                 (foundation/packed_text.h: "", "u" + text, or "c" + zlib
//                                 data in 6-bit characters)
// An empty collection is the eight bytes 00 00 01 00 00 00 00 00. Entries come in the
// maps' iteration order; readers do not depend on it. A reader of format version 0 takes
// the legacy map's plain texts as the text map; a version above 1 reads like 1. After
// reading, a name present in only one of the two maps is dropped.
#pragma once

#include "document/config_object_operations.h"
#include "foundation/named_string_map.h"
#include "storage/reg.h"

class CConfigObjectsDlg;

class CConfigObjectMapMgr : public CRegCollection {
    DECLARE_DYNAMIC(CConfigObjectMapMgr)
public:
    static constexpr UINT DEFAULT_HASH_SIZE = 103;
    static constexpr UINT TEMPLATE_HASH_SIZE = 10007;
    static constexpr WORD FORMAT_VERSION = 1;

    explicit CConfigObjectMapMgr(UINT nHashSize = DEFAULT_HASH_SIZE);
    ~CConfigObjectMapMgr() override;
    CConfigObjectMapMgr(const CConfigObjectMapMgr&) = delete;
    CConfigObjectMapMgr& operator=(const CConfigObjectMapMgr&) = delete;

    void Serialize(CArchive& ar) override;
    // Empties both maps.
    void RemoveAll() override;
    // A plain collection of the same hash size, for reading surplus collections.
    CRegCollection* CreateEmpty() const override;
    // Exchanges both maps with the other collection (of the same kind).
    void SwapContents(CRegCollection& other) override;

    // Adds those of the kind's built-in objects that are missing; the owner is the
    // document or register that holds the collection. Base: nothing.
    virtual void AddBuiltInObjects(CObject* pOwner);
    // The names of the built-in objects that may be neither edited, renamed nor deleted.
    virtual void GetFixedNames(CStringArray& names) const;
    // The names of every internally defined object (they may not be renamed or deleted);
    // the list starts with the fixed names. Base: the fixed names.
    virtual void GetInternalNames(CStringArray& names) const;
    // Marks the owner's database modified. Base: nothing.
    virtual void SetModified(CObject* pOwner);

    // ---- the user interface of the kind (config_object_operations.h)
    // The list dialog: the user changes a working copy, which the collection takes over
    // on OK (marking the owner modified when anything changed); `pstrSelected` receives
    // the name selected then. FALSE, and nothing changed, on Cancel or for a kind
    // without a list dialog.
    virtual BOOL RunObjectsDlg(CObject* pOwner, CString* pstrSelected, const char* pszInitialName);
    // A new list dialog of the kind on the heap; base: null (no list dialog).
    virtual CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner);
    // These run the kind's functions with this collection's maps; those that answer TRUE
    // for a stored change mark the owner modified.
    virtual BOOL AskNewObjectName(CString& strName, CWnd* pParent, int nExtra);
    virtual BOOL AddObjectWithEditor(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra);
    virtual BOOL EditObject(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra);
    virtual BOOL OfferToAddObject(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra);
    virtual BOOL ExchangeObjectName(const char* pszName, CDataExchange* pDX, int nControlId, CObject* pOwner,
                                    int nExtra);
    virtual void ExchangeRefCtrls(CDataExchange* pDX, int nNameId, int nEditButtonId, CConfigObjectRefCtrls& ctrls,
                                  CString& strName, CObject* pOwner, int nExtra, UINT nFlags);

    // Stores the text and the value under the name, replacing what either map held for
    // it; marks nothing modified.
    void SetObject(LPCTSTR pszName, const CString& strText, int nObjectValue);
    BOOL HasObject(LPCTSTR pszName) const;
    // Removes the name from both maps.
    void RemoveObject(LPCTSTR pszName);
    int GetCount() const { return int(m_texts.GetCount()); }
    // Copies the texts and values of the other collection into this one (same kind).
    void CopyFrom(const CConfigObjectMapMgr& other);

    CNamedStringMap& GetTexts() { return m_texts; }
    const CNamedStringMap& GetTexts() const { return m_texts; }
    CNamedIntMap& GetValues() { return m_values; }
    const CNamedIntMap& GetValues() const { return m_values; }

    // ---- what the kind's collection sets up
    // The kind's functions (config_object_kind.h installs a kind's set); null: the
    // operation does nothing and answers FALSE.
    ConfigObjectAskNewNameFn m_pfnAskNewName;
    ConfigObjectAddFn m_pfnAddWithEditor;
    ConfigObjectEditFn m_pfnEditByName;
    ConfigObjectExchangeNameFn m_pfnExchangeName;
    ConfigObjectOfferToAddFn m_pfnOfferToAdd;
    ConfigObjectExchangeRefCtrlsFn m_pfnExchangeRefCtrls;
    // The kind's name as shown in prompts and captions (with ~terms~), its plural, the
    // sentence telling where the list can be changed (the tooltip of the kind's
    // reference controls), and the default-text function.
    CString m_strKindName;
    CString m_strKindNamePlural;
    CString m_strHelpText;
    ConfigObjectDefaultTextFn m_pfnDefaultText;

private:
    void Reconcile();

    UINT m_nHashSize;
    CNamedStringMap m_texts;
    CNamedIntMap m_values;
};
