// Shared set-up of the window tests: one application object, settings in a
// temporary file, modal windows that never wait for a user, and resource
// scripts compiled from text.
#pragma once

#include "platform/gui/gui.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/source_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

class CWindowTestApp : public CWinApp {
public:
    CWindowTestApp() : CWinApp("Window Tests") {}
};

inline void EnsureWindowTestApp()
{
    static CWindowTestApp* app = nullptr;
    if (app == nullptr) {
        // Settings of this test process alone: others run side by side.
        std::string file = ::testing::TempDir() + "/gui-windows-registry-" + std::to_string(::getpid()) + ".txt";
        setenv("STIRPEX_REGISTRY", file.c_str(), 1);
        app = new CWindowTestApp;
    }
    // An unanswered modal window ends at once with Cancel and is counted.
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
}

inline void RegisterScript(const char* script)
{
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(script, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
}

class WindowTest : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override { EnsureWindowTestApp(); }
    void TearDown() override
    {
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "a scripted answer was not used";
        AfxGetApp()->m_pMainWnd = nullptr;
    }
};
