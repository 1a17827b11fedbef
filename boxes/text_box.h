// CTextBox (kind letter t): a box whose whole content is one text area that
// the user writes, edited on the "Text Areas" page.
//
// Text form: a string array of "a", the box data's text and the text box
// data's text, itself a string array of "a" and the text area's text.
#pragma once

#include "boxes/text_area_box.h"

class CTextBoxData : public CObject {
    DECLARE_DYNAMIC(CTextBoxData)
public:
    CTextBoxData() = default;
    CTextBoxData(const CTextBoxData& other) : CObject(), m_textArea(other.m_textArea) {}
    CTextBoxData& operator=(const CTextBoxData& other)
    {
        m_textArea = other.m_textArea;
        return *this;
    }
    ~CTextBoxData() override = default;

    CString SaveToString() const;
    // The text area is reset first.
    BOOL LoadFromString(const char* text);

    CTextArea m_textArea;
};

class CTextBox : public CTextAreaBox {
    DECLARE_DYNAMIC(CTextBox)
public:
    CTextBox() = default;
    CTextBox(const CTextBox& other) = default;
    ~CTextBox() override = default;

    CCloneableObject* Clone() const override;
    // The box data and the text areas equal.
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void PrepareForRecord(CReg* context, DWORD record) override;
    char GetKindLetter() const override { return 't'; }
    // Its own page after the base pages (text_box_pages.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    CTextBoxData m_textData;
};
