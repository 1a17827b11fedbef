// CFormMapMgr: a register's collection of forms of one template kind, either the user's
// forms (which the record display and printing use) or the user's templates (from which
// new forms are made). Besides the forms' texts it keeps their image indexes, knows the
// register's built-in forms - the entries of the template table, built by their
// templates, and the rows of the built-in library - and stands for an unchanged
// built-in form by its name with an empty text, whose content is made when needed.
//
// A templates collection never stores its entries with an empty text: they come back
// from the template table and the library when the collection is filled again.
#pragma once

#include "document/reg_config_object_map_mgr.h"

class CEntConfig;
class CForm;

class CFormMapMgr : public CRegConfigObjectMapMgr {
    DECLARE_DYNAMIC(CFormMapMgr)
public:
    CFormMapMgr(int nTemplateKind, BOOL bIsForms, UINT nHashSize);

    void Serialize(CArchive& ar) override;
    // Forms: when the collection holds none, every available built-in entry of the
    // template table under its form name with its built text, and every available row
    // of the library under its display name with an empty text. Templates: the empty
    // entries are dropped, then every available entry of the template table and every
    // row of the library not present is entered with an empty text.
    void AddBuiltInObjects(CObject* pOwner) override;
    // Templates: the names of the template table's entries.
    void GetFixedNames(CStringArray& names) const override;
    // The fixed names, then (templates) the names of the library's rows.
    void GetInternalNames(CStringArray& names) const override;

    // The text and image index that the template of the template table's entry at the
    // position builds (bit 0 of the flags: the image index only).
    void GetBuiltInFormText(UINT nFlags, int nPosition, int& nImageIndex, CString& strText) const;
    // The same for the entry of that form name (or title); FALSE, with an empty text and
    // image index -1, when the register has no such entry.
    BOOL GetBuiltInFormTextByName(UINT nFlags, LPCTSTR pszName, int& nImageIndex, CString& strText) const;
    // The text that stands for a name: the stored one, else the built-in entry's, else
    // the library row's (found by display name in a forms collection, by name in a
    // templates collection); empty when none.
    CString GetFormText(LPCTSTR pszName) const;
    // Removes the name from both maps; TRUE when it was in both.
    BOOL RemoveName(LPCTSTR pszName);
    // All: every entry; else the entries with an empty text.
    void RemoveBuiltInReferences(BOOL bAll);
    // A new, empty form of the collection's class (the caller owns it).
    virtual CForm* CreateObject() const = 0;

    int GetTemplateKind() const { return m_nTemplateKind; }
    BOOL IsForms() const { return m_bIsForms; }
    const CEntConfig* GetConfig() const;

private:
    int m_nTemplateKind;
    BOOL m_bIsForms;
};

// A library row's text as it is handed out: read into a document form, a relative
// watermark file and the boxes' relative picture files are made absolute under the
// program's folder; a text that does not read as a form is handed out unchanged.
CString NormaliseLibraryFormText(const CString& strText);
