/*
 * Converts Qt path strings to the program's path text through the bytes of Qt's file name
 * encoding, and reports unusable paths in one message box.
 */
#include "platform/gui/native_paths_qt.h"

#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"

#include <QFile>

CNativePathText AfxPathFromQString(const QString& path)
{
    return AfxPathFromNative(QFile::encodeName(path).toStdString());
}

void AfxRefuseUnkeptPaths(HWND hWndOwner, const std::vector<CNativePathText>& paths)
{
    const CString message = AfxUnkeptNameMessage(paths);
    if (hWndOwner == nullptr) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Without an application object the box gets a null caption.
    const CWinApp* app = AfxGetApp();
    ::MessageBox(hWndOwner, message, app != nullptr ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
}
