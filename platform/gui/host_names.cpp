#include "platform/gui/host_names.h"

#include "platform/gui/window_table_qt.h"

#include <QUrl>

BOOL AfxHostNameToAscii(LPCTSTR hostName, CString& ascii)
{
    ascii.Empty();
    const QString name = AfxToQString(hostName != nullptr ? hostName : "");
    if (name.isEmpty())
        return FALSE;
    bool plain = true;
    for (QChar ch : name)
        plain = plain && ch.unicode() < 0x80;
    if (plain) {
        ascii = hostName;
        return TRUE;
    }
    // Strict: a name with a character that is not allowed in one is refused, not mended.
    const QByteArray ace = QUrl::toAce(name);
    if (ace.isEmpty())
        return FALSE;
    ascii = CString(ace.constData(), static_cast<int>(ace.size()));
    return TRUE;
}
