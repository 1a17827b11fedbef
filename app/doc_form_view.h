// CDocFormView: the record display's view of document forms - a bar with the printer
// description, the form's output option and the zoom above a form window that shows the selected record through
// the register's chosen form. The zoom is remembered per register in the document
// settings; the form chosen is the remembered one, else the default, else the first.
#pragma once

#include "app/ent_status_bar_view_mixin.h"
#include "app/status_bar_view.h"
#include "forms/doc_form_wnd.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/static_ctrl.h"
#include "record_ui/dynamic_menu_cmds.h"

class CEntViewManager;
class CMyMenu;

#define IDD_DOC_FORM_VIEW 524
#define IDC_DOC_FORM_WND 39248
#define IDC_DOC_FORM_INFO 39249
#define IDC_DOC_FORM_ZOOM 39250
#define IDC_DOC_FORM_ZOOM_LABEL 39251
#define IDC_DOC_FORM_OPTION 40508
#define IDC_DOC_FORM_OPTION_LABEL 40509

class CDocFormView : public CStatusBarView, public CEntStatusBarViewMixin {
    DECLARE_DYNCREATE(CDocFormView)
public:
    CDocFormView();
    ~CDocFormView() override;

    // Document forms.
    int GetFormKind() const { return 0; }
    const CString& GetCurrentFormName() const { return m_strFormName; }
    // Chooses the form to show; `bKeepFormTree` is hint bit 0 of an update.
    void ChooseForm(BOOL bKeepFormTree);
    void SetFormName(LPCTSTR pszName);
    void RefreshStatus();
    CDocFormWnd& GetFormWnd() { return m_wndForm; }
    // Selects a zoom setting in the zoom box as the user does.
    void SelectZoom(int nSetting);

    // ---- design mode: the shown form designed in place, on a copy
    BOOL IsDesigning() const { return m_wndForm.GetMode() == FORM_MODE_DESIGN; }
    // Enters design mode, or leaves it asking whether to keep a changed form.
    void ToggleDesignMode();
    // The snapshot takes the design copy's text, before a box is edited.
    void TakeSnapshot();
    // After a box edit: the window shows the design copy and the design check runs; a
    // layout with problems asks whether to keep the edit, and No puts the snapshot back.
    // FALSE when the edit was not accepted or is not kept.
    BOOL CheckDesignChange(BOOL bAccepted);
    // The design copy's box selected in the form window; null outside design mode.
    CBox* GetSelectedDesignBox() const;
    // Runs the selected box's properties sheet on the design copy, then the design
    // check; the box (perhaps renamed) stays selected. TRUE when the edit is kept.
    BOOL EditSelectedBox();
    // The design copy's box of that name placed where the form window's layout shows it
    // at the rectangle (layout units): its rules follow, then the design check. TRUE when
    // the move is kept.
    BOOL PlaceDesignBox(const CString& strName, const CRect& rectPlaced);
    // The view's own items of a context menu: Box Properties on top while designing.
    void AddContextMenuItems(CMyMenu* pMenu);
    // The record a link text (a pedigree cell's ancestor path) leads to from the shown
    // record; FALSE when it leads nowhere.
    BOOL FindLinkedRecord(const CString& strLink, CReg*& pRegister, DWORD& nRecord) const;
    // Prepends the submenu of the record the link text leads to (titled with its name,
    // holding its go-to and update commands); FALSE when the text leads nowhere.
    BOOL AddLinkedRecordMenu(CMyMenu* pMenu, const CString& strLink);

    // ---- output
    // The text of the shown form: the design copy's while it is designed, else the
    // register's form of that name (its forms, then the built-in ones); empty when none.
    CString GetPrintFormText() const;
    // Prints the shown form for the displayed record or a range of records, or saves it
    // as picture files; an unknown form name is reported.
    void PrintForm(BOOL bSaveToFiles);
    // The Print button's drop-down: the register's recently printed forms that still
    // exist; the one chosen is printed at once for the displayed record. With none
    // remembered it is the Print command.
    void PrintRecentForm();

    // Exports the form the register shows into a small database of its own (after the
    // question and the "Export Form" file dialog), written by the ordinary save, so that
    // another database can import it. FALSE when nothing was written.
    BOOL ExportForm();

    // Edits the printer/paper configuration the shown form prints with; on OK it is
    // stored under its name and every view is updated. A form or configuration that
    // cannot be found or read is reported. TRUE when the configuration was changed.
    BOOL EditPrinterProperties();

    // The shown form's properties (flags of CForm::EditProperties); on OK the form is
    // stored and shown again.
    BOOL EditFormProperties(UINT nFlags);

    void OnAttach() override;
    void OnRecordChanged() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LayoutControls(LPRECT layout) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The commands of an open context menu's linked record come first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocFormWnd m_wndForm;
    CStatic m_zoomLabel;
    CComboBox m_zoomCombo;
    CStatic m_infoText;
    CStatic m_optionLabel;
    CDocFormWndOptionCombo m_optionCombo;
    BOOL m_bZoomGuard;
    CString m_strFormName;
    CString m_strDesignStartText;
    CDocForm m_designCopy;
    CString m_strSnapshot;
    // The go-to and update commands of the linked record while its context menu is open.
    CDynamicMenuCmds m_dynamicCmds;

protected:
    void EnterDesignMode();
    void LeaveDesignMode();
    void UpdateRecordDisplayCaption();
    CEntViewManager* GetRecordDisplay() const;
    // The left edge of the record display's caption in this view; 0 without a caption.
    int CaptionLeft() const;
    void ShowRememberedZoom();
    // The Form menu lists the register's forms between its first separator and New Form.
    afx_msg void OnUpdateFormMenuList(CCmdUI* pCmdUI);
    afx_msg void OnZoomChange();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    // What the form window reports of the mouse and the keys (a CDocFormWndEvent).
    afx_msg LRESULT OnFormWndEvent(WPARAM, LPARAM lParam);
    void ShowContextMenu(const CDocFormWndEvent& event);
    DECLARE_MESSAGE_MAP()
};
