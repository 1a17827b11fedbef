/*
 * Saves, loads, compares and lays out a box made of one text area. The text form is nested: the
 * box encodes its base part and its text data as items, and the text data wraps the area's own
 * string in a tagged array. Preparing and measuring both hand the same m_textArea to the base
 * class.
 */
#include "boxes/text_box.h"

#include "foundation/string_array_codec.h"

IMPLEMENT_DYNAMIC(CTextBoxData, CObject)
IMPLEMENT_DYNAMIC(CTextBox, CTextAreaBox)

CString CTextBoxData::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(m_textArea.SaveToString());
    return EncodeStringArray(items);
}

BOOL CTextBoxData::LoadFromString(const char* text)
{
    // The area's own loader does not reset, so this keeps old content from surviving a refused
    // text.
    m_textArea.Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 2 || items[0] != "a")
        return FALSE;
    return m_textArea.LoadFromString(items[1]);
}

CCloneableObject* CTextBox::Clone() const { return new CTextBox(*this); }

BOOL CTextBox::IsEqual(const CCloneableObject* other) const
{
    const CTextBox* box = dynamic_cast<const CTextBox*>(other);
    // A null pointer or another kind of box fails the cast and compares unequal. The prepared
    // slots take no part.
    return box != nullptr && m_data.IsEqual(box->m_data) && m_textData.m_textArea.IsEqual(box->m_textData.m_textArea);
}

void CTextBox::Reset()
{
    CTextAreaBox::Reset();
    m_textData.m_textArea.Reset();
}

CString CTextBox::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(CBox::SaveToString());
    items.Add(m_textData.SaveToString());
    return EncodeStringArray(items);
}

BOOL CTextBox::LoadFromString(const char* text)
{
    m_textData.m_textArea.Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 3 || items[0] != "a")
        return FALSE;
    // The base part loads first; if it fails, the text data is not read and the area keeps its
    // defaults.
    return CBox::LoadFromString(items[1]) && m_textData.LoadFromString(items[2]);
}

CSize CTextBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight,
                               int heightLeftOnPage, int pageHeight)
{
    return MeasureText(context, dc, width, maxHeight, heightLeftOnPage, pageHeight, m_textData.m_textArea, 0, FALSE);
}

void CTextBox::PrepareForRecord(CReg* context, DWORD record) { PrepareText(context, record, m_textData.m_textArea); }
