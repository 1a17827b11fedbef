// CSimpleTextBox (kind letter s): one piece of mark-up at one of the nine
// anchors of the box, in one text style and justification, optionally turned
// sideways; the built-in templates use it for titles and labels. It measures
// and prepares through a text area in which only its cell is set.
//
// Text form: a string array of "a", the box data's text and the simple text
// box data's text: "c", the text, the style name, the justification, the
// anchor, drop blank lines and sideways (tri-state letters). The older
// forms "a" (5 items, no flags) and "b" (6, no sideways flag) are read too.
#pragma once

#include "boxes/text_area_box.h"

class CSimpleTextBoxData : public CObject {
    DECLARE_DYNAMIC(CSimpleTextBoxData)
public:
    CSimpleTextBoxData();
    CSimpleTextBoxData(const CSimpleTextBoxData& other);
    CSimpleTextBoxData& operator=(const CSimpleTextBoxData& other);
    ~CSimpleTextBoxData() override = default;

    // North-west, style "Default", no text, left-justified, no flags.
    void Reset();
    BOOL IsEqual(const CSimpleTextBoxData& other) const;
    CString SaveToString() const;
    BOOL LoadFromString(const char* text);

    // The text area with only this box's cell set (its terms expanded).
    void MakeTextArea(CTextArea& area) const;

    int m_nAnchor;
    CString m_strStyleName;
    CString m_strText;
    int m_nJustify;
    int m_bDropBlankLines; // tri-state
    int m_bSideways;       // tri-state
};

class CSimpleTextBox : public CTextAreaBox {
    DECLARE_DYNAMIC(CSimpleTextBox)
public:
    explicit CSimpleTextBox(const char* name = nullptr);
    CSimpleTextBox(const CSimpleTextBox& other) = default;
    ~CSimpleTextBox() override = default;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void PrepareForRecord(CReg* context, DWORD record) override;
    char GetKindLetter() const override { return 's'; }
    // Its own page after the base pages (text_box_pages.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    CSimpleTextBoxData m_textData;
};
