#include "platform/gui/icon_qt.h"

#include "platform/core/win_resource.h"
#include "platform/gui/window_api.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include <cstdint>

namespace {

QStyle::StandardPixmap StandardIconKind(uintptr_t id)
{
    if (id == reinterpret_cast<uintptr_t>(IDI_HAND))
        return QStyle::SP_MessageBoxCritical;
    if (id == reinterpret_cast<uintptr_t>(IDI_QUESTION))
        return QStyle::SP_MessageBoxQuestion;
    if (id == reinterpret_cast<uintptr_t>(IDI_EXCLAMATION))
        return QStyle::SP_MessageBoxWarning;
    if (id == reinterpret_cast<uintptr_t>(IDI_ASTERISK))
        return QStyle::SP_MessageBoxInformation;
    return QStyle::SP_DesktopIcon; // the application and logo icons
}

} // namespace

QPixmap AfxIconPixmap(HICON hIcon, int size)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(hIcon);
    if (id == 0 || size <= 0)
        return QPixmap();
    if (id >= 32512 && id <= 32517) {
        QStyle* style = QApplication::style();
        if (style == nullptr)
            return QPixmap();
        return style->standardIcon(StandardIconKind(id)).pixmap(size, size);
    }
    if (id > 0xFFFF)
        return QPixmap();
    // The program's own icons are icon files kept as resources.
    LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    HRSRC res = ::FindResource(nullptr, name, RT_GROUP_ICON);
    if (res == nullptr)
        res = ::FindResource(nullptr, name, RT_ICON);
    if (res == nullptr)
        return QPixmap();
    const auto* bytes = static_cast<const uchar*>(::LockResource(::LoadResource(nullptr, res)));
    DWORD length = ::SizeofResource(nullptr, res);
    if (bytes == nullptr || length == 0)
        return QPixmap();
    QImage image;
    if (!image.loadFromData(bytes, static_cast<int>(length), "ICO") &&
        !image.loadFromData(bytes, static_cast<int>(length)))
        return QPixmap();
    return QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
