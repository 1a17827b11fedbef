// CTitleHighLight: how printed pedigrees show an animal's titles
// (championships and the like), chosen once per database: bold, italic,
// underlined, small or all capitals, one point bigger and a colour. Form
// texts switch it on with the brace codes of ToMarkup, for example
// "[,%!e,<$TitleHighlightStyle>,<Title>]" only for a record with a title,
// and close it with "{k-}".
//
// Text form: the attributes' text form ("Normal", "Bold SmallCaps").
#pragma once

#include "document/config_object.h"
#include "render/text_style_attrs.h"

// The object value of the title highlight.
#define TITLE_HIGHLIGHT_OBJECT_VALUE 55

class CTitleHighLight : public CConfigObject {
    DECLARE_DYNAMIC(CTitleHighLight)
public:
    CTitleHighLight() = default;
    CTitleHighLight(const CTitleHighLight& other) : CConfigObject(other), m_attrs(other.m_attrs) {}
    CTitleHighLight& operator=(const CTitleHighLight& other);

    CCloneableObject* Clone() const override;
    // Object value, flags and colour equal.
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    // Always succeeds.
    BOOL LoadFromString(const char* text) override;
    // "Bold, Small Caps"
    CString GetDescription() const override;
    // The highlight dialog on a copy; attributes and object value are taken
    // back on OK.
    BOOL Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra) override;

    // The brace codes that switch the highlight on.
    CString ToMarkup() const { return m_attrs.ToMarkup(); }

    CTextStyleAttrs m_attrs;
};
