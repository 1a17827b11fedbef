// Paths that come in through Qt (a file dialog's answer, dropped files) as the program's
// text, and the refusal of those that it cannot carry whole (native_path_text.h).
#pragma once

#include "platform/core/core.h"

#include <QString>

#include <vector>

CNativePathText AfxPathFromQString(const QString& path);

// Tells the user which of these paths cannot be used and why, in the program's message box:
// over `hWndOwner` when given (a window inside one of Qt's own dialogs, so that the box
// shows over that dialog and takes the keys while it runs), else as AfxMessageBox shows it.
void AfxRefuseUnkeptPaths(HWND hWndOwner, const std::vector<CNativePathText>& paths);
