#include "platform/gui/icon_qt.h"

#include "platform/core/win_resource.h"
#include "platform/gui/window_api.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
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

// The bytes of one of the program's icon resources (an icon file), or none.
QByteArray IconResourceBytes(uintptr_t id)
{
    if (id == 0 || id > 0xFFFF)
        return QByteArray();
    LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    HRSRC res = ::FindResource(nullptr, name, RT_GROUP_ICON);
    if (res == nullptr)
        res = ::FindResource(nullptr, name, RT_ICON);
    if (res == nullptr)
        return QByteArray();
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, res)));
    DWORD length = ::SizeofResource(nullptr, res);
    if (bytes == nullptr || length == 0)
        return QByteArray();
    return QByteArray(bytes, static_cast<qsizetype>(length));
}

bool IsStandardIcon(uintptr_t id) { return id >= 32512 && id <= 32517; }

// Keeps the first icon named by an id, and stops there.
BOOL TakeFirstIconId(HMODULE, LPCTSTR, LPTSTR name, LONG_PTR param)
{
    if (!IS_INTRESOURCE(name))
        return TRUE;
    *reinterpret_cast<HICON*>(param) = reinterpret_cast<HICON>(reinterpret_cast<uintptr_t>(name));
    return FALSE;
}

} // namespace

QPixmap AfxIconPixmap(HICON hIcon, int size)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(hIcon);
    if (id == 0 || size <= 0)
        return QPixmap();
    if (IsStandardIcon(id)) {
        QStyle* style = QApplication::style();
        if (style == nullptr)
            return QPixmap();
        return style->standardIcon(StandardIconKind(id)).pixmap(size, size);
    }
    // The program's own icons are icon files kept as resources.
    const QByteArray bytes = IconResourceBytes(id);
    if (bytes.isEmpty())
        return QPixmap();
    QImage image;
    if (!image.loadFromData(bytes, "ICO") && !image.loadFromData(bytes))
        return QPixmap();
    return QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QIcon AfxIconQIcon(HICON hIcon)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(hIcon);
    if (IsStandardIcon(id)) {
        QStyle* style = QApplication::style();
        return style != nullptr ? style->standardIcon(StandardIconKind(id)) : QIcon();
    }
    QByteArray bytes = IconResourceBytes(id);
    if (bytes.isEmpty())
        return QIcon();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ICO");
    QIcon icon;
    for (QImage picture = reader.read(); !picture.isNull(); picture = reader.read()) {
        icon.addPixmap(QPixmap::fromImage(picture));
        if (!reader.jumpToNextImage())
            break;
    }
    if (icon.isNull()) {
        QImage picture;
        if (picture.loadFromData(bytes))
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

HICON AfxProgramIcon()
{
    HICON icon = nullptr;
    ::EnumResourceNames(nullptr, RT_GROUP_ICON, &TakeFirstIconId, reinterpret_cast<LONG_PTR>(&icon));
    return icon;
}

void AfxShowProgramIconInWindows()
{
    static uintptr_t shown = 0;
    const uintptr_t id = reinterpret_cast<uintptr_t>(AfxProgramIcon());
    if (id == shown)
        return;
    shown = id;
    QApplication::setWindowIcon(id != 0 ? AfxIconQIcon(reinterpret_cast<HICON>(id)) : QIcon());
}
