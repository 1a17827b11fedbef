// CSavedSearchesDlg: "Organise Saved Searches", the list dialog in which the user adds,
// duplicates, edits, renames and deletes a register's saved searches (at most 30). The
// dialog works on a copy and gives it back to the register only on OK.
//
// The list dialog handles objects through their texts; a saved search is more than a
// text, so its edit object (CSavedSearchesDlgEditObj) passes the search through the
// dialog's exchange slot and stands for it with a placeholder text.
#pragma once

#include "document/config_object.h"
#include "document/config_objects_dlg.h"
#include "fields/saved_search.h"

#include <vector>

#define IDD_SAVED_SEARCHES 411

class CSavedSearchesDlg;

class CSavedSearchesDlgEditObj : public CConfigObject {
    DECLARE_DYNCREATE(CSavedSearchesDlgEditObj)
public:
    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void Reset() override { m_search.Reset(); }
    // Copies the search into the dialog's exchange slot; the text is a placeholder.
    CString SaveToString() const override;
    // Takes the search from the dialog's exchange slot.
    BOOL LoadFromString(const char* pszText) override;
    CString GetDescription() const override { return CString(); }
    // The search's sheet: conditions, sort order and columns.
    BOOL Edit(CWnd* pParent, const char* pszCaption, BOOL bNew, CObject* pOwner, int nExtra) override;

    CSavedSearch m_search;
    CSavedSearchesDlg* m_pDialog = nullptr;
};

class CSavedSearchesDlg : public CRegConfigObjectsDlg {
public:
    CSavedSearchesDlg(CReg* pReg, CWnd* pParent = nullptr);

    // Opens the dialog on the register's saved searches; on OK they replace the
    // register's (in the dialog's order, new ones last). TRUE after OK.
    static BOOL Organise(CReg* pReg, CWnd* pParent);

    // The working copy, in order.
    std::vector<CSavedSearch> m_searches;
    // What passes between the edit object and the working copy.
    CSavedSearch m_exchange;

protected:
    void OnScratchObjectCreated() override;
    void OnBeforeLoadObject(const char* pszName) override;
    void OnObjectAdded(const char* pszName) override;
    void OnObjectDuplicated(const char* pszSource, const char* pszName) override;
    void OnObjectUpdated(const char* pszName) override;
    void OnObjectRenamed(const char* pszOld, const char* pszNew) override;
    void OnObjectDeleted(const char* pszName) override;
    CSavedSearch* Find(const char* pszName);
};
