// CLogoBox (kind letter l): a logo on a form: the default logo of the
// preferences (a picture, a text or both), a picture file chosen for this
// box (a photograph, a drawing or one of the program's decorative texts), or
// a custom text in the box's own nine areas.
//
// Text forms: the box is "a", the box data's text and the logo data's text;
// the logo data is "a", an empty item, the mode letter ("d" default logo,
// "o" picture file, "t" custom text; "a" is read as "d"), the picture path
// and the custom text.
#pragma once

#include "boxes/text_area_box.h"

enum : int {
    LOGO_MODE_DEFAULT = 0,
    LOGO_MODE_PICTURE = 1,
    LOGO_MODE_CUSTOM = 2,
};

// The name of new logo boxes.
extern const char* const LOGO_BOX_NAME;

class CLogoBoxData {
public:
    CLogoBoxData() { SetDefaults(); }
    CLogoBoxData(const CLogoBoxData& other) = default;
    CLogoBoxData& operator=(const CLogoBoxData& other) = default;
    virtual ~CLogoBoxData() = default;

    // Default logo, no path, the custom text a sample in the centre.
    void SetDefaults();
    void Copy(const CLogoBoxData& other) { *this = other; }
    BOOL IsEqual(const CLogoBoxData& other) const;
    CString SaveToString() const;
    // The defaults first.
    BOOL LoadFromString(const char* text);
    // What the box shows; the default logo as the preferences say now.
    void BuildTextArea(CTextArea& target) const;
    // A path stored relative to the program's folder made whole.
    void ExpandFilePaths();
    // The path cut to begin at the first marker found in it (a folder of the
    // program's, "DecorativeText/" say), naming the program's own picture
    // format, so that the form carries over to another installation.
    void CollapseFilePaths(const CStringArray& markers);

    int m_nMode = LOGO_MODE_DEFAULT;
    CTextArea m_customText;
    CString m_strPicturePath;
};

class CLogoBox : public CTextAreaBox {
    DECLARE_DYNAMIC(CLogoBox)
public:
    CLogoBox();
    CLogoBox(const CLogoBox& other) = default;
    ~CLogoBox() override = default;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void PrepareForRecord(CReg* context, DWORD record) override;
    char GetKindLetter() const override { return 'l'; }
    void CollapseFilePaths(const CStringArray& markers) override;
    void ExpandFilePaths() override;
    // The "Logo" page (logo_box_page.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    CLogoBoxData m_logo;
};
