// The settings a database keeps for itself (under its "DocSettings" key in the
// registry), here the ones kept per register: one entry per register position (0
// contacts, 1 animals) in each list, so that every register remembers its current
// index, the view and form its record pane shows, the pane's zoom and its view options.
//
// | list          | registry name     | an entry missing reads as |
// | index names   | "Indexes"         | the empty name            |
// | data views    | "DataViews"       | 0 (the form view)         |
// | form names    | "Form_0"          | the empty name            |
// | saved-as names| "FormSavedAs_0"   | the empty name            |
// | zooms         | "Zooms"           | 20                        |
// | view options  | "DocViewOptions"  | every key its default     |
//
// A view-option entry is a string list in the compact form ("key.number" each).
// Writing an entry beyond a list's end first grows the list with empty names or 0.
#pragma once

#include "platform/core/afx.h"

class CRegDocSettings {
public:
    // The zoom code of a pane that has none of its own.
    static constexpr DWORD DEFAULT_ZOOM = 20;

    CString GetIndexName(int nRegister) const;
    void SetIndexName(int nRegister, LPCTSTR pszName);
    // Forms of kind 0 only are remembered: other kinds read the empty name and are not
    // written.
    CString GetFormName(int nRegister, int nFormKind) const;
    void SetFormName(int nRegister, int nFormKind, LPCTSTR pszName);
    DWORD GetDataView(int nRegister) const;
    void SetDataView(int nRegister, DWORD nView);
    DWORD GetZoom(int nRegister) const;
    void SetZoom(int nRegister, DWORD nZoom);
    // The number stored for the key (compared byte for byte) in the register's view
    // options; the default when none reads.
    DWORD GetViewOption(int nRegister, LPCTSTR pszKey, DWORD nDefault) const;

    CStringArray m_indexNames;
    CDWordArray m_dataViews;
    CStringArray m_formNames;
    CStringArray m_formSavedAsNames;
    CDWordArray m_zooms;
    CStringArray m_viewOptions;
};
