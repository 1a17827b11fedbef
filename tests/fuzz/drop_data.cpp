// Data dragged in or pasted from other programs: the text, the file list and
// the program's own formats arrive as whatever bytes the other program chose.
// They reach a control's drag-and-drop helper and a plain drop target through
// Qt's drag events, and the clipboard readers through the clipboard. Whatever
// arrives must do no harm: the text read is the text offered, file names are
// the local files offered that the program can name, and a format's bytes come
// through unchanged.
//
// An input is split at the byte 0x1E: the text (UTF-8), a text/uri-list, then
// pairs of a format number (as text) and that format's bytes.
#include "platform/gui/clipboard.h"
#include "platform/gui/native_paths_qt.h"
#include "platform/gui/window_table_qt.h"
#include "tests/fuzz/fuzz_hosts.h"
#include "ui/clipboard_text.h"
#include "ui/drag_drop_helper.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The edit control's side: takes every text offered.
class CTextTaker : public CDragDropHelper {
public:
    BOOL CanAcceptData(CDragData*) override { return TRUE; }
    BOOL InsertData(CDragData* data) override
    {
        m_strText = data != nullptr ? data->GetText() : CString();
        m_nInserted++;
        return TRUE;
    }
    DROPEFFECT GetDropEffect(CWnd*, CDragData*, DWORD, CPoint) override { return DROPEFFECT_COPY; }

    CString m_strText;
    int m_nInserted = 0;
};

// A plain drop target that keeps what the data object held at the drop.
class CKeeper : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* object, DROPEFFECT, CPoint) override
    {
        m_files = object->GetFileNames();
        m_formats.clear();
        for (UINT format = 0; format <= 0xFFFF; ++format) {
            if (!object->IsDataAvailable(static_cast<CLIPFORMAT>(format)) || format == CF_HDROP)
                continue;
            HGLOBAL block = object->GetGlobalData(static_cast<CLIPFORMAT>(format));
            Require(block != nullptr);
            const auto* bytes = static_cast<const char*>(::GlobalLock(block));
            const SIZE_T size = ::GlobalSize(block);
            m_formats.emplace_back(format, QByteArray(bytes, static_cast<qsizetype>(bytes != nullptr ? size : 0)));
            ::GlobalUnlock(block);
            ::GlobalFree(block);
        }
        return TRUE;
    }

    std::vector<CString> m_files;
    std::vector<std::pair<UINT, QByteArray>> m_formats;
};

struct Hosts {
    CWnd editHost, plainHost;
    CTextTaker taker;
    CKeeper keeper;
};

Hosts& TheHosts()
{
    return HostsKeptUntilExit<Hosts>([](Hosts& hosts) {
        hosts.editHost.CreateEx(0, nullptr, "edit", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        hosts.plainHost.CreateEx(0, nullptr, "plain", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        hosts.taker.Register(&hosts.editHost);
        hosts.taker.UpdateEnabled(&hosts.editHost);
        hosts.keeper.Register(&hosts.plainHost);
    });
}

// What a text offered by another program is in the program: Windows-1252,
// up to its first NUL.
CString ExpectedText(const QMimeData& mime)
{
    if (!mime.hasText())
        return CString();
    CString text = AfxFromQString(mime.text());
    return CString(text.GetString(), static_cast<int>(std::strlen(text.GetString())));
}

void Drop(CWnd& host, QMimeData& mime)
{
    QWidget* widget = AfxFindWindowRecord(host.GetSafeHwnd())->client;
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
}

std::vector<QByteArray> Parts(const std::uint8_t* data, std::size_t size)
{
    std::vector<QByteArray> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1E)
            parts.emplace_back();
        else
            parts.back().append(static_cast<char>(data[i]));
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    TheHosts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> parts = Parts(data, size);
    auto makeMime = [&parts]() {
        auto* mime = new QMimeData;
        if (!parts[0].isEmpty())
            mime->setText(QString::fromUtf8(parts[0]));
        if (parts.size() > 1 && !parts[1].isEmpty())
            mime->setData("text/uri-list", parts[1]);
        for (std::size_t i = 2; i + 1 < parts.size(); i += 2)
            mime->setData("application/x-stirpex-format-" + QString::fromLatin1(parts[i]), parts[i + 1]);
        return mime;
    };
    std::unique_ptr<QMimeData> mime(makeMime());
    const CString expected = ExpectedText(*mime);
    std::vector<CString> expectedFiles;
    // A file whose path the program's text cannot carry whole is not passed on.
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const CNativePathText path = AfxPathFromQString(url.toLocalFile());
        if (path.IsWhole())
            expectedFiles.push_back(path.text);
    }

    // Dropped on an edit control: it is given the text offered.
    Hosts& hosts = TheHosts();
    hosts.taker.m_strText = "(nothing)";
    Drop(hosts.editHost, *mime);
    Require(hosts.taker.m_strText == expected);

    // Dropped on a plain target: the files and the text as offered; other
    // formats with their bytes.
    hosts.keeper.m_files.clear();
    Drop(hosts.plainHost, *mime);
    Require(hosts.keeper.m_files == expectedFiles);
    for (const auto& [format, bytes] : hosts.keeper.m_formats) {
        if (format == CF_TEXT) {
            Require(bytes.size() == expected.GetLength() + 1 && bytes.endsWith('\0') &&
                    std::memcmp(bytes.constData(), expected.GetString(), static_cast<size_t>(expected.GetLength())) ==
                        0);
            continue;
        }
        const QByteArray offered = mime->data(QString("application/x-stirpex-format-%1").arg(format));
        Require(bytes == offered);
    }

    // Pasted from the clipboard.
    QApplication::clipboard()->setMimeData(makeMime());
    CString pasted = "(nothing)";
    Require(GetClipboardText(pasted) == mime->hasText());
    if (mime->hasText()) {
        // The clipboard gives texts Windows line ends.
        CString lines = expected;
        lines.Replace("\r\n", "\n");
        lines.Replace("\n", "\r\n");
        Require(pasted == lines);
    }
    hosts.taker.m_strText = "(nothing)";
    hosts.taker.Paste();
    if (::OpenClipboard(nullptr)) {
        for (UINT format : {static_cast<UINT>(CF_TEXT), static_cast<UINT>(CF_UNICODETEXT), 0xC000u, 0xC001u}) {
            if (HANDLE block = ::GetClipboardData(format)) {
                // A text is at most three characters for each byte offered (a URL
                // list's byte may come out as "%XX", a newline as CR LF), of two
                // bytes each in UTF-16, and a terminator of two NUL bytes.
                const SIZE_T charBytes = format == CF_UNICODETEXT ? 2 : 1;
                Require(::GlobalSize(block) <= charBytes * static_cast<SIZE_T>(size) * 3 + 2);
                if (format == CF_TEXT) {
                    const auto* text = static_cast<const char*>(::GlobalLock(block));
                    Require(text != nullptr && ::strnlen(text, ::GlobalSize(block)) < ::GlobalSize(block));
                    ::GlobalUnlock(block);
                }
            }
        }
        ::CloseClipboard();
    }
    return 0;
}
