// The end of the session and the announcement of a running copy.
#include "window_test_support.h"

#include "platform/gui/instance_socket.h"
#include "platform/gui/shutdown_block_reason.h"

#include <string>

#include <unistd.h>

namespace {

class CSessionWnd : public CWnd {
public:
    BOOL m_agree = TRUE;
    int m_ended = -1;
    int m_commands = 0;
    std::string m_data; // what WM_COPYDATA handed over last: "<data> <bytes>"

protected:
    afx_msg LRESULT OnCopyData(WPARAM, LPARAM lParam)
    {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        m_data = std::to_string(copy->dwData) + " " + std::string(static_cast<const char*>(copy->lpData), copy->cbData);
        return static_cast<LRESULT>(copy->cbData) + 1000;
    }
    afx_msg BOOL OnQueryEndSession() { return m_agree; }
    afx_msg void OnEndSession(BOOL bEnding) { m_ended = bEnding; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 34485) {
            ++m_commands;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSessionWnd, CWnd)
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(WM_COPYDATA, &CSessionWnd::OnCopyData)
END_MESSAGE_MAP()

using SessionTest = WindowTest;

TEST_F(SessionTest, OneRefusingWindowKeepsTheSession)
{
    CSessionWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    b.m_agree = FALSE;
    EXPECT_FALSE(AfxEndSession());
    EXPECT_EQ(a.m_ended, FALSE);
    EXPECT_EQ(b.m_ended, FALSE);
    b.m_agree = TRUE;
    EXPECT_TRUE(AfxEndSession());
    EXPECT_EQ(a.m_ended, TRUE);
    EXPECT_EQ(b.m_ended, TRUE);
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    a.DestroyWindow();
    b.DestroyWindow();
}

// SIGTERM ends the program whatever its windows answer: they are asked, then
// told that the session ends, so that they keep their unsaved work.
TEST_F(SessionTest, AForcedEndTellsEveryWindowThatTheSessionEnds)
{
    CSessionWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    b.m_agree = FALSE;
    EXPECT_TRUE(AfxEndSession(TRUE));
    EXPECT_EQ(a.m_ended, TRUE);
    EXPECT_EQ(b.m_ended, TRUE);
    MSG msg;
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    a.DestroyWindow();
    b.DestroyWindow();
}

std::wstring BlockReason(HWND hWnd)
{
    WCHAR text[64] = {};
    DWORD size = 64;
    return ShutdownBlockReasonQuery(hWnd, text, &size) ? std::wstring(text) : std::wstring(L"(none)");
}

// A window's reason for holding up the end of the session is kept until it
// is removed or the window goes.
TEST_F(SessionTest, AWindowKeepsItsShutdownReasonUntilItIsRemoved)
{
    CSessionWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(BlockReason(a.m_hWnd), L"(none)");
    EXPECT_FALSE(ShutdownBlockReasonDestroy(a.m_hWnd));
    EXPECT_FALSE(ShutdownBlockReasonCreate(a.m_hWnd, L""));
    EXPECT_FALSE(ShutdownBlockReasonCreate(nullptr, L"Saving"));

    ASSERT_TRUE(ShutdownBlockReasonCreate(a.m_hWnd, L"The database is being saved."));
    ASSERT_TRUE(ShutdownBlockReasonCreate(b.m_hWnd, L"Caf\u00e9 \u20ac"));
    EXPECT_EQ(BlockReason(a.m_hWnd), L"The database is being saved.");
    EXPECT_EQ(BlockReason(b.m_hWnd), L"Caf\u00e9 \u20ac");
    // The size asked for first, then a buffer too small.
    DWORD size = 0;
    EXPECT_TRUE(ShutdownBlockReasonQuery(a.m_hWnd, nullptr, &size));
    EXPECT_EQ(size, 29u);
    WCHAR small[4] = {};
    size = 4;
    EXPECT_FALSE(ShutdownBlockReasonQuery(a.m_hWnd, small, &size));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 29u);

    ASSERT_TRUE(ShutdownBlockReasonCreate(a.m_hWnd, L"Replaced"));
    EXPECT_EQ(BlockReason(a.m_hWnd), L"Replaced");
    EXPECT_TRUE(ShutdownBlockReasonDestroy(a.m_hWnd));
    EXPECT_EQ(BlockReason(a.m_hWnd), L"(none)");
    EXPECT_EQ(BlockReason(b.m_hWnd), L"Caf\u00e9 \u20ac");

    const HWND gone = b.m_hWnd;
    b.DestroyWindow();
    EXPECT_EQ(BlockReason(gone), L"(none)");
    a.DestroyWindow();
}

TEST_F(SessionTest, RunningCopyTakesCommandsThroughItsClassSocket)
{
    WNDCLASS wc{};
    wc.lpszClassName = "StirpexTestInstance";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    CSessionWnd main;
    ASSERT_TRUE(main.CreateEx(0, "StirpexTestInstance", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(::FindWindow("StirpexTestInstance", nullptr), main.m_hWnd);

    // What a second copy sends: only commands are taken.
    CInstanceConnection socket;
    ASSERT_TRUE(socket.Connect(AfxInstanceSocketName("STIRPEXTESTINSTANCE")));
    ASSERT_TRUE(socket.Send("post 273 34485 0\npost 16 0 0\n", 1000));
    for (int i = 0; i < 100 && main.m_commands == 0; ++i) {
        ::WaitMessage();
        AfxPumpUntilIdle();
    }
    EXPECT_EQ(main.m_commands, 1);
    EXPECT_TRUE(::IsWindow(main.m_hWnd)); // the WM_CLOSE (16) was refused
    socket.Close();
    main.DestroyWindow();
    UnregisterClass("StirpexTestInstance", nullptr);
}

// What a second copy hands over as WM_COPYDATA: its bytes reach the window, whatever they
// are, and the window's answer goes back as "result <n>". A request that is not well
// formed is answered 0 without reaching the window; a line longer than any request ends
// the connection.
TEST_F(SessionTest, RunningCopyTakesDataThroughItsClassSocketAndAnswers)
{
    WNDCLASS wc{};
    wc.lpszClassName = "StirpexTestDataInstance";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    CSessionWnd main;
    ASSERT_TRUE(main.CreateEx(0, "StirpexTestDataInstance", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CInstanceConnection socket;
    ASSERT_TRUE(socket.Connect(AfxInstanceSocketName("STIRPEXTESTDATAINSTANCE")));
    auto ask = [&](const std::string& request) {
        if (!socket.Send(request, 1000))
            return std::string("(none)");
        std::string line;
        for (int i = 0; i < 200; ++i) {
            AfxPumpUntilIdle();
            if (socket.ReadLine(line, 256, 10))
                return line;
        }
        return std::string("(none)");
    };
    const struct {
        std::string request;
        std::string answer;
        std::string data;
    } cases[] = {
        // "/home/ann/Dogs.gzk" with a byte of Windows-1252 (0xE9) in it
        {"copydata 1400000112 2f686f6d652f616e6e2fe9446f67732e677a6b\n", "result 1019\n",
         "1400000112 /home/ann/\xE9"
         "Dogs.gzk"},
        {"copydata 7\n", "result 1000\n", "7 "},
        {"copydata 7 2f6\n", "result 0\n", ""},
        {"copydata 7 zz\n", "result 0\n", ""},
        {"copydata seven 2f\n", "result 0\n", ""},
        {"copydata 7 2f 2f\n", "result 0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        main.m_data.clear();
        EXPECT_EQ(ask(c.request), c.answer);
        EXPECT_EQ(main.m_data, c.data);
    }
    // Longer than any request: the connection ends, unanswered.
    EXPECT_EQ(ask("copydata 7 " + std::string(70 * 1024, 'a') + "\n"), "(none)");
    EXPECT_EQ(main.m_data, "");
    socket.Close();
    main.DestroyWindow();
    UnregisterClass("StirpexTestDataInstance", nullptr);
}

} // namespace
