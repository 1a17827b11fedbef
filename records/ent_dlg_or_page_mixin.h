// CEntDlgOrPageMixin: what a record sheet and each of its pages know about the fields
// they edit: for each kind of field (text, number, flag, date, time, amount ...) how its
// control is prepared, labelled from the register and exchanged with the record, with
// the field's own messages when a typed value is refused. The sheet's mixin also keeps
// the snapshot of the record taken when the sheet opened, decides on OK whether anything
// changed and stamps the record's created or updated date and time.
#pragma once

#include "fields/field_array.h"
#include "foundation/date.h"

#include <memory>

class CBrowseFileButton;
class CCurrencyButton;
class CDataExchange;
class CDateButton;
class CEnt;
class CImageWnd;
class CMyComboBox;
class CMyEditWithImagePreview;
class CMyToolTipCtrl;
class CReg;
class CRefCtrls;
class CWnd;

// Sheet flags given to a record's sheet when it is added or updated.
#define ENTSHEET_NO_ANCESTORS 0x00000001
#define ENTSHEET_SEX_FIXED 0x00000002
#define ENTSHEET_SIRE_ICON 0x00000004
#define ENTSHEET_DAM_ICON 0x00000008
#define ENTSHEET_OWNER_FIXED 0x00000010
#define ENTSHEET_BREEDER_FIXED 0x00000020
#define ENTSHEET_BIRTH_DATE_FIXED 0x00000040
#define ENTSHEET_OPEN_ON_NOTES 0x08000000
#define ENTSHEET_OPEN_ON_USER_FIELDS 0x10000000

// Where SetFieldLabel puts a field's label.
#define FIELD_LABEL_BEFORE 1
#define FIELD_LABEL_ITSELF 2
#define FIELD_LABEL_AFTER 4

// Sheet modes.
#define ENTSHEET_MODE_UPDATE 0
#define ENTSHEET_MODE_ADD 1

// The longest text a text field takes from its control.
#define ENT_TEXT_FIELD_MAX 32767

// Preferences that the record pages read; the preferences loader sets them.
struct CEntPagePreferences {
    // "CoalesceMultipleSpaces": runs of blanks in typed texts become one blank.
    BOOL bCoalesceMultipleSpaces = TRUE;
    // "DefaultPictureFolder": where picture file names are looked for.
    CString strDefaultPictureFolder;
    // The countries a contact's Country box offers.
    CStringArray countries;
    // "UseOverlappingAncestorEntry": the Ancestors page keeps its template's placement
    // and fonts and joins each ancestor to its parents with curves.
    BOOL bUseOverlappingAncestorEntry = FALSE;
};
CEntPagePreferences& GetEntPagePreferences();

class CEntDlgOrPageMixin {
public:
    CEntDlgOrPageMixin();
    virtual ~CEntDlgOrPageMixin();
    CEntDlgOrPageMixin(const CEntDlgOrPageMixin&) = delete;
    CEntDlgOrPageMixin& operator=(const CEntDlgOrPageMixin&) = delete;

    // The register holding the record (null without one).
    CReg* GetRegister() const;
    // The field's label as messages name it ("" when the register lacks the field).
    CString GetFieldMessageLabel(EField nField) const;

    // Gives the control the field's help text (and the extra text) as its tooltip, once.
    void DescribeFieldCtrl(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszExtra = nullptr);
    // Puts the field's label on the control before (FIELD_LABEL_BEFORE), the control
    // itself or the one after it, keeping a ':' the template text ends with.
    void SetFieldLabel(CWnd* pDialog, int nId, EField nField, int nWhere);
    // Remembers the record as the sheet opens: its values and its four stamps.
    void TakeSnapshot();
    // Cancel puts the snapshot's values back; OK decides whether anything changed and
    // stamps the record.
    void FinishEdit(INT_PTR nResult);
    // TRUE when the sheet may be cancelled: at once when nothing was changed in the
    // database, else when the user says so.
    BOOL QueryCancel();

    // ---- the kinds of field: prepare before the page's own set-up, label after it,
    // exchange from the page's data exchange.
    virtual void PrepareTextField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelTextField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeTextField(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszDefault = nullptr);
    virtual void PrepareMultiLineTextField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelMultiLineTextField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeMultiLineTextField(CDataExchange* pDX, int nId, EField nField, LPCTSTR pszDefault = nullptr);
    // A file name with its browse button (null: none), looked for in the default folder.
    virtual void PrepareFileNameField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelFileNameField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeFileNameField(CDataExchange* pDX, int nId, EField nField, CBrowseFileButton* pButton,
                                       LPCTSTR pszTitle, LPCTSTR pszDefaultFolder, int nFileKind, UINT nOptions);
    // A picture file name whose picture the edit keeps in the preview window.
    virtual void PreparePictureFileField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelPictureFileField(CWnd* pDialog, int nId, EField nField, CMyEditWithImagePreview* pEdit);
    virtual void ExchangePictureFileField(CDataExchange* pDX, int nId, EField nField, CBrowseFileButton* pButton,
                                          LPCTSTR pszTitle, UINT nOptions, CMyEditWithImagePreview* pEdit,
                                          CImageWnd* pPreview);
    // A text typed or chosen from a drop-down list; an empty list is filled from the two
    // lists given (either may be null).
    virtual void PrepareComboField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelComboField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeComboFieldFromStrings(CDataExchange* pDX, int nId, EField nField, CMyComboBox* pCombo,
                                               const CStringArray* pFirst, const CStringArray* pSecond,
                                               LPCTSTR pszDefault = nullptr);
    // Fills the list again from the lists, keeping the text shown.
    virtual void RefillComboFromStrings(CMyComboBox* pCombo, const CStringArray* pFirst, const CStringArray* pSecond);
    virtual void PrepareIntField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelIntField(CWnd* pDialog, int nId, EField nField, int nMinimum, int nMaximum);
    virtual void ExchangeIntField(CDataExchange* pDX, int nId, EField nField, int nMinimum, int nMaximum);
    virtual void PrepareCheckField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelCheckField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeCheckField(CDataExchange* pDX, int nId, EField nField);
    virtual void PrepareRadioFlagField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelRadioFlagField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeRadioFlagField(CDataExchange* pDX, int nId, EField nField);
    // Two flags in one group of radio buttons: No/No, No/Yes, Yes/No, Yes/Yes and, in a
    // fifth button, both unknown. The captions (five, or null for the template's own)
    // come from the record type.
    virtual void PrepareFlagPairField(CWnd* pDialog, int nId, EField nFirst, EField nSecond);
    virtual void LabelFlagPairField(CWnd* pDialog, int nId, EField nFirst, EField nSecond,
                                    const CStringArray* pCaptions);
    virtual void ExchangeFlagPairField(CDataExchange* pDX, int nId, EField nFirst, EField nSecond);
    virtual void PrepareDateField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelDateField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeDateField(CDataExchange* pDX, int nId, EField nField, CDateButton* pButton);
    virtual void PrepareTimeField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelTimeField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeTimeField(CDataExchange* pDX, int nId, EField nField);
    virtual void PrepareCurrencyField(CWnd* pDialog, int nId, EField nField);
    virtual void LabelCurrencyField(CWnd* pDialog, int nId, EField nField);
    virtual void ExchangeCurrencyField(CDataExchange* pDX, int nId, EField nField, CCurrencyButton* pButton);
    // A link field's group of buttons: created at prepare, set up at label, exchanged
    // with the record's link (missing when nothing is linked).
    // The list shows the named index of the target (by default the one the group picks).
    virtual void PrepareLinkField(CWnd* pDialog, int nId, EField nField, CRefCtrls* pCtrls, DWORD dwOptions,
                                  LPCTSTR pszCaption = nullptr, LPCTSTR pszPrimaryIndex = nullptr);
    virtual void LabelLinkField(CWnd* pDialog, int nId, EField nField, CRefCtrls* pCtrls, DWORD dwOptions,
                                LPCTSTR pszCaption = nullptr, LPCTSTR pszPrimaryIndex = nullptr);
    virtual void ExchangeLinkField(CDataExchange* pDX, int nId, EField nField, CRefCtrls* pCtrls);
    // The register a link field points into.
    CReg* GetLinkTarget(EField nField) const;

    CFieldSet m_preparedFields;
    // The fields this page shows (to find the tab of a field a message names).
    CFieldSet m_pageFields;
    // The link fields' groups of this sheet or page (not owned).
    CPtrArray m_refCtrls;
    int m_nMode;
    CEnt* m_pEnt;
    std::unique_ptr<CEnt> m_pSnapshot;
    // The sheet's icon (0: the record type's own).
    UINT m_nIconId;
    // Fields whose controls carry their help text already.
    CFieldArray m_describedFields;
    BOOL m_bModified;
    BOOL m_bStampCreated;
    BOOL m_bStampUpdated;
    CDate m_createdDate;
    int m_nCreatedTime;
    CDate m_updatedDate;
    int m_nUpdatedTime;
    // The tooltips that describe the fields (null: none).
    CMyToolTipCtrl* m_pFieldToolTip;
};
