#include "app/app_info_dlg.h"

#include "app/kn_app.h"
#include "platform/gui/work_area.h"
#include "ui/draw_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Where the picture sits in the window: its bottom-right corner.
const int kPictureAnchor = 7;

// The program's memory use in megabytes from the kernel's figures of the
// process: resident now and at most, virtual now and at most.
struct MemoryUse {
    int resident = 0, residentPeak = 0, virtualNow = 0, virtualPeak = 0;
};

MemoryUse ReadMemoryUse()
{
    MemoryUse use;
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return use;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        long kilobytes = 0;
        if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1)
            use.resident = static_cast<int>(kilobytes / 1024);
        else if (std::sscanf(line, "VmHWM: %ld", &kilobytes) == 1)
            use.residentPeak = static_cast<int>(kilobytes / 1024);
        else if (std::sscanf(line, "VmSize: %ld", &kilobytes) == 1)
            use.virtualNow = static_cast<int>(kilobytes / 1024);
        else if (std::sscanf(line, "VmPeak: %ld", &kilobytes) == 1)
            use.virtualPeak = static_cast<int>(kilobytes / 1024);
    }
    std::fclose(status);
    return use;
}

} // namespace

CAppInfoDlg::CAppInfoDlg()
{
    m_picture.LoadBuiltInPicture();
    AddImage(&m_picture, kPictureAnchor, 0, TRUE, 0, 0, 1.0);
    m_nWidth = GetHalfScreenWidthClamped();
}

CAppInfoDlg::~CAppInfoDlg()
{
    m_nPictures = 0;
    m_picture.Clear();
}

void CAppInfoDlg::PlaceButtonClearOfPicture()
{
    if (m_button.GetSafeHwnd() == nullptr)
        return;
    m_rectButton.OffsetRect(m_rectMessage.left - m_rectButton.left, 0);
    m_button.MoveWindow(&m_rectButton);
}

int HalfWidthClamped(int workAreaWidth) { return std::clamp(workAreaWidth / 2, 500, 600); }

int GetHalfScreenWidthClamped()
{
    RECT work = {0, 0, 1024, 768};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return HalfWidthClamped(static_cast<int>(work.right - work.left));
}

CString GetAboutText()
{
    CString text;
    if (CKnApp* program = GetKnApp())
        text = program->GetNameAndVersion();
    text += " Built On: " __DATE__ " " __TIME__;
    const MemoryUse use = ReadMemoryUse();
    CString memory;
    memory.Format("\n\nPhysical Memory: %uMb\nMem. Usage %dMb (max %dMb) [virt: %dMb (max %dMb)]",
                  GetPhysicalMemoryMB(), use.resident, use.residentPeak, use.virtualNow, use.virtualPeak);
    return text + memory;
}

void ShowAboutWindow()
{
    CAppInfoDlg window;
    // A dialog or message box that opens takes its place.
    window.Register();
    const CString text = GetAboutText();
    if (!window.Show(nullptr, 103, "", text, PWF_BUTTON | PWF_ICON | PWF_OKBUTTON))
        return;
    window.PlaceButtonClearOfPicture();
    // Wherever the desktop gives the window a title, it is the program's name.
    if (CKnApp* program = GetKnApp())
        window.SetWindowText(program->GetProductName());
    // Until the user closes it (or a dialog or message box takes its place). The window
    // is shown without being activated: its OK button takes the keys, shows the focus and
    // is pressed by Space as by Enter; Esc closes the window.
    window.m_button.SetFocus();
    window.RunModalLoop();
    window.DestroyWindow();
}
