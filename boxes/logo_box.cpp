/*
 * Turns a logo setting into ordinary text-area content, so that the text box base class does the
 * measuring and preparing. CLogoBoxData holds the mode, the picture path and the custom text, and
 * BuildTextArea translates them into areas, with a picture expressed as a code inside the text.
 * CLogoBox builds that area afresh for each measurement and each record instead of keeping it.
 * Both classes save themselves as encoded string arrays, and the path can be shortened for moving
 * a form and made whole again.
 */
#include "boxes/logo_box.h"

#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_operations.h"
#include "render/picture_settings.h"

IMPLEMENT_DYNAMIC(CLogoBox, CTextAreaBox)

const char* const LOGO_BOX_NAME = "Logo";

namespace {

const int AREA_CENTRE = 0;
const int AREA_NORTH_EAST = 5;
const int AREA_SOUTH_WEST = 8;

const char* const LOGO_STYLE = "Logo";
const char* const LOGO_NOT_SET = "*** Logo not set - select Preferences from the Configure menu to set it ***";

CString PictureCode(const char* path)
{
    CString code;
    code.Format("{p%s}", path);
    return code;
}

// A mode outside the known ones is written as "d", so the letter saved is one that LoadFromString
// accepts.
char ModeLetter(int mode)
{
    switch (mode) {
        case LOGO_MODE_PICTURE: return 'o';
        case LOGO_MODE_CUSTOM: return 't';
        default: return 'd';
    }
}

// Stored paths may come from Windows: their "\" count as "/" when looking
// for a marker.
CString WithSlashes(const CString& path)
{
    CString slashed(path);
    slashed.Replace('\\', '/');
    return slashed;
}

} // namespace

void CLogoBoxData::SetDefaults()
{
    m_customText.Reset();
    m_customText.SetCell(AREA_CENTRE, LOGO_STYLE, "Sample custom logo");
    m_strPicturePath.Empty();
    m_nMode = LOGO_MODE_DEFAULT;
}

BOOL CLogoBoxData::IsEqual(const CLogoBoxData& other) const
{
    return m_customText.IsEqual(other.m_customText) && m_strPicturePath == other.m_strPicturePath &&
           m_nMode == other.m_nMode;
}

CString CLogoBoxData::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add("");
    items.Add(CString(ModeLetter(m_nMode)));
    items.Add(m_strPicturePath);
    items.Add(m_customText.SaveToString());
    return EncodeStringArray(items);
}

// On a wrong count, first item or mode letter the object is left with its defaults. If only the
// custom text fails to load, the mode and path have already been taken over.
BOOL CLogoBoxData::LoadFromString(const char* text)
{
    SetDefaults();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 5 || items[0] != "a")
        return FALSE;
    const CString& mode = items[2];
    if (mode == "d" || mode == "a")
        m_nMode = LOGO_MODE_DEFAULT;
    else if (mode == "o")
        m_nMode = LOGO_MODE_PICTURE;
    else if (mode == "t")
        m_nMode = LOGO_MODE_CUSTOM;
    else
        return FALSE;
    m_strPicturePath = items[3];
    return m_customText.LoadFromString(items[4]);
}

void CLogoBoxData::BuildTextArea(CTextArea& target) const
{
    target.Reset();
    switch (m_nMode) {
        case LOGO_MODE_CUSTOM: target = m_customText; break;
        case LOGO_MODE_PICTURE: target.SetAreaText(AREA_CENTRE, PictureCode(m_strPicturePath)); break;
        case LOGO_MODE_DEFAULT:
            // The preference flags are read on each call, so a changed preference shows the next
            // time the area is built. With both parts set, picture and text go to separate areas;
            // with one, a single field stands in the centre; with neither, a notice appears there.
            if (g_bDefaultLogoIsText && g_bDefaultLogoIsPath) {
                target.SetCell(AREA_NORTH_EAST, LOGO_STYLE, PictureCode(MakeFieldCode("$LogoPath")));
                target.SetCell(AREA_SOUTH_WEST, LOGO_STYLE, MakeFieldCode("$LogoText"));
            } else if (g_bDefaultLogoIsText || g_bDefaultLogoIsPath)
                target.SetCell(AREA_CENTRE, LOGO_STYLE, MakeFieldCode("$Logo"));
            else
                target.SetCell(AREA_CENTRE, LOGO_STYLE, LOGO_NOT_SET);
            break;
        default: break;
    }
}

void CLogoBoxData::ExpandFilePaths()
{
    // An empty path must stay empty: joined to the install folder, it would look like a chosen
    // picture.
    if (!m_strPicturePath.IsEmpty() && IsRelativePath(m_strPicturePath))
        m_strPicturePath = CombinePath(GetInstallFolder(), m_strPicturePath);
}

void CLogoBoxData::CollapseFilePaths(const CStringArray& markers)
{
    const CString path = WithSlashes(m_strPicturePath);
    for (INT_PTR i = 0; i < markers.GetSize(); i++) {
        const CString marker = WithSlashes(markers[i]);
        // Markers are tried in list order, so the first one found wins, not the leftmost in the
        // path. An empty marker is skipped, as it names no folder.
        const int found = marker.IsEmpty() ? -1 : path.Find(marker);
        if (found >= 0) {
            // Replacing "\" by "/" keeps the length, so a position in the slashed copy also fits
            // the stored path. With marker "DecorativeText/", "C:\Prog\DecorativeText\a.png" is
            // found at 8 and cut to "DecorativeText\a.png" before its file name is converted.
            m_strPicturePath = ToOwnPictureFileName(m_strPicturePath.Mid(found));
            return;
        }
    }
}

CLogoBox::CLogoBox() { m_data.m_strName = LOGO_BOX_NAME; }

CCloneableObject* CLogoBox::Clone() const { return new CLogoBox(*this); }

BOOL CLogoBox::IsEqual(const CCloneableObject* other) const
{
    // The cast gives null for a null pointer or another kind of box, and both compare as unequal.
    const CLogoBox* box = dynamic_cast<const CLogoBox*>(other);
    return box != nullptr && m_data.IsEqual(box->m_data) && m_logo.IsEqual(box->m_logo);
}

void CLogoBox::Reset()
{
    CTextAreaBox::Reset();
    m_logo.SetDefaults();
    // Set after the base class's Reset, so that whatever name that leaves is replaced.
    m_data.m_strName = LOGO_BOX_NAME;
}

CString CLogoBox::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    // CBox's version is called, not that of the direct base CTextAreaBox. LoadFromString does the
    // same, and the two must stay paired.
    items.Add(CBox::SaveToString());
    items.Add(m_logo.SaveToString());
    return EncodeStringArray(items);
}

BOOL CLogoBox::LoadFromString(const char* text)
{
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 3 || items[0] != "a")
        return FALSE;
    // If the box part fails to load, the logo data is not touched.
    return CBox::LoadFromString(items[1]) && m_logo.LoadFromString(items[2]);
}

// Each row of areas is offered the whole height, so that the corners of a
// default logo with picture and text sit in the box's corners.
CSize CLogoBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight,
                               int heightLeftOnPage, int pageHeight)
{
    CTextArea area;
    m_logo.BuildTextArea(area);
    return MeasureText(context, dc, width, maxHeight, heightLeftOnPage, pageHeight, area, 0, TRUE);
}

void CLogoBox::PrepareForRecord(CReg* context, DWORD record)
{
    CTextArea area;
    // Built the same way as in MeasureContent, so the content prepared matches the content
    // measured as long as the preferences do not change in between.
    m_logo.BuildTextArea(area);
    PrepareText(context, record, area);
}

void CLogoBox::CollapseFilePaths(const CStringArray& markers) { m_logo.CollapseFilePaths(markers); }

void CLogoBox::ExpandFilePaths() { m_logo.ExpandFilePaths(); }
