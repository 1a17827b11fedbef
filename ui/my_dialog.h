// The base of every dialog of the program: tool windows closed before a
// modal run, no dialogs while the session ends, one-time caption, stored
// placement, default small icon, minimum tracking size, a tooltip control
// whose texts double as context help, own accelerators, a first-show
// notice, idle updates of control states through the command handlers,
// palette handling and owner-drawn toolkit menus.
#pragma once

#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/edit.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/list_box.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/grey_edit_controls_mixin.h"
#include "ui/icon_control_mixin.h"
#include "ui/msg_hook.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/my_wnd.h"
#include "ui/resizable_controls_mixin.h"
#include "ui/window_placement.h"

class CImage;

// Set while Windows ends the session: every dialog, sheet and message box
// answers IDCANCEL at once. The application's idle pass clears it.
extern BOOL g_bSuppressDialogs;
// Small icon given to dialogs without one of their own (0: none).
extern UINT g_nDefaultDialogIconId;
// Raised while a dialog runs the system's context-help mode.
extern int g_nContextHelpMode;

#ifndef HELP_CONTEXT
#define HELP_CONTEXT 0x0001
#endif

// The control ids of the note and tip texts drawn in the small font.
#define IDC_NOTE_TEXT_1 39933
#define IDC_NOTE_TEXT_2 39934
#define IDC_NOTE_TEXT_3 39935

// What dialogs and property sheets share.
class CMyDlgOrSheetMixin {
public:
    CMyDlgOrSheetMixin() = default;
    virtual ~CMyDlgOrSheetMixin();
    CMyDlgOrSheetMixin(const CMyDlgOrSheetMixin&) = delete;
    CMyDlgOrSheetMixin& operator=(const CMyDlgOrSheetMixin&) = delete;

    virtual BOOL DoModalIsOK() = 0;
    virtual CWnd* GetWnd() = 0;

    BOOL LoadAccelerators(UINT id);
    BOOL TranslateAccelerators(CWnd* window, MSG* message);
    void ApplyInitialState(CWnd* window);

    HACCEL m_haccel = nullptr;
    CString m_strNoticeKey;
    CString m_strNotice;
    CString m_strNoticeCaption;
    BOOL m_bHelpOnOpen = FALSE;
};

// Pictures painted on a dialog's background (at most four), each drawn
// aligned in a box of its fraction of the client size placed by its anchor
// (the picture hooks draw them).
class CBackgroundImageMixin {
public:
    explicit CBackgroundImageMixin(CWnd* owner) : m_pBackgroundOwner(owner) {}
    virtual ~CBackgroundImageMixin() = default;

    struct Picture {
        CImage* image = nullptr;
        int anchor = 0;
        int tiling = 0;
        BOOL fit = FALSE;
        int marginX = 0, marginY = 0;
        double fraction = 1.0;
    };
    void AddImage(CImage* image, int anchor, int tiling, BOOL fit, int marginX, int marginY, double fraction);
    BOOL PaintBackground(CDC* pDC);

    CWnd* m_pBackgroundOwner;
    int m_nPictures = 0;
    Picture m_pictures[4];
};


class CMyDialog : public CDialog,
                  public CIconControlMixin,
                  public CResizableControlsMixin,
                  public CGreyEditControlsMixin,
                  public CMyDlgOrSheetMixin,
                  public CBackgroundImageMixin,
                  public CDestroyOnDlgOrMsgBoxMixin {
public:
    CMyDialog(UINT templateId, CWnd* parent = nullptr);
    // For dialogs created later (modeless).
    CMyDialog();
    ~CMyDialog() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual BOOL UpdateDataInMode(BOOL save, int mode);
    virtual void RefreshControls();
    virtual BOOL ExchangePlacement(BOOL save);
    virtual CString GetHelpText() { return CString(); }
    // The help context the dialog's Help and F1 ask for: its own help id, else its
    // template's context (0x20000 above the template's number, mapped as the program maps
    // contexts); 0 without help.
    DWORD GetHelpContext() const;

    // Windows asks whether the session may end while the dialog is open.
    virtual BOOL OnQueryEndSession(BOOL* answer);

    BOOL DoModalIsOK() override { return DoModal() == IDOK; }
    CWnd* GetWnd() override { return this; }

    LRESULT SetDialogIcon(UINT iconId);
    void SetDialogCaptionF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void GetCaptionText();
    // Delivers the messages waiting (a long job keeps its windows answering); 0 when the
    // program is ending: the dialog counts as cancelled and the quit message stays queued
    // for the loops outside the job.
    int PumpDialogMessages();

    BOOL m_bCentreIfNotPlaced;
    CString m_strCaption;
    BOOL m_bQuit;
    BOOL m_bCancelled;
    BOOL m_bModeless;
    BOOL m_bCaptionApplied;
    CFont* m_pOwnFont;
    CString m_strPlacementName;
    int m_nPlacementFlags;
    BOOL m_bSavePlacementOnDestroy;
    CWindowPlacement m_placement;
    CSize m_sizeInitial;
    int m_nDataExchangeMode;
    int m_nIconId;
    MINMAXINFO m_minMaxInfo;
    BOOL m_bUseMinMaxInfo;
    UINT m_nHelpId;
    BOOL m_bNoHelp;
    CPalMsgHandler m_palHandler;
    CMyToolTipCtrl m_toolTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg LRESULT OnSetDefId(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowNotice();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg LRESULT OnQueryControlHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg LRESULT OnQueryEndSessionMessage(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void InitFields(BOOL hasTemplate);
    // The controls' letters were worked out, once, as the dialog first showed.
    BOOL m_bLettersGiven = FALSE;
};
