/*
 * Turns file system paths into the program's text and words the refusal of those that lose
 * characters on the way. AfxPathFromNative yields a path's text together with what could not be
 * kept; AfxUnkeptNameMessage gathers those leftovers over all its paths and has NameOf word the
 * first few. The overload for one path wraps it in a vector, so both give the same wording.
 */
#include "platform/core/native_path_text.h"

#include "platform/core/shown_characters.h"

namespace {

// So many paths and characters are named: a folder in another script may hold dozens.
constexpr size_t kPathsShown = 10;
constexpr size_t kCharactersNamed = 8;

// The character itself where it can be shown, then its code in brackets; a character
// with nothing to show, by its code alone.
CString NameOf(char32_t character)
{
    // Bytes that are not UTF-8 come as kUnkeptByte plus their value: kUnkeptByte + 0xE9 reads "the
    // byte 0xE9". They are sorted out first, since the sum is no code to print as U+.
    CString name;
    if (character >= kUnkeptByte && character <= kUnkeptByte + 0xFF) {
        name.Format("the byte 0x%02X, which is no UTF-8 text", static_cast<unsigned>(character - kUnkeptByte));
        return name;
    }
    const CString shown = AfxShownCharacterText(character);
    // A space that does not break keeps the character beside its code.
    name.Format(shown.IsEmpty() ? "%sU+%04X" : "%s\xA0(U+%04X)", shown.GetString(), static_cast<unsigned>(character));
    return name;
}

} // namespace

CNativePathText AfxPathFromNative(const char* native)
{
    CNativePathText path;
    path.text = CStringFromUtf8(native, path.unkept);
    return path;
}

CNativePathText AfxPathFromNative(const std::string& native) { return AfxPathFromNative(native.c_str()); }

CString AfxUnkeptNameMessage(const std::vector<CNativePathText>& paths, LPCTSTR lead)
{
    // The count also picks the closing words, whatever `lead` says; an empty list reads as one
    // file.
    const bool several = paths.size() > 1;
    CString message = lead != nullptr ? lead
                      : several       ? "These files or folders cannot be used:"
                                      : "This file or folder cannot be used:";
    message += "\n";
    // Characters of all the paths, in the order first met. Paths past the tenth add theirs too,
    // though only counted below: with 12 paths, ten are listed and "(and 2 more)" follows.
    std::u32string unkept;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i < kPathsShown)
            message += "\n" + paths[i].text;
        for (const char32_t character : paths[i].unkept)
            if (unkept.find(character) == std::u32string::npos)
                unkept += character;
    }
    if (paths.size() > kPathsShown)
        message.AppendFormat("\n(and %d more)", static_cast<int>(paths.size() - kPathsShown));
    CString names;
    for (size_t i = 0; i < unkept.size() && i < kCharactersNamed; ++i)
        names += (i > 0 ? ", " : "") + NameOf(unkept[i]);
    if (unkept.size() > kCharactersNamed)
        names.AppendFormat(" and %d more", static_cast<int>(unkept.size() - kCharactersNamed));
    message.AppendFormat("\n\n%s characters that the program cannot keep in a name: %s (each shown as \"?\" "
                         "above); it keeps only the letters and signs of Western European languages "
                         "(Windows-1252).\n\nRename the %s, or choose another.",
                         several ? "Their paths hold" : "Its path holds", names.GetString(),
                         several ? "files or folders" : "file or folder");
    return message;
}

CString AfxUnkeptNameMessage(const CNativePathText& path, LPCTSTR lead)
{
    return AfxUnkeptNameMessage(std::vector<CNativePathText>{path}, lead);
}
