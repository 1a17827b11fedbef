#include "boxes/picture_box.h"

#include "boxes/style_options.h"
#include "foundation/number_text.h"
#include "foundation/replace_all.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"
#include "foundation/text_operations.h"
#include "foundation/text_utilities.h"

IMPLEMENT_DYNAMIC(CPictureBox, CTextAreaBox)

const char* const PICTURE_BOX_NAME = "Picture";

namespace {

const int AREA_CENTRE = 0;
const int MAX_PICTURE_NUMBER = 4;

// The message when the record names no picture, else the picture code of the
// file; %s is the picture field's code.
const char* const PICTURE_TEMPLATE = "[e*** Picture Not Given For This ~Animal~ ***,{p%%},[u[m%s]]]";

} // namespace

CString CPictureBoxData::SaveToString() const
{
    CStringArray items;
    items.Add("c");
    items.Add(DetailsKindLetter(m_nKind));
    items.Add(FormatInt(m_nPictureNumber));
    items.Add(m_strLabel);
    return EncodeStringArray(items);
}

BOOL CPictureBoxData::LoadFromString(const char* text)
{
    m_nPictureNumber = 1;
    m_strLabel.Empty();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const INT_PTR count = items.GetSize();
    if (!(items[0] == "a" && count == 2) && !(items[0] == "b" && count == 3) && !(items[0] == "c" && count == 4))
        return FALSE;
    const int kind = DetailsKindFromLetter(items[1]);
    if (kind < 0)
        return FALSE;
    m_nKind = kind;
    if (count >= 3) {
        int number = 0;
        if (!ParseInt(items[2], &number) || number < 1 || number > MAX_PICTURE_NUMBER)
            return FALSE;
        m_nPictureNumber = number;
    }
    if (count == 4)
        m_strLabel = items[3];
    return TRUE;
}

CString PictureFieldCode(const char* prefix)
{
    return CString(MakeFieldCode(CString(prefix != nullptr ? prefix : "") + "PictureFileName"));
}

void CPictureBoxData::BuildTextArea(CTextArea& target, const char* prefix) const
{
    target.Reset();
    const CString fieldPrefix(prefix != nullptr ? prefix : "");
    CString text;
    if (!m_strLabel.IsEmpty()) {
        CString label(m_strLabel);
        if (!fieldPrefix.IsEmpty())
            ReplaceAll(label, m_strLabel, "<", "<" + fieldPrefix);
        text = "{fPicture Label}" + label + "\r\n";
    }
    CString code;
    code.Format(PICTURE_TEMPLATE, static_cast<const char*>(PictureFieldCode(fieldPrefix)));
    text += ExpandTermsText(code);
    target.SetAreaText(AREA_CENTRE, text);
}

CPictureBox::CPictureBox() { m_data.m_strName = PICTURE_BOX_NAME; }

// The kind is not carried over: a picture box always holds kind 0.
CPictureBox::CPictureBox(const CPictureBox& other) : CTextAreaBox(other), m_strFieldPrefix(other.m_strFieldPrefix)
{
    m_picture.m_nPictureNumber = other.m_picture.m_nPictureNumber;
    m_picture.m_strLabel = other.m_picture.m_strLabel;
}

CCloneableObject* CPictureBox::Clone() const { return new CPictureBox(*this); }

BOOL CPictureBox::IsEqual(const CCloneableObject* other) const
{
    const CPictureBox* box = dynamic_cast<const CPictureBox*>(other);
    return box != nullptr && m_data.IsEqual(box->m_data) &&
           m_picture.m_nPictureNumber == box->m_picture.m_nPictureNumber &&
           m_picture.m_strLabel == box->m_picture.m_strLabel && m_strFieldPrefix == box->m_strFieldPrefix;
}

void CPictureBox::Reset()
{
    CTextAreaBox::Reset();
    m_picture.m_nPictureNumber = 1;
    m_picture.m_strLabel.Empty();
    m_data.m_strName = PICTURE_BOX_NAME;
    m_strFieldPrefix.Empty();
}

CString CPictureBox::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(CBox::SaveToString());
    items.Add(m_picture.SaveToString());
    items.Add(m_strFieldPrefix);
    return EncodeStringArray(items);
}

BOOL CPictureBox::LoadFromString(const char* text)
{
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const INT_PTR count = items.GetSize();
    if (!(items[0] == "a" && count == 3) && !(items[0] == "b" && count == 4))
        return FALSE;
    m_strFieldPrefix.Empty();
    if (!CBox::LoadFromString(items[1]) || !m_picture.LoadFromString(items[2]))
        return FALSE;
    if (count == 4)
        m_strFieldPrefix = items[3];
    m_picture.m_nKind = 0;
    return TRUE;
}

CSize CPictureBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight,
                                  int heightLeftOnPage, int pageHeight)
{
    CTextArea area;
    m_picture.BuildTextArea(area, m_strFieldPrefix);
    return MeasureText(context, dc, width, maxHeight, heightLeftOnPage, pageHeight, area, 0, FALSE);
}

void CPictureBox::PrepareForRecord(CReg* context, DWORD record)
{
    CTextArea area;
    m_picture.BuildTextArea(area, m_strFieldPrefix);
    PrepareText(context, record, area);
}
