/*
 * Gives the two editor base classes their ownership of a working copy and neutral defaults for the
 * optional hooks. A family overrides the hooks it needs, while loading, storing and data exchange
 * are left pure virtual.
 */
#include "fields_ui/field_data_editor.h"

#include "fields/field_match_data.h"
#include "fields/field_replace_data.h"

IMPLEMENT_DYNAMIC(CFieldMatchDataEditor, CObject)
IMPLEMENT_DYNAMIC(CFieldReplaceDataEditor, CObject)

CFieldMatchDataEditor::CFieldMatchDataEditor(CReg* pContext, CFieldMatchData* pWorkingCopy)
    : m_pContext(pContext), m_pCondition(pWorkingCopy)
{}

// The working copy must be a heap object that nobody else deletes; the constructor takes it over.
CFieldMatchDataEditor::~CFieldMatchDataEditor() { delete m_pCondition; }

BOOL CFieldMatchDataEditor::OnInitDialog(CWnd*) { return TRUE; }

BOOL CFieldMatchDataEditor::InitControls(CWnd*) { return TRUE; }

void CFieldMatchDataEditor::EnableControls(CWnd*, BOOL) {}

void CFieldMatchDataEditor::OnDetach(CWnd*) {}

// FALSE reports that there is no text of its own, and strText is left as it was.
BOOL CFieldMatchDataEditor::GetRadioText(int, CString&) const { return FALSE; }

BOOL CFieldMatchDataEditor::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

CFieldReplaceDataEditor::CFieldReplaceDataEditor(CReg* pContext, int nOption)
    : m_pContext(pContext), m_pReplace(nullptr), m_nOption(nOption)
{}

// The pointer starts null and a derived class supplies the object; deleting it while still null
// does nothing.
CFieldReplaceDataEditor::~CFieldReplaceDataEditor() { delete m_pReplace; }

BOOL CFieldReplaceDataEditor::OnInitDialog(CWnd*) { return TRUE; }

BOOL CFieldReplaceDataEditor::InitControls(CWnd*) { return TRUE; }

void CFieldReplaceDataEditor::EnableControls(CWnd*, BOOL, BOOL) {}

void CFieldReplaceDataEditor::OnDetach(CWnd*) {}

// FALSE means not handled, and pResult is not written.
BOOL CFieldReplaceDataEditor::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }
