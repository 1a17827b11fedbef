// The frame's picture lookups: the files of the folders "BorderStyles" and
// "CornerStyles" beside the program, whose base names are style names with
// an optional anchor suffix.
#include "boxes/frame.h"

#include "foundation/colour_codes.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "foundation/string_lists.h"
#include "foundation/string_splitting.h"
#include "ui/file_chooser.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

// The picture files of a folder. Frames look their pictures up every time
// they are drawn, so a folder's listing is kept until the folder changes.
const CStringArray& FramePictureFiles(const CString& folder)
{
    struct LISTING {
        std::filesystem::file_time_type changed;
        CStringArray names;
    };
    // A std::map keeps its elements in place, so the array returned for one folder stays valid
    // when another folder is added. Relisting the same folder refills that array, so callers
    // should not hold the reference across calls.
    static std::map<std::string, LISTING> s_listings;
    const std::string key = CStringToUtf8(folder);
    std::error_code error;
    const std::filesystem::file_time_type changed = std::filesystem::last_write_time(key, error);
    auto found = s_listings.find(key);
    // A time that cannot be read forces a new listing on each call, even if the folder already has
    // an entry.
    if (found == s_listings.end() || error || found->second.changed != changed) {
        LISTING& listing = s_listings[key];
        listing.changed = error ? std::filesystem::file_time_type() : changed;
        ListPictureFiles(folder, listing.names);
        return listing.names;
    }
    return found->second.names;
}

CString FrameFolder(const char* name) { return CombinePath(GetInstallFolder(), name); }

// The first file whose base name is `wanted`, ignoring case.
BOOL FindPictureFile(const CStringArray& files, const CString& wanted, CString& file)
{
    for (INT_PTR i = 0; i < files.GetSize(); i++) {
        CString base, extension;
        // The first match wins, so the listing's order decides between two files that differ only
        // in extension.
        if (SplitExtension(files[i], &base, &extension) && base.CompareNoCase(wanted) == 0) {
            file = files[i];
            return TRUE;
        }
    }
    return FALSE;
}

CString FindFramePicture(const char* folderName, const char* style, int anchor)
{
    const CString folder = FrameFolder(folderName);
    const CStringArray& files = FramePictureFiles(folder);
    const CString name(style != nullptr ? style : "");
    CString file;
    // Without this test an empty style could match a file named by an anchor suffix alone.
    if (name.IsEmpty())
        return CString();
    // A picture made for the anchor beats the general one. With Std-LineStop1Left.qgf and
    // Std-LineStop1Left_sw.qgf present, the suffix _sw gets the second file and a suffix without
    // its own file gets the first.
    if (FindPictureFile(files, name + AnchorSuffix(anchor), file) || FindPictureFile(files, name, file))
        return CombinePath(folder, file);
    return CString();
}

void ListFrameStyles(const char* folderName, std::initializer_list<int> anchors, CStringArray& names)
{
    names.RemoveAll();
    const CStringArray& files = FramePictureFiles(FrameFolder(folderName));
    for (INT_PTR i = 0; i < files.GetSize(); i++) {
        CString base, extension;
        if (!SplitExtension(files[i], &base, &extension))
            continue;
        // The loop goes on after a match, so later suffixes are tested against the shortened name.
        for (int anchor : anchors) {
            const CString suffix = AnchorSuffix(anchor);
            if (base.GetLength() >= suffix.GetLength() && base.Right(suffix.GetLength()).CompareNoCase(suffix) == 0)
                base = base.Left(base.GetLength() - suffix.GetLength());
        }
        // Names that FindFrameShape knows are skipped here because the built-in shape names are
        // appended after the loop.
        if (!base.IsEmpty() && !FindFrameShape(base))
            names.Add(base);
    }
    names.Append(GetFrameShapeNames());
    // Sorting must come first, as only neighbouring duplicates are removed: the four Std-Ribbon
    // files each add Std-Ribbon, and one stays.
    SortStringArray(names, TRUE);
    RemoveAdjacentDuplicateStrings(names, TRUE);
}

} // namespace

CString CFrame::GetBorderPicturePath(const char* style, int anchor)
{
    return FindFramePicture(FRAME_BORDER_FOLDER, style, anchor);
}

CString CFrame::GetCornerPicturePath(const char* style, int anchor)
{
    return FindFramePicture(FRAME_CORNER_FOLDER, style, anchor);
}

void CFrame::ListBorderStyles(CStringArray& names) { ListFrameStyles(FRAME_BORDER_FOLDER, {1, 2, 3, 4}, names); }

void CFrame::ListCornerStyles(CStringArray& names) { ListFrameStyles(FRAME_CORNER_FOLDER, {6, 5, 8, 7}, names); }
