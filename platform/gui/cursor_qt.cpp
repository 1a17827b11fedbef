#include "platform/gui/cursor_qt.h"

#include "platform/core/win_resource.h"
#include "platform/gui/window_api.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

// A cursor resource as loaded once: like the system, every load of the same
// resource answers the same handle, which the record's address is.
struct ResourceCursor {
    QImage picture;
    QPoint hotSpot;
};

std::map<std::string, std::unique_ptr<ResourceCursor>>& LoadedCursors()
{
    // Never destroyed: handles stay valid until the process ends.
    static auto* cursors = new std::map<std::string, std::unique_ptr<ResourceCursor>>;
    return *cursors;
}

bool IsStandardCursorId(std::uintptr_t id) { return id >= 32512 && id <= 32651; }

unsigned Word(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

// A cursor file: a 6-byte header (0, type 2, count) and 16-byte entries whose
// fifth to eighth bytes are the hot spot; the first picture is the cursor.
std::unique_ptr<ResourceCursor> DecodeCursorFile(const unsigned char* bytes, DWORD length)
{
    if (bytes == nullptr || length < 22 || Word(bytes) != 0 || Word(bytes + 2) != 2 || Word(bytes + 4) == 0)
        return nullptr;
    QImage picture;
    if (!picture.loadFromData(bytes, static_cast<int>(length), "CUR") || picture.isNull())
        return nullptr;
    auto cursor = std::make_unique<ResourceCursor>();
    cursor->picture = picture.convertToFormat(QImage::Format_ARGB32);
    QPoint hotSpot(static_cast<int>(Word(bytes + 10)), static_cast<int>(Word(bytes + 12)));
    cursor->hotSpot = QPoint(std::min(hotSpot.x(), picture.width() - 1), std::min(hotSpot.y(), picture.height() - 1));
    return cursor;
}

HCURSOR LoadCursorResource(LPCTSTR name)
{
    HRSRC res = ::FindResource(nullptr, name, RT_GROUP_CURSOR);
    if (res == nullptr)
        res = ::FindResource(nullptr, name, RT_CURSOR);
    if (res == nullptr)
        return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(nullptr, res)));
    DWORD length = ::SizeofResource(nullptr, res);
    if (bytes == nullptr)
        return nullptr;
    // The bytes key the table: a resource registered again with other bytes
    // is another cursor, the same bytes under another name the same one.
    std::string key(reinterpret_cast<const char*>(bytes), length);
    auto& loaded = LoadedCursors();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        std::unique_ptr<ResourceCursor> cursor = DecodeCursorFile(bytes, length);
        if (cursor == nullptr)
            return nullptr;
        it = loaded.emplace(key, std::move(cursor)).first;
    }
    return reinterpret_cast<HCURSOR>(it->second.get());
}

const ResourceCursor* FindLoadedCursor(HCURSOR hCursor)
{
    for (const auto& entry : LoadedCursors())
        if (reinterpret_cast<HCURSOR>(entry.second.get()) == hCursor)
            return entry.second.get();
    return nullptr;
}

Qt::CursorShape ShapeOfCursor(HCURSOR h)
{
    switch (reinterpret_cast<std::uintptr_t>(h)) {
        case 32513: return Qt::IBeamCursor;
        case 32514: return Qt::WaitCursor;
        case 32515: return Qt::CrossCursor;
        case 32516: return Qt::UpArrowCursor;
        case 32646: return Qt::SizeAllCursor;
        case 32642: return Qt::SizeFDiagCursor;
        case 32643: return Qt::SizeBDiagCursor;
        case 32644: return Qt::SizeHorCursor;
        case 32645: return Qt::SizeVerCursor;
        case 32648: return Qt::ForbiddenCursor;
        case 32649: return Qt::PointingHandCursor;
        case 32650: return Qt::BusyCursor;
        case 32651: return Qt::WhatsThisCursor;
        default: return Qt::ArrowCursor;
    }
}

HCURSOR g_hCursor = nullptr;

} // namespace

QCursor AfxCursorOf(HCURSOR hCursor)
{
    if (const ResourceCursor* cursor = FindLoadedCursor(hCursor))
        return QCursor(QPixmap::fromImage(cursor->picture), cursor->hotSpot.x(), cursor->hotSpot.y());
    return QCursor(ShapeOfCursor(hCursor));
}

HCURSOR LoadCursor(HINSTANCE, LPCTSTR lpCursorName)
{
    // Standard cursors are named by their id; the handle carries it.
    if (IS_INTRESOURCE(lpCursorName) && IsStandardCursorId(reinterpret_cast<std::uintptr_t>(lpCursorName)))
        return reinterpret_cast<HCURSOR>(const_cast<LPTSTR>(lpCursorName));
    if (HCURSOR resource = LoadCursorResource(lpCursorName))
        return resource;
    return ::LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    HCURSOR old = g_hCursor;
    g_hCursor = hCursor;
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    if (w != nullptr && hCursor != nullptr)
        w->setCursor(AfxCursorOf(hCursor));
    return old;
}

HCURSOR GetCursor() { return g_hCursor; }
int ShowCursor(BOOL bShow) { return bShow ? 0 : -1; }
