// A kind of configuration object for the tests of the shared dialogs: a setting with one
// word, a description, an object value, and an editor that the test plays (it may change
// the word and the value, or cancel). Its collection has one fixed object ("Fixed"), one
// more internal one ("Internal"), and a list dialog with a description row and the
// button word "Setting".
#pragma once

#include "document/config_object.h"
#include "document/config_object_kind.h"
#include "document/config_objects_dlg.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"
#include "tests/support/source_folders.h"
#include "ui/get_text_dlg.h"

#include <gtest/gtest.h>

#include <functional>

class CTestSetting : public CConfigObject {
    DECLARE_DYNCREATE(CTestSetting)
public:
    // The editor the test plays: answers OK (TRUE) or Cancel, may change the setting.
    static std::function<BOOL(CTestSetting& setting, const char* caption, BOOL isNew)>& Editor()
    {
        static std::function<BOOL(CTestSetting&, const char*, BOOL)> editor;
        return editor;
    }

    CCloneableObject* Clone() const override { return new CTestSetting(*this); }
    void Reset() override
    {
        m_strWord = "plain";
        m_nObjectValue = 7;
    }
    CString SaveToString() const override { return "w" + m_strWord; }
    BOOL LoadFromString(const char* text) override
    {
        if (text == nullptr || text[0] != 'w')
            return FALSE;
        m_strWord = text + 1;
        return TRUE;
    }
    CString GetDescription() const override { return "Word: " + m_strWord; }
    BOOL Edit(CWnd*, const char* caption, BOOL isNew, CObject*, int) override
    {
        return Editor() ? Editor()(*this, caption, isNew) : TRUE;
    }

    CString m_strWord = "plain";
};

// A list dialog template with a description row.
constexpr UINT IDD_TEST_SETTINGS = 7601;

class CTestSettingsDlg : public CRegDocConfigObjectsDlg {
public:
    CTestSettingsDlg(CRegDoc* pDoc, CWnd* pParent) : CRegDocConfigObjectsDlg(pDoc, IDD_TEST_SETTINGS, pParent, 0)
    {
        m_pKindClass = RUNTIME_CLASS(CTestSetting);
        m_strKindName = "Test Setting";
        m_strKindNamePlural = "Test Settings";
        m_strButtonWord = "Setting";
    }
};

class CTestSettingMapMgr : public CRegDocConfigObjectMapMgr {
public:
    CTestSettingMapMgr()
    {
        InstallConfigObjectKind<CTestSetting>(*this);
        m_strKindName = "Test Setting";
        m_strKindNamePlural = "Test Settings";
        m_strHelpText = "Test settings are kept in the database.";
    }
    void GetFixedNames(CStringArray& names) const override
    {
        names.RemoveAll();
        names.Add("Fixed");
    }
    void GetInternalNames(CStringArray& names) const override
    {
        GetFixedNames(names);
        names.Add("Internal");
    }
    CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner) override
    {
        auto* pDialog = new CTestSettingsDlg(dynamic_cast<CRegDoc*>(pOwner), pParent);
        pDialog->m_nMaxCount = m_nMaxCount;
        pDialog->m_bNoEditing = m_bNoEditing;
        return pDialog;
    }
    void Store(const char* name, const char* word, int value)
    {
        CTestSetting setting;
        setting.m_strWord = word;
        SetObject(name, setting.SaveToString(), value);
    }

    int m_nMaxCount = -1;
    BOOL m_bNoEditing = FALSE;
};

inline void RegisterTestSettingsTemplate()
{
    static bool registered = false;
    if (registered)
        return;
    static const char* const kScript = R"(
#include "document/config_objects_dlg.h"
7601 DIALOGEX 0, 0, 260, 190
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Configure %s"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Existing %s:", -1, 7, 7, 170, 8
    LISTBOX IDC_CONFIG_OBJECTS_LIST, 7, 18, 170, 110, LBS_SORT | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP
    PUSHBUTTON "&New...", IDC_CONFIG_OBJECTS_NEW, 185, 18, 68, 14
    PUSHBUTTON "&Duplicate...", IDC_CONFIG_OBJECTS_DUPLICATE, 185, 36, 68, 14
    PUSHBUTTON "&Update...", IDC_CONFIG_OBJECTS_UPDATE, 185, 54, 68, 14
    PUSHBUTTON "&Rename...", IDC_CONFIG_OBJECTS_RENAME, 185, 72, 68, 14
    PUSHBUTTON "Delete", IDC_CONFIG_OBJECTS_DELETE, 185, 90, 68, 14
    DEFPUSHBUTTON "OK", IDOK, 185, 132, 68, 14
    PUSHBUTTON "Cancel", IDCANCEL, 185, 150, 68, 14
    PUSHBUTTON "&Help", 57670, 185, 168, 68, 14
    LTEXT "", IDC_CONFIG_OBJECTS_COUNT, 7, 131, 170, 8
    LTEXT "Selected %s:", -1, 7, 143, 170, 8
    LTEXT "", IDC_CONFIG_OBJECTS_DESCRIPTION, 7, 153, 170, 10
    LTEXT "NOTE: * denotes internally defined %s which may not be deleted or renamed", IDC_CONFIG_OBJECTS_NOTE, 7, 166, 170, 18
END
)";
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(kScript, TestSourceDir(), &error)) << LPCTSTR(error);
    registered = true;
}

// The next text dialog whose window shows `caption`: the test types `text` and presses
// OK. What the dialog showed is kept in `seen` (caption, prompt, initial text). When the
// dialog refuses the text it stays open, and the answer then cancels it.
struct CTextDialogSeen {
    CString caption;
    CString prompt;
    CString initial;
};

inline void AnswerTextDialog(const char* caption, const char* text, CTextDialogSeen* seen = nullptr)
{
    const CString typed(text);
    AfxPushModalAnswer(caption, [typed, seen](CWnd* wnd) {
        if (seen != nullptr) {
            wnd->GetWindowText(seen->caption);
            wnd->GetDlgItemText(IDC_GET_TEXT_PROMPT, seen->prompt);
            wnd->GetDlgItemText(IDC_GET_TEXT_EDIT, seen->initial);
        }
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, typed);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return wnd->ContinueModal() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    });
}
