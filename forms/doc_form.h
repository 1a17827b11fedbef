// CDocForm: the document form, a printable page design of boxes (text, simple text,
// details, logo, picture and pedigree-chart boxes) with its page settings
// (CDocFormData). The boxes do not store coordinates: before a form is drawn it is
// prepared for the record and laid out for a device (doc_form_layout.cpp), which leaves
// the page metrics below on the form; the form gives its boxes those values while they
// solve their positions (CBoxLayoutValues).
//
// Text form: a string list (foundation/string_array_codec.h), written at version "b":
//   0 "b"   1 the form part: the list of the single item "a"   2 the page settings
//   3 the template flag (tri-state letter)   4 the number of boxes N
//   5 .. 4+N each box: its kind letter (t s d l p r) and then the box's own text form.
// Version "a" has no template flag. A reader takes a version only with exactly N + 5
// ("b") or N + 4 ("a") items, and a form whose boxes refer to a box id it does not hold
// is refused as a whole.
#pragma once

#include "boxes/box.h"
#include "boxes/box_layout_values.h"
#include "boxes/simple_text_box.h"
#include "forms/doc_form_data.h"
#include "forms/form.h"
#include "foundation/map_ex.h"
#include "foundation/owning_ob_array.h"

class CDC;
class CReg;
class CRegDocSettings;

class CDocForm : public CForm, public CBoxLayoutValues {
    DECLARE_DYNCREATE(CDocForm)
public:
    static constexpr int BOX_ARRAY_GROWTH = 32;

    CDocForm();
    // Copies the image index and everything CopyFrom copies.
    CDocForm(const CDocForm& other);
    CDocForm& operator=(const CDocForm& other) = delete;
    ~CDocForm() override;

    // ---- CConfigObject
    CCloneableObject* Clone() const override;
    // Image index, page settings, resolved watermark file and boxes (pair by pair the
    // same class and equal) equal; the template flag takes no part.
    BOOL IsEqual(const CCloneableObject* other) const override;
    // The image index stays as it is.
    void Reset() override;
    CString SaveToString() const override;
    // FALSE for a text that is no form; the form is then reset, nothing of the text
    // kept.
    BOOL LoadFromString(const char* text) override;
    CString GetDescription() const override { return CString(); }
    int GetTemplateKind() const override { return 0; }
    BOOL EditProperties(CWnd* pParent, const char* pszCaption, CObject* pOwner, BOOL bIsForm, UINT nFlags = 0) override;

    // Page settings, template flag, resolved watermark file, a clone of every box, the
    // next box id and the id index; the layout results are cleared. Not the image index.
    void CopyFrom(const CDocForm& other);

    // ---- boxes
    int GetBoxCount() const { return int(m_boxes.GetSize()); }
    CBox* GetBox(int nIndex) const { return static_cast<CBox*>(m_boxes.GetAt(nIndex)); }
    // Gives the box the next id, takes it over and answers the id.
    int AddBox(CBox* pBox);
    // Removes and deletes the box at the index; the next box id stays.
    void DeleteBox(int nIndex);
    int IndexOfBoxId(int nId) const;
    CBox* GetBoxById(int nId, int* pnIndex = nullptr) const;
    // The first box whose name is the text exactly.
    CBox* GetBoxByName(LPCTSTR pszName, int* pnIndex = nullptr) const;
    int GetNextBoxId() const { return m_nNextBoxId; }
    // The simple text box named "Text" that the generated forms (record details,
    // associated animals) fill; null when the form has none.
    CSimpleTextBox* GetTextBox() const;
    // The text box with blank lines at its ends dropped and runs of them shortened, as
    // generated text wants; null when the form has none.
    CSimpleTextBox* MarkTextBox();
    // Sets the text box's text, its terms expanded.
    void SetTextBoxText(LPCTSTR pszText);
    void BuildIdIndex();
    void DropIdIndex();
    BOOL IsIdIndexValid() const { return m_bIdIndexValid; }
    // The widest laid-out pedigree chart (the first of equals); null when none.
    CBox* GetWidestChartBox() const;

    // ---- output
    // Every box takes its content from the record; then the watermark file for the
    // record: the fixed file, or the value of the watermark field code.
    void PrepareForRecord(CReg* pContext, DWORD nRecord);
    // Lets the boxes ask for values before printing; no box kind asks for any, so with
    // `bQueryOnly` the answer is FALSE (nothing to ask) and otherwise every box adds its
    // items and reads them back (FALSE as soon as one fails).
    BOOL GetPrintTimeParameters(CReg* pContext, DWORD nRecord, CWnd* pParent, LPCTSTR pszCaption, BOOL bQueryOnly);
    // The output option the form offers before printing: the first box, in form order,
    // that describes one fills the choices; FALSE when no box has one.
    BOOL AnyBoxHasProperty(CBoxPropertyChoices& choices, DWORD nSpare = 0, DWORD nSpareToo = 0);
    // Hands the chosen value of a named output option to every box.
    void SetBoxProperty(CReg* pContext, LPCTSTR pszName, int nValue);
    // The value of the output option that the settings remember for the register; the
    // choices' current value when none is remembered.
    static DWORD GetRememberedOption(const CRegDocSettings& settings, int nRegister,
                                     const CBoxPropertyChoices& choices);
    // Offers the output option query to the boxes and, when one has choices, hands every
    // box the value remembered for the register: the form then prints and is saved as
    // pictures as the screen shows it. FALSE when no box offers a choice.
    BOOL ApplyRememberedOption(CReg* pContext, const CRegDocSettings& settings);

    // ---- layout (doc_form_layout.cpp)
    // The design check: empty when every box can be placed, else the message naming the
    // first box (in form order) whose position or size stays open.
    CString CheckLayout();
    // Lays the form out on the device for pages of the size given (device units): TRUE
    // when every box was placed. `bKeepAmountHeights` keeps the stated heights of boxes
    // that would stretch to their content.
    BOOL Layout(CReg* pContext, CDC* pDC, int nPageWidth, int nPageHeight, BOOL bKeepAmountHeights);
    void ClearLayoutResults();
    // Draws the page border into the target rectangle (device units), scaled from the
    // page size that the form was laid out for; nothing before a layout.
    void DrawPageBorder(CDC* pDC, const CRect& target, const CRect& clip) const;

    // ---- CBoxLayoutValues
    CBox* GetLayoutBox(int id) const override { return GetBoxById(id); }

    CDocFormData m_data;
    int m_nTemplateFlag; // tri-state; copied from the template the form was built from
    COwningObArray m_boxes;
    int m_nNextBoxId;
    CString m_strResolvedWatermarkFile;

    // Layout results: the device's pixels per inch are the units per inch of
    // CBoxLayoutValues, the page height its page height, the page border's insets its
    // margins (and the right inset here), the usable size its printable size.
    int m_nPageWidth;
    int m_nRightMargin;
    int m_nGreatestRight;
    int m_nGreatestBottom;
    BOOL m_bLaidOut;
    int m_nPageCount;
    BOOL m_bDrawingReady;

private:
    BOOL ReadText(const char* text);
    BOOL ReadBoxes(const CStringArray& items, int nFirst, int nCount);
    BOOL AllReferencesExist();

    CMapEx<int, int, int, int> m_idIndex;
    BOOL m_bIdIndexValid;
};
