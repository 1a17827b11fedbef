// CDetailsBox (kind letter d): details of the record a form is printed for,
// spread over the nine areas of a text area: either generated afresh from
// style options and the box's kind (which fixes the text styles and where
// the name goes), or a custom text area the user wrote. A field prefix puts
// a related record's fields in place of the record's own (Sire: SireName).
//
// Text forms: the box is "b", the box data's text, the details data's text
// and the prefix ("a" has no prefix). The details data is "d", the kind
// letter, the style options, the custom flag (tri-state letter) and the
// custom text; the older forms "a" (the options as one number), "b" (one
// mask) and "c" (four mask items, 8 items in all) are read too.
#pragma once

#include "boxes/style_options.h"
#include "boxes/text_area_box.h"

// Details kinds (letters "i", "u", "a", "s", "c").
enum : int {
    DETAILS_KIND_NONE = 0,
    DETAILS_KIND_HEADING = 1,
    DETAILS_KIND_LARGE_HEADING = 2,
    DETAILS_KIND_RECORD = 3,
    DETAILS_KIND_COVER_SHEET = 4,
};

// The name of new details boxes.
extern const char* const DETAILS_BOX_NAME;

class CDetailsBoxData {
public:
    explicit CDetailsBoxData(int kind = DETAILS_KIND_NONE);
    CDetailsBoxData(const CDetailsBoxData& other) = default;
    CDetailsBoxData& operator=(const CDetailsBoxData& other) = default;
    virtual ~CDetailsBoxData() = default;

    // Custom text reset, generated mode, options cleared, kind 0.
    void SetDefaults();
    // The defaults with the kind kept.
    void SetDefaultsKeepKind();
    void Copy(const CDetailsBoxData& other) { *this = other; }
    BOOL IsEqual(const CDetailsBoxData& other) const;
    CString SaveToString() const;
    // The defaults (kind kept) first; on failure what was read so far stays.
    BOOL LoadFromString(const char* text);
    // What the box shows: generated or custom text, the prefix put into
    // every field code.
    void BuildTextArea(CTextArea& target, const char* prefix) const;

    int m_bCustomText = 0; // tri-state; non-zero is custom mode
    CTextArea m_customText;
    CStyleOptions m_styleOptions;
    int m_nKind = DETAILS_KIND_NONE;
};

// The generated text of a kind (empty areas for kind 0 and unknown kinds).
void BuildDefaultDetailsText(CTextArea& target, int kind, const CStyleOptions& options);
// The options the page's Reset gives a kind: its defaults with the default
// details preset.
void MakeKindDefaultDetailsOptions(int kind, CStyleOptions& options);

class CDetailsBox : public CTextAreaBox {
    DECLARE_DYNAMIC(CDetailsBox)
public:
    explicit CDetailsBox(int kind = DETAILS_KIND_NONE);
    CDetailsBox(const CDetailsBox& other) = default;
    ~CDetailsBox() override = default;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void PrepareForRecord(CReg* context, DWORD record) override;
    char GetKindLetter() const override { return 'd'; }
    // The "Details" page (details_box_page.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    CDetailsBoxData m_details;
    CString m_strFieldPrefix;
};
