// CImportItemListPair: the two lists in which the user chooses and orders import columns
// (the text import layout editor, the GEDCOM import's tag columns): the available fields
// of a register (with the fields of the registers its reference fields point to), the
// current columns in order, Add, Remove, Up, Down, "Edit Field..." and "Show common fields
// only". Every list entry's data is an item the pair owns; Add and Edit Field run the
// item's own editor, and Add moves an item only when that editor is confirmed.
#pragma once

#include "fields/field_array.h"
#include "interchange/import_header_row.h"
#include "interchange/import_text_item.h"
#include "ui/my_list_box_pair.h"

#include <memory>
#include <vector>

class CDataExchange;
class CReg;
class CWnd;

#define IDC_IMPORT_ITEMS_AVAILABLE 39817
#define IDC_IMPORT_ITEMS_COMMON_ONLY 40529
#define IDC_IMPORT_ITEMS_ADD 39820
#define IDC_IMPORT_ITEMS_REMOVE 39827
#define IDC_IMPORT_ITEMS_CURRENT 39826
#define IDC_IMPORT_ITEMS_EDIT 39766
#define IDC_IMPORT_ITEMS_UP 39828
#define IDC_IMPORT_ITEMS_DOWN 39825

class CImportItemListPair {
public:
    CImportItemListPair();
    ~CImportItemListPair();
    CImportItemListPair(const CImportItemListPair&) = delete;
    CImportItemListPair& operator=(const CImportItemListPair&) = delete;

    // Before the host's controls are made: the register, the fields it offers, whether
    // "Ignore Field" is offered (text layouts) and the editors' mode (IMPORTITEM_...).
    void Init(CReg* pReg, const CFieldArray& allowed, BOOL bOfferIgnore, int nModeFlags);
    // Binds the lists and buttons of the host (the host's DoDataExchange).
    void DoDataExchange(CDataExchange* pDX);
    // After binding: the current list from the stored item texts (an item that cannot be
    // made is dropped), the first selected, and the available list filled.
    void Start(CWnd* pHost, const CStringArray& itemTexts);

    // The host's "Show common fields only" click.
    void OnCommonOnlyClicked();
    // The descriptions of the current list for another mode (fixed width or delimited),
    // keeping the selection.
    void SetModeFlags(int nModeFlags);
    int GetModeFlags() const { return m_nModeFlags; }

    // The current list made of these columns in order (IMPORT_IGNORE_FIELD: a column
    // read and dropped), each with its field type's default import options; the first
    // selected and the available list filled again.
    void SetCurrentColumns(const std::vector<CImportColumnField>& columns);

    // The items of the current list in list order, and their text forms.
    std::vector<const CImportTextItem*> CurrentItems() const;
    void GetCurrentTexts(CStringArray& texts) const;

    // The pair's lists and buttons, for tests and the host's keys.
    CMyListBoxPair m_pair;
    CMyButton m_editButton;
    BOOL m_bCommonOnly;

private:
    class CAddHandler : public CListBoxOrComboBoxHandler {
    public:
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CImportItemListPair* m_pOwner = nullptr;
    };
    class CRemoveHandler : public CListBoxOrComboBoxHandler {
    public:
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CImportItemListPair* m_pOwner = nullptr;
    };
    class CEditHandler : public CListBoxOrComboBoxHandler {
    public:
        int HandleItem(int index, const char* text, int image, DWORD_PTR data) override;
        CImportItemListPair* m_pOwner = nullptr;
    };

    int AddItem(int nIndex, CImportTextItem* pItem);
    int RemoveItem(int nIndex, CImportTextItem* pItem);
    int EditItem(int nIndex, CImportTextItem* pItem);
    CImportTextItem* Keep(std::unique_ptr<CImportTextItem> pItem);
    void Destroy(CImportTextItem* pItem);
    void FillAvailable();
    BOOL PassesFilter(const CImportTextItem& item) const;
    BOOL IsCurrent(EField nField, EField nLinkField) const;
    // A new item of the field (and link field) with its type's default import options.
    std::unique_ptr<CImportTextItem> NewItem(EField nField, EField nLinkField) const;
    static std::unique_ptr<CImportTextItem> NewIgnoreItem();
    int AppendCurrent(CImportTextItem* pItem);
    CString Describe(const CImportTextItem& item) const;

    CReg* m_pReg;
    CWnd* m_pHost;
    CFieldArray m_allowed;
    BOOL m_bOfferIgnore;
    int m_nModeFlags;
    std::vector<std::unique_ptr<CImportTextItem>> m_owned;
    CAddHandler m_addHandler;
    CRemoveHandler m_removeHandler;
    CEditHandler m_editHandler;
};
