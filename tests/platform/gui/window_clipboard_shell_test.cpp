// Clipboard text through the desktop clipboard, the shell's opening of files and
// links and its special folders, and what is dropped on the program's windows.
#include "window_test_support.h"

#include "platform/core/shown_characters.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shell.h"
#include "platform/gui/window_table_qt.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ClipboardShellTest = WindowTest;

TEST_F(ClipboardShellTest, TextRoundTripsInWindows1252)
{
    // In Windows-1252 E9 is an e with acute accent and 80 is the euro sign. The euro has another
    // code in Unicode, so a plain byte-for-character copy to the desktop's text and back would not
    // do.
    const char text[] = "Caf\xE9 \x80 5";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_FALSE(::OpenClipboard(nullptr)); // already open
    ::EmptyClipboard();
    // sizeof counts the closing NUL, which readers of CF_TEXT rely on to find the end of the text.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(::GlobalLock(h), text, sizeof text);
    ::GlobalUnlock(h);
    // Once this succeeds the clipboard owns the memory, so the test does not free h.
    EXPECT_EQ(::SetClipboardData(CF_TEXT, h), h);
    ASSERT_TRUE(::CloseClipboard());

    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The handle still belongs to the clipboard: it is locked to read and unlocked again, but not
    // freed, and it is used only while the clipboard is open.
    HANDLE got = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(got)), text);
    ::GlobalUnlock(got);
    // A format that was not put on the clipboard gives null, even while the clipboard holds text.
    EXPECT_EQ(::GetClipboardData(999), nullptr);
    ::CloseClipboard();
}

TEST_F(ClipboardShellTest, OwnFormatsStayInTheProgram)
{
    UINT fmt = ::RegisterClipboardFormat("Stirpex records");
    // Format names are compared without regard to case, so the second spelling gets the number of
    // the first.
    EXPECT_EQ(::RegisterClipboardFormat("stirpex RECORDS"), fmt);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 3);
    // Three bytes with no NUL among them: the size has to travel with the data, as nothing in the
    // bytes marks their end.
    std::memcpy(::GlobalLock(h), "\x01\x02\x03", 3);
    ::GlobalUnlock(h);
    ::SetClipboardData(fmt, h);
    ::CloseClipboard();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE got = ::GetClipboardData(fmt);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(::GlobalSize(got), 3u);
    EXPECT_EQ(std::memcmp(::GlobalLock(got), "\x01\x02\x03", 3), 0);
    ::GlobalUnlock(got);
    ::CloseClipboard();
}

TEST_F(ClipboardShellTest, ShellOpensFilesAndSafeLinksWithOneArgument)
{
    struct Case {
        const char* target;
        bool allowed;
        const char* argument;
    } cases[] = {
        {"https://example.org/a b", true, "https://example.org/a%20b"},
        {"www.example.org", true, "http://www.example.org"},
        {"mailto:someone@example.org", true, "mailto:someone@example.org"},
        {"/tmp/some file.pdf", true, "/tmp/some file.pdf"},
        {"javascript:alert(1)", false, ""},
        {"vbscript:run", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        CString program, argument;
        // Comparing with FALSE turns the BOOL into a bool, so that any nonzero answer matches the
        // expected true.
        EXPECT_EQ(AfxShellOpenCommand(c.target, program, argument) != FALSE, c.allowed) << c.target;
        if (c.allowed) {
            EXPECT_EQ(program, CString("xdg-open"));
            EXPECT_EQ(argument, CString(c.argument)) << c.target;
        }
    }
    // Statics, because the launcher below is a lambda without captures. The count is set to 0
    // again in its own statement, as a static's initialiser runs only once even if the test is
    // repeated in one process.
    static int s_runs = 0;
    static CString s_arg;
    s_runs = 0;
    // Takes the place of starting a program: it notes the argument and reports success, so the
    // test opens nothing on the desktop.
    AfxSetShellLauncher([](const CString&, const CString& argument) {
        ++s_runs;
        s_arg = argument;
        return TRUE;
    });
    // ShellExecute gives its result as a handle that is really a number: above 32 means success,
    // 32 or less is an error.
    EXPECT_GT(
        reinterpret_cast<uintptr_t>(::ShellExecute(nullptr, "open", "https://example.org", nullptr, nullptr, SW_SHOW)),
        32u);
    EXPECT_EQ(s_runs, 1);
    EXPECT_LE(
        reinterpret_cast<uintptr_t>(::ShellExecute(nullptr, "open", "/no/such/file.pdf", nullptr, nullptr, SW_SHOW)),
        32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(::ShellExecute(nullptr, "open", "javascript:x", nullptr, nullptr, SW_SHOW)),
              32u);
    // Still 1: the missing file and the script link were both turned down before the launcher was
    // called.
    EXPECT_EQ(s_runs, 1);
    // The launcher outlives this test unless it is taken back, and later calls would then end in
    // the lambda above.
    AfxSetShellLauncher(nullptr);
}

} // namespace

namespace {

class CTextTarget : public COleDropTarget {
public:
    CString m_dropped;
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint) override
    {
        // Data without text is refused here, before the keys are looked at, so holding Ctrl cannot
        // make it acceptable.
        if (!pData->IsDataAvailable(CF_TEXT))
            return DROPEFFECT_NONE;
        return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint pt) override
    {
        // The effect is worked out again as the drag moves, so pressing or letting go of Ctrl on
        // the way changes it.
        return OnDragEnter(pWnd, pData, dwKeyState, pt);
    }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint) override
    {
        // The memory handed back is the caller's to free. The CString takes its copy while the
        // block is locked, so the text must be copied before the unlock and the free that follow.
        HGLOBAL h = pData->GetGlobalData(CF_TEXT);
        if (h == nullptr)
            return FALSE;
        m_dropped = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
        ::GlobalFree(h);
        return TRUE;
    }
};

TEST_F(ClipboardShellTest, DropTargetsTakeTextAndRefuseOtherData)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drop", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CTextTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    COleDataSource text;
    text.CacheText("Sire: Rex");
    // With MK_CONTROL the target answers copy, and that answer is what the simulated drop returns.
    // Without the key it would be a move.
    EXPECT_EQ(AfxSimulateDrop(&wnd, text, CPoint(5, 5), MK_CONTROL), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.m_dropped, CString("Sire: Rex"));
    COleDataSource files;
    files.CacheFiles({CString("/tmp/a.txt")});
    // Only files are offered, so OnDragEnter finds no CF_TEXT and the drop ends with no effect.
    EXPECT_EQ(AfxSimulateDrop(&wnd, files, CPoint(5, 5), 0), static_cast<DROPEFFECT>(DROPEFFECT_NONE));

    // A drag started by the program ends as the hook says (no user here).
    AfxSetDragDropHook([](COleDataSource& source, DROPEFFECT) {
        // The hook answers move for text whatever the caller allows. DoDragDrop holds that against
        // the allowed effects: copy or move lets it through, copy alone turns it into none.
        return source.m_formats.count(CF_TEXT) != 0 ? static_cast<DROPEFFECT>(DROPEFFECT_MOVE) : DROPEFFECT_NONE;
    });
    EXPECT_EQ(text.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(text.DoDragDrop(DROPEFFECT_COPY), static_cast<DROPEFFECT>(DROPEFFECT_NONE)); // move not allowed
    AfxSetDragDropHook(nullptr);
    // Revoked while both the window and the target still exist. The target is a local object, so a
    // registration must not outlast it.
    target.Revoke();
    wnd.DestroyWindow();
}

// What another program drops arrives as MIME data: a standard format named by
// number (1 is the text) must not pose as the text, which readers take to end
// in a NUL; the program's registered formats come through with their bytes,
// empty ones too.
class CFormatTarget : public COleDropTarget {
public:
    bool m_bText = false;
    std::vector<int> m_sizes; // bytes of formats 0xC000 and 0xC001, -1 when absent
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD, CPoint) override
    {
        m_bText = pData->IsDataAvailable(CF_TEXT) != FALSE;
        m_sizes.clear();
        // These are 49152 and 49153 in decimal, the first two numbers of the range that registered
        // formats get. The MIME names in the test below end in the decimal form.
        for (CLIPFORMAT f : {static_cast<CLIPFORMAT>(0xC000), static_cast<CLIPFORMAT>(0xC001)}) {
            HGLOBAL h = pData->GetGlobalData(f);
            // Absent and empty are told apart by the handle, not by the size: null gives -1, while
            // a handle to no bytes gives 0.
            m_sizes.push_back(h != nullptr ? static_cast<int>(::GlobalSize(h)) : -1);
            if (h != nullptr)
                ::GlobalFree(h);
        }
        // The condition is the text or the first format. The second one is only recorded and does
        // not make a drag acceptable by itself.
        return m_bText || m_sizes[0] >= 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
};

TEST_F(ClipboardShellTest, DroppedDataCannotPoseAsTheText)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drop", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CFormatTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    // The Qt widget that stands for the client area. The drag events are sent straight to it, so
    // the data takes the way in from MIME names to formats.
    QWidget* client = AfxFindWindowRecord(wnd.GetSafeHwnd())->client;
    // Only the plain decimal spelling of a registered number is let in. Number 1 is CF_TEXT and
    // its six bytes have no NUL, so reading them as text would run past the end. 65536 does not
    // fit the 16 bits of a CLIPFORMAT and would be cut to 0.
    const struct {
        const char* format;
        QByteArray bytes;
        bool accepted;
        std::vector<int> sizes;
    } cases[] = {
        {"application/x-stirpex-format-1", QByteArray("no end", 6), false, {-1, -1}},
        {"application/x-stirpex-format-0x1", QByteArray("x"), false, {-1, -1}},
        {"application/x-stirpex-format-1x", QByteArray("x"), false, {-1, -1}},
        {"application/x-stirpex-format-65536", QByteArray("x"), false, {-1, -1}},
        // One name per format: spellings that read as the same number are not it.
        {"application/x-stirpex-format-049152", QByteArray("x"), false, {-1, -1}},
        {"application/x-stirpex-format-+49152", QByteArray("x"), false, {-1, -1}},
        {"application/x-stirpex-format- 49152", QByteArray("x"), false, {-1, -1}},
        {"application/x-stirpex-format-49152", QByteArray("\x01\x02", 2), true, {2, -1}},
    };
    for (const auto& c : cases) {
        QMimeData mime;
        mime.setData(c.format, c.bytes);
        // The second format goes along only in the accepted case and carries no bytes, to show
        // that empty data still counts as present.
        if (c.sizes[0] >= 0)
            mime.setData("application/x-stirpex-format-49153", QByteArray());
        // Entering is enough: OnDragEnter reads the formats and records them, so no drop needs to
        // follow. The event only points to the MIME data, which must live until it is handled.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.format;
        EXPECT_FALSE(target.m_bText) << c.format;
        std::vector<int> expected = c.sizes;
        if (c.accepted)
            expected[1] = 0; // the empty registered format is there, with no bytes
        EXPECT_EQ(target.m_sizes, expected) << c.format;
    }
    target.Revoke();
    wnd.DestroyWindow();
}

// A window that files are dropped on, as the desktop's file manager drops them.
class CFileDropWnd : public CWnd {
public:
    std::vector<std::string> m_dropped;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_DROPFILES)
            return CWnd::WindowProc(message, wParam, lParam);
        auto drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[4096];
            ::DragQueryFile(drop, i, path, sizeof path);
            // The name is copied into the vector, since the buffer is used again for the next
            // file. DragFinish frees the drop, so it has to come after the last query.
            m_dropped.emplace_back(path);
        }
        ::DragFinish(drop);
        return 0;
    }
};

// Files whose names the program can keep are passed on to the window; the others are
// named to the user, once the drop has ended, with the characters the program cannot keep.
TEST_F(ClipboardShellTest, DroppedFilesTheProgramCannotNameAreRefusedWithTheirCharacters)
{
    // The same name in two encodings: C3 A9 in UTF-8 is E9 in Windows-1252, and E2 82 AC is 80. In
    // the last case the o with acute accent exists in the code page, so only the L with stroke and
    // the z with acute are named from that file. C2 A0 is the no-break space between a character
    // and its code.
    const struct {
        const char* trace;
        std::vector<const char*> files;  // UTF-8
        std::vector<std::string> passed; // Windows-1252
        const char* named;               // nullptr: no box
    } cases[] = {
        {"names of the code page",
         {"/k/caf\xC3\xA9.gzk", "/k/\xE2\x82\xAC.gzk"},
         {"/k/caf\xE9.gzk", "/k/\x80.gzk"},
         nullptr},
        {"one of each",
         {"/k/\xE7\x8A\xAC/Dogs.gzk", "/k/caf\xC3\xA9.gzk"},
         {"/k/caf\xE9.gzk"},
         "\xE7\x8A\xAC\xC2\xA0(U+72AC) (each"},
        {"none the program can keep",
         {"/k/\xC5\x81\xC3\xB3"
          "d\xC5\xBA.gzk",
          "/k/\xE7\x8A\xAC/Dogs.gzk"},
         {},
         "\xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A), \xE7\x8A\xAC\xC2\xA0(U+72AC) (each"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        CFileDropWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drop", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        ::DragAcceptFiles(wnd.m_hWnd, TRUE);
        QList<QUrl> urls;
        for (const char* file : c.files)
            urls << QUrl::fromLocalFile(QString::fromUtf8(file));
        QMimeData mime;
        mime.setUrls(urls);
        // The list is shared by the whole program, so texts from earlier boxes are dropped first.
        // Where a box is expected, the answer is laid ready beforehand, as no user is there to
        // press OK.
        AfxGetAnsweredModalTexts().RemoveAll();
        if (c.named != nullptr)
            AfxPushModalAnswer("cannot keep", IDOK);
        // The drag comes in over the window, then drops there.
        QWidget* client = AfxFindWindowRecord(wnd.m_hWnd)->client;
        // The enter event must be accepted even when no file can be kept: refusing comes later, by
        // the box, not by turning the drag away.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(client, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(AfxGetAnsweredModalTexts().GetSize(), 0) << "no box while the drop runs";
        // The box is put off until the drop has ended, so the loop has to run before it appears.
        // The same rounds also give an unwanted box the chance to show up in the case that expects
        // none.
        for (int round = 0; round < 20; ++round)
            AfxPumpUntilIdle();
        EXPECT_EQ(wnd.m_dropped, c.passed);
        const CStringArray& boxes = AfxGetAnsweredModalTexts();
        if (c.named == nullptr) {
            EXPECT_EQ(boxes.GetSize(), 0);
        } else {
            ASSERT_EQ(boxes.GetSize(), 1);
            // As the box shows it: each character itself, beside its code.
            const std::string text = AfxShownTextToUtf8(boxes[0]);
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
            // The refused file has a line of its own, with a question mark for the character that
            // has no code. Both cases with a box include this file.
            EXPECT_NE(text.find("\n/k/?/Dogs.gzk\n"), std::string::npos) << text;
        }
        wnd.DestroyWindow();
    }
}

// A special folder whose path the program cannot keep (documents named in Cyrillic, as a
// Russian desktop names them) is none: the program never starts from a text that names
// another folder or none. One named in the code page is given whole.
TEST_F(ClipboardShellTest, ASpecialFolderTheProgramCannotNameIsNone)
{
    // mkdtemp writes the made name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/stirpex-special-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    const char* configBefore = std::getenv("XDG_CONFIG_HOME");
    // A copy, because the pointer from getenv may no longer hold the old value once setenv has
    // run.
    const std::string keptConfig = configBefore != nullptr ? configBefore : "";
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    // An a with grave accent is C3 A0 in UTF-8 and E0 in Windows-1252, so that folder can be
    // given. The Cyrillic and the Chinese name have no such form and expect none.
    const struct {
        const char* folder; // UTF-8
        const char* given;  // Windows-1252; nullptr: none
    } cases[] = {
        {"Dokumente", "Dokumente"},
        {"Documents \xC3\xA0 moi", "Documents \xE0 moi"},
        {"\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B", nullptr},
        {"\xE6\x96\x87\xE6\xA1\xA3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = root + "/" + c.folder;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the folder is looked up. Opening it again in the next case replaces the
        // old entry.
        std::ofstream(root + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << folder << "\"\n";
        char path[MAX_PATH] = "unchanged";
        // The last TRUE asks for the folder to be made if it is missing, which is why the cases
        // below also look at the disk.
        const BOOL found = ::SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE);
        if (c.given == nullptr) {
            EXPECT_FALSE(found);
            EXPECT_FALSE(std::filesystem::exists(folder)) << "nor is it made";
        } else {
            EXPECT_TRUE(found);
            EXPECT_STREQ(path, (root + "/" + c.given).c_str());
            // Looked for under its UTF-8 name: the path is given in Windows-1252, but the folder
            // on disk must have the name the desktop uses.
            EXPECT_TRUE(std::filesystem::is_directory(folder));
        }
    }
    // Unset and empty are different states for the programs that read the variable, so one that
    // was not there is removed rather than set to an empty text.
    if (configBefore != nullptr)
        ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root);
}

} // namespace
