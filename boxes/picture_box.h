// CPictureBox (kind letter p): the photograph of the record a form is
// printed for. The picture's file is named by the record's field
// "PictureFileName"; the box puts a picture code for it into the centre
// area of its text area, under an optional label line, and the typesetter
// scales the picture into the box. A record without a picture file name
// shows a message instead. A field prefix shows a related record's picture.
//
// Text forms: the box is "b", the box data's text, the picture data's text
// and the prefix ("a" has no prefix). The picture data is "c", the details
// kind letter (always "i" once read), the picture number 1 to 4 and the
// label; "a" (kind only) and "b" (kind and number) are read too.
#pragma once

#include "boxes/text_area_box.h"

// The name of new picture boxes.
extern const char* const PICTURE_BOX_NAME;

// The field code of the (related) record's picture file name:
// "<" prefix "PictureFileName" ">".
CString PictureFieldCode(const char* prefix);

class CPictureBoxData {
public:
    CPictureBoxData() = default;
    CPictureBoxData(const CPictureBoxData& other) = default;
    CPictureBoxData& operator=(const CPictureBoxData& other) = default;
    virtual ~CPictureBoxData() = default;

    CString SaveToString() const;
    // The number set to 1 and the label emptied first.
    BOOL LoadFromString(const char* text);
    // The label line and the picture code of the prefixed picture field in
    // the centre area.
    void BuildTextArea(CTextArea& target, const char* prefix) const;

    int m_nKind = 0;
    int m_nPictureNumber = 1; // 1 to 4, kept for older forms
    CString m_strLabel;
};

class CPictureBox : public CTextAreaBox {
    DECLARE_DYNAMIC(CPictureBox)
public:
    CPictureBox();
    CPictureBox(const CPictureBox& other);
    ~CPictureBox() override = default;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void PrepareForRecord(CReg* context, DWORD record) override;
    char GetKindLetter() const override { return 'p'; }
    // The "Picture" page (picture_box_page.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    CPictureBoxData m_picture;
    CString m_strFieldPrefix;
};
