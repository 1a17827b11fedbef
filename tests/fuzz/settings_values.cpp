// The settings file is the user's to edit: once it parses, the values the
// program reads from it (window placements, recent items, the profile's maps,
// lists and long texts, toolbar arrangements and the user's terms) may hold
// anything. Reading them must do no harm, and what was read must write back
// and read again as itself. Each input is a whole settings file, written to a
// scratch file in TMPDIR that is removed at exit.
#include "foundation/generation_words.h"
#include "foundation/profile_storage.h"
#include "foundation/program_globals.h"
#include "foundation/registry_key.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/core/registry.h"
#include "platform/gui/control_bar.h"
#include "tests/fuzz/fuzz_hosts.h"
#include "ui/recently_used_items.h"
#include "ui/window_placement.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Where every value below is read: HKEY_CURRENT_USER\Software\Fuzz\Stirpex.
const char* const kRegistryKey = "Fuzz";
const char* const kProfile = "Stirpex";

// Empty until LLVMFuzzerInitialize assigns it through the reference. A function-local static, so
// it is constructed at that first call and not at some unspecified moment among the program's
// other globals.
std::string& ScratchPath()
{
    static std::string path;
    return path;
}

// The scratch file and the lock file the settings file keeps beside it.
void RemoveScratch()
{
    // The results are ignored, as either file may not exist, for instance at the call made before
    // the first input.
    std::remove(ScratchPath().c_str());
    std::remove((ScratchPath() + ".lock").c_str());
}

// A broken rule ends the process through abort, which libFuzzer reports as a crash and saves the
// input for. Unlike assert, this does not depend on NDEBUG.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// ---- window placements

bool SamePlacement(const CWindowPlacement& a, const CWindowPlacement& b, int kind)
{
    // A placement of this kind is compared by its top left corner alone; size and the minimised
    // and maximised states are left out, so a difference there is no failure.
    if (kind == PLACEMENT_POSITION)
        return a.m_rect.left == b.m_rect.left && a.m_rect.top == b.m_rect.top;
    return a.m_rect.left == b.m_rect.left && a.m_rect.top == b.m_rect.top && a.m_rect.right == b.m_rect.right &&
           a.m_rect.bottom == b.m_rect.bottom && a.m_bMinimised == b.m_bMinimised && a.m_bMaximised == b.m_bMaximised;
}

// Reads the placement from "Window", writes it to "WindowCopy" and reads that back. The copy goes
// under another key so that the values given by the input stay as they were for the second kind.
void CheckPlacements()
{
    for (int kind : {PLACEMENT_FULL, PLACEMENT_POSITION}) {
        CRegistryKey key, copyKey;
        // An input without a "Window" key has nothing to test here. Both kinds read the same key,
        // so one set of stored values is tried in both ways.
        if (!key.Open("Window", TRUE, KEY_READ) || !copyKey.Open("WindowCopy"))
            continue;
        CWindowPlacement read, again;
        // FALSE reads and TRUE writes. Since the key did open, the read must succeed whatever
        // values it holds.
        Require(read.Exchange(FALSE, &key, kind) != FALSE);
        read.Exchange(TRUE, &copyKey, kind);
        again.Exchange(FALSE, &copyKey, kind);
        Require(SamePlacement(read, again, kind));
    }
}

// ---- recent items

bool SameItems(const CRecentlyUsedItems& a, const CRecentlyUsedItems& b)
{
    if (a.m_nMode != b.m_nMode || a.m_nMax != b.m_nMax || a.GetCount() != b.GetCount())
        return false;
    // The order counts too: the same items in another order are a different list.
    for (int i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i) != b.GetAt(i))
            return false;
    return true;
}

void CheckRecentItems()
{
    CRegistryKey key, copyKey;
    if (key.Open("Recent", TRUE, KEY_READ) && copyKey.Open("RecentCopy")) {
        CRecentlyUsedItems read, again;
        read.ExchangeWithRegistry(FALSE, &key, nullptr);
        // The limit comes from the file as well, so it must have been brought into 1 to 9, and the
        // list cut to it, before anything relies on it.
        Require(read.m_nMax >= 1 && read.m_nMax <= 9 && read.GetCount() <= static_cast<int>(read.m_nMax));
        read.ExchangeWithRegistry(TRUE, &copyKey, nullptr);
        again.ExchangeWithRegistry(FALSE, &copyKey, nullptr);
        Require(SameItems(read, again));
        // Done after the comparison above, since it changes the list. When the list is already
        // full, say 4 items with a limit of 4, the new one must push another out and not make a
        // fifth.
        read.Add("/home/breeder/kennel.db");
        Require(read.GetCount() <= static_cast<int>(read.m_nMax));
    }
    // The compact text form, as kept in a single value.
    CRecentlyUsedItems fromText, again;
    if (fromText.LoadFromText(GetProfileLongString("Recent", "Text"))) {
        Require(fromText.GetCount() <= static_cast<int>(fromText.m_nMax));
        Require(again.LoadFromText(fromText.SaveToText()) && SameItems(fromText, again));
    }
}

// ---- the profile's value forms

bool SameIntMaps(const CNamedIntMap& a, const CNamedIntMap& b)
{
    // With equal counts and unique names, finding each entry of one map in the other proves them
    // the same; no second pass the other way is needed, and the order of the entries does not
    // matter.
    if (a.GetCount() != b.GetCount())
        return false;
    POSITION pos = a.GetStartPosition();
    while (pos != nullptr) {
        CString name;
        int value = 0, other = 0;
        a.GetNextAssoc(pos, name, value);
        if (!b.Lookup(name, other) || other != value)
            return false;
    }
    return true;
}

bool SameStringMaps(const CNamedStringMap& a, const CNamedStringMap& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    POSITION pos = a.GetStartPosition();
    while (pos != nullptr) {
        CString name, value, other;
        a.GetNextAssoc(pos, name, value);
        if (!b.Lookup(name, other) || other != value)
            return false;
    }
    return true;
}

bool SameArrays(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Each form is read from "Forms", written to "FormsCopy" and read back from there. The first
// reading may turn damaged text into any value; it is that value which must survive the second
// trip.
void CheckProfileForms()
{
    CNamedIntMap intMap, intAgain;
    GetProfileIntMap("Forms", "IntMap", nullptr, intMap);
    WriteProfileIntMap("FormsCopy", "IntMap", intMap);
    GetProfileIntMap("FormsCopy", "IntMap", nullptr, intAgain);
    Require(SameIntMaps(intMap, intAgain));

    CNamedStringMap stringMap, stringAgain;
    GetProfileStringMap("Forms", "StringMap", nullptr, stringMap);
    WriteProfileStringMap("FormsCopy", "StringMap", stringMap);
    GetProfileStringMap("FormsCopy", "StringMap", nullptr, stringAgain);
    Require(SameStringMaps(stringMap, stringAgain));

    CStringArray array, arrayAgain;
    GetProfileStringArray("Forms", "Array", nullptr, array);
    WriteProfileStringArray("FormsCopy", "Array", array);
    GetProfileStringArray("FormsCopy", "Array", nullptr, arrayAgain);
    Require(SameArrays(array, arrayAgain));

    const CString text = GetProfileLongString("Forms", "Long", "");
    WriteProfileLongString("FormsCopy", "Long", text);
    // The default differs from an empty text, so an empty text that was not stored shows up as
    // "(missing)" and does not pass as equal.
    Require(GetProfileLongString("FormsCopy", "Long", "(missing)") == text);

    const int number = GetProfileIntText("Forms", "Number", -7);
    WriteProfileIntText("FormsCopy", "Number", number);
    // The default is chosen to differ from the number: 1 for 0, and 0 for anything else, such as
    // the -7 of a missing value. A write that was lost therefore fails the comparison.
    Require(GetProfileIntText("FormsCopy", "Number", number == 0 ? 1 : 0) == number);

    CUIntArray list, listAgain;
    // Text that is no list may be refused; a list that was accepted must format to text that
    // parses to the same numbers in the same order.
    if (ParseUIntList(GetProfileLongString("Forms", "List", ""), list)) {
        Require(ParseUIntList(FormatUIntList(list), listAgain) && list.GetSize() == listAgain.GetSize());
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            Require(list[i] == listAgain[i]);
    }
}

// ---- toolbar arrangements

const int kFirstCommand = 100;
const int kButtons = 3;

struct ToolbarHost {
    CWnd host;
    CToolBarCtrl bar; // destroyed before its host
};

// The host window is created first, because the bar is made as its child and needs it as parent.
CToolBarCtrl& Toolbar()
{
    return HostsKeptUntilExit<ToolbarHost>([](ToolbarHost& toolbar) {
               toolbar.host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr);
               toolbar.bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 26), &toolbar.host, 1);
           })
        .bar;
}

// Puts back the known arrangement: button 100, a separator, button 102. The toolbar outlives each
// input, so without this one input's arrangement would be the next one's starting point. Deleting
// at index 0 works until none is left, as the others move down.
void ResetToolbar()
{
    CToolBarCtrl& bar = Toolbar();
    while (bar.GetButtonCount() > 0)
        bar.DeleteButton(0);
    TBBUTTON buttons[kButtons] = {};
    for (int i = 0; i < kButtons; ++i) {
        buttons[i].idCommand = kFirstCommand + i;
        buttons[i].iBitmap = i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = i == 1 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    }
    bar.AddButtons(kButtons, buttons);
}

std::vector<std::pair<int, BYTE>> Arrangement()
{
    std::vector<std::pair<int, BYTE>> buttons;
    CToolBarCtrl& bar = Toolbar();
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        TBBUTTON button{};
        bar.GetButton(i, &button);
        // A separator is noted with command 0, so that whatever identifier it carries after a
        // restore does not count as a difference.
        buttons.emplace_back((button.fsStyle & TBSTYLE_SEP) != 0 ? 0 : button.idCommand, button.fsStyle);
    }
    return buttons;
}

void CheckToolbar()
{
    const CString path = GetProfileRegistryPath("Toolbar");
    ResetToolbar();
    Toolbar().RestoreState(HKEY_CURRENT_USER, path, "State");
    const auto restored = Arrangement();
    // Only the toolbar's own buttons (and separators) can come back.
    for (const auto& [command, style] : restored)
        Require((style & TBSTYLE_SEP) != 0 || (command >= kFirstCommand && command < kFirstCommand + kButtons));
    Toolbar().SaveState(HKEY_CURRENT_USER, path, "StateCopy");
    // Without this the toolbar would still show the restored arrangement, and a second restore
    // that did nothing would pass.
    ResetToolbar();
    Toolbar().RestoreState(HKEY_CURRENT_USER, path, "StateCopy");
    Require(Arrangement() == restored);
}

// ---- the user's terms

CStringArray& DefaultTermValues()
{
    static CStringArray values;
    return values;
}

void CheckTerms()
{
    // Undoes the terms of the previous input; otherwise a term this file does not mention would
    // keep the earlier value, and a failure could not be repeated from its input alone.
    CopyStringArray(g_aTermValues, DefaultTermValues());
    LoadUserTerminology();
    ReapplyDefinedTerms();
    for (INT_PTR i = 0; i < g_aTermTokens.GetSize(); ++i)
        ExpandTermsText("~" + g_aTermTokens[i] + "~ and ~" + g_aTermTokens[i] + ",2~");
    // Generation words written by the user that do not make 24 fall back to the built-in ones.
    g_aGenerationWords.RemoveAll();
    // Nine generations, each with all 64 combinations of six flag bits. The words themselves are
    // not compared: the calls must return, and each list must hold 24.
    for (int generation = 0; generation <= 8; ++generation) {
        CStringArray words;
        GetGenerationWordList(generation, &words);
        Require(words.GetSize() == 24);
        for (UINT flags = 0; flags < 0x40; ++flags)
            GetRelativeWord(generation, flags);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QApplication keeps references to argc and argv, so both must last as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Must come before the QApplication is made, which is when Qt picks its platform; "offscreen"
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const char* folder = std::getenv("TMPDIR");
    // The process number keeps fuzzing processes that run side by side from overwriting each
    // other's file. An unset or empty TMPDIR means /tmp.
    ScratchPath() = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/stirpex-fuzz-settings-" +
                    std::to_string(getpid()) + ".txt";
    // Registered after the path's static was constructed, so at exit RemoveScratch runs before
    // that string is destroyed.
    std::atexit(RemoveScratch);
    RemoveScratch();
    AfxRegistryUseFile(ScratchPath().c_str());
    SetRegistryKeyAndProfile(kRegistryKey, kProfile);
    InitTerminology();
    // Taken before any input has been loaded, so these are the values CheckTerms goes back to.
    CopyStringArray(DefaultTermValues(), g_aTermValues);
    Toolbar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A file that does not parse is set aside at start (the settings-file
    // target covers that); here the values of one that does.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The parsed tree serves just to decide whether the input is a settings file; the checks read
    // their values through the registry, from the file written below.
    RegistryKeyNode root;
    std::string error;
    if (!ParseRegistryText(text, root, error))
        return 0;
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // Named again for each input, although the path is the same, because the content behind it has
    // just been replaced.
    AfxRegistryUseFile(ScratchPath().c_str());

    CheckPlacements();
    CheckRecentItems();
    CheckProfileForms();
    CheckToolbar();
    CheckTerms();
    return 0;
}
