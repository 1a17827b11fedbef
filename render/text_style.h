// CTextStyle: a named text style of the database: a typeface, a size in
// points, attributes and a colour. Styles are kept by name in the
// document's collection as their text form, written into form definitions
// and mark-up, and turned into fonts by the typesetter.
//
// Text form: "face,size[,attributes]", for example "Times New Roman,14,Bold
// SmallCaps" (attributes as CTextStyleAttrs writes them). Mark-up may name a
// style instead (a text without a comma), which LoadFromStringWithNames
// looks up.
//
// The standard styles (124, "Default", "Print Header", the pedigree chart
// styles for 3 to 8 generations and the others) are added to a collection
// under their names where a name is missing; a style the user changed is
// never overwritten.
#pragma once

#include "document/config_object.h"
#include "platform/gui/gdi_types.h"
#include "render/text_style_attrs.h"

class CDC;
class CFont;

// The object value of text styles in their collection.
#define TEXT_STYLE_OBJECT_VALUE 52

class CTextStyle : public CConfigObject {
    DECLARE_DYNCREATE(CTextStyle)
public:
    CTextStyle();
    CTextStyle(const CTextStyle& other);
    CTextStyle& operator=(const CTextStyle& other);

    CCloneableObject* Clone() const override;
    // Object value, flags, colour, size and face (case counts) equal.
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    // FALSE for a text without a face, without a comma after it, or with a
    // size that is not an integer; the style is then partly set.
    BOOL LoadFromString(const char* text) override;
    // "Arial, 8 pt, Italic"
    CString GetDescription() const override;
    // The style dialog on a copy; face, size, attributes and object value
    // are taken back on OK.
    BOOL Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra) override;

    // A text with a comma is a text form; a text without one is a style name
    // looked up in `names` (name -> text form). When neither reads, the
    // style becomes "Times New Roman,10" and FALSE is answered.
    BOOL LoadFromStringWithNames(const char* spec, const CNamedStringMap& names);

    // Fills the LOGFONT (face of at most 31 characters, weight 700 for bold,
    // italic and underline, height -(size x scale x vertical pixels per inch
    // / 72) and never under 4 pixels), creates the font (the system font
    // when that fails) and reads its metrics on the device context. Any of
    // the three outputs may be null. Small and all capitals, bigger and fixed
    // width take no part in the font.
    void CreateFont(CDC* dc, LOGFONT* logFont, CFont* font, TEXTMETRIC* metrics, double scale = 1.0) const;

    CString m_strFaceName;
    int m_nSize; // points
    CTextStyleAttrs m_attrs;
};

// The standard styles: "name,text form" entries separated by ";".
const CString& GetStandardTextStylesText();
void GetStandardTextStyleNames(CStringArray& names);
// Stores each standard style whose name is not in `texts` yet (with the
// object value in `values` when given).
void AddStandardTextStyles(CNamedStringMap& texts, CNamedIntMap* values);
