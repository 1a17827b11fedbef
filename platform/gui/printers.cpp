// The printers of this machine, their settings records and capabilities.
#include "platform/gui/printers.h"

#include "platform/gui/file_dialog.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/paper_sources.h"

#include "platform/core/system_profile.h"
#include "platform/core/win_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <deque>
#include <set>
#include <string>

namespace {

PrinterPropertiesHook g_propertiesHook = nullptr;
std::deque<void (*)()>& PropertiesUsers()
{
    static std::deque<void (*)()> users;
    return users;
}
bool g_forgetPrinterList = false;
PdfOutputPathProvider g_pdfPathProvider = nullptr;

struct PrinterHandle {
    PrinterDescription printer;
};
std::set<PrinterHandle*>& Handles()
{
    static std::set<PrinterHandle*> handles;
    return handles;
}

bool HaveGuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

CString ToCString(const QString& s) { return CStringFromUtf8(s.toStdString()); }

QString ToQString(LPCTSTR s) { return QString::fromStdString(Cp1252ToUtf8(s ? s : "")); }

// A name no printer has fails as Windows fails it, for each call that opens a printer by
// name: the error says the printer is unknown, not that a file name is malformed.
bool FindPrinter(LPCSTR name, PrinterDescription& out)
{
    if (name)
        for (auto& p : GetPrinterList())
            if (p.name == name) {
                out = p;
                return true;
            }
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
}

// The paper codes a printer offers: all known sizes for the PDF printer,
// the known sizes CUPS reports for the others (A4 and Letter at least).
std::vector<const PaperSizeInfo*> PapersOf(const PrinterDescription& p)
{
    int n = 0;
    const PaperSizeInfo* all = GetKnownPaperSizes(&n);
    std::vector<const PaperSizeInfo*> out;
    if (p.isPdf || !HaveGuiApp()) {
        for (int i = 0; i < n; ++i)
            out.push_back(&all[i]);
        return out;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(p.name));
    QList<QPageSize> sizes = info.supportedPageSizes();
    for (int i = 0; i < n; ++i) {
        QSizeF mm(all[i].width / 10.0, all[i].height / 10.0);
        for (const QPageSize& s : sizes) {
            QSizeF ps = s.size(QPageSize::Millimeter);
            if (std::abs(ps.width() - mm.width()) < 1.5 && std::abs(ps.height() - mm.height()) < 1.5) {
                out.push_back(&all[i]);
                break;
            }
        }
    }
    if (out.empty()) {
        out.push_back(FindPaperSize(DMPAPER_A4));
        out.push_back(FindPaperSize(DMPAPER_LETTER));
    }
    return out;
}

short DefaultPaperOf(const PrinterDescription& p)
{
    if (!p.isPdf && HaveGuiApp()) {
        QPageSize def = QPrinterInfo::printerInfo(ToQString(p.name)).defaultPageSize();
        QSizeF mm = def.size(QPageSize::Millimeter);
        int n = 0;
        const PaperSizeInfo* all = GetKnownPaperSizes(&n);
        for (int i = 0; i < n; ++i)
            if (std::abs(mm.width() - all[i].width / 10.0) < 1.5 && std::abs(mm.height() - all[i].height / 10.0) < 1.5)
                return all[i].code;
    }
    return DMPAPER_A4;
}

void DefaultDevMode(const PrinterDescription& p, DEVMODE* dm)
{
    InitDevMode(dm, p.name, DefaultPaperOf(p));
    if (!p.isPdf && HaveGuiApp()) {
        QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(p.name));
        if (!info.supportedResolutions().isEmpty()) {
            int best = info.supportedResolutions().constLast();
            if (best > 0 && best <= 4800) {
                dm->dmPrintQuality = static_cast<short>(best);
                dm->dmYResolution = static_cast<short>(best);
            }
        }
        if (info.defaultColorMode() == QPrinter::GrayScale)
            dm->dmColor = DMCOLOR_MONOCHROME;
        SealDevMode(dm);
    }
}

// The settings dialog: paper, paper source, orientation, copies and colour.
LONG RunPropertiesDialog(HWND, const PrinterDescription& p, DEVMODE* dm)
{
    if (g_propertiesHook)
        return g_propertiesHook(dm);
    void (*user)() = nullptr;
    if (!PropertiesUsers().empty()) {
        user = PropertiesUsers().front();
        PropertiesUsers().pop_front();
    }
    // nobody can answer a dialog in a headless run: it is cancelled
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        (user == nullptr && QGuiApplication::platformName() == QLatin1String("offscreen")))
        return IDCANCEL;
    QDialog dlg;
    dlg.setWindowTitle(ToQString(p.name) + QStringLiteral(" Document Properties"));
    auto* form = new QFormLayout;
    auto* paper = new QComboBox;
    std::vector<const PaperSizeInfo*> papers = PapersOf(p);
    for (const auto* ps : papers) {
        paper->addItem(QString::fromLatin1(ps->name), ps->code);
        if (ps->code == dm->dmPaperSize)
            paper->setCurrentIndex(paper->count() - 1);
    }
    // "Automatically Select" first, and chosen unless the record names a source the
    // printer still has
    auto* source = new QComboBox;
    const std::vector<PaperSource> sources = GetPaperSources(p.name);
    const PaperSource* chosen = FindPaperSource(sources, dm);
    for (size_t i = 0; i < sources.size(); ++i) {
        source->addItem(ToQString(sources[i].name), static_cast<int>(i));
        if (chosen == &sources[i])
            source->setCurrentIndex(source->count() - 1);
    }
    auto* portrait = new QRadioButton(QStringLiteral("&Portrait"));
    auto* landscape = new QRadioButton(QStringLiteral("&Landscape"));
    (dm->dmOrientation == DMORIENT_LANDSCAPE ? landscape : portrait)->setChecked(true);
    auto* orientation = new QVBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    auto* copies = new QSpinBox;
    copies->setRange(1, 999);
    copies->setValue(dm->dmCopies);
    auto* colour = new QCheckBox(QStringLiteral("C&olour"));
    colour->setChecked(dm->dmColor != DMCOLOR_MONOCHROME);
    form->addRow(QStringLiteral("Paper si&ze:"), paper);
    form->addRow(QStringLiteral("Paper so&urce:"), source);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    form->addRow(QStringLiteral("&Copies:"), copies);
    form->addRow(QString(), colour);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (user != nullptr)
        QTimer::singleShot(0, &dlg, [&dlg, user] {
            user();
            if (dlg.isVisible())
                dlg.reject();
        });
    if (AfxExecQtDialog(dlg) != QDialog::Accepted)
        return IDCANCEL;
    DEVMODE* edited = dm;
    short code = static_cast<short>(paper->currentData().toInt());
    if (FindPaperSize(code) != nullptr) {
        DEVMODE fresh[2];
        InitDevMode(fresh, p.name, code);
        fresh->dmFields = DM_PAPERSIZE;
        MergeDevMode(edited, fresh);
    }
    const int sourceIndex = source->currentData().toInt();
    if (sourceIndex >= 0 && static_cast<size_t>(sourceIndex) < sources.size())
        SetDevModePaperSource(edited, sources[static_cast<size_t>(sourceIndex)]);
    edited->dmOrientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    edited->dmCopies = static_cast<short>(copies->value());
    edited->dmColor = colour->isChecked() ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    SealDevMode(edited);
    return IDOK;
}

// Packs strings after the records of an EnumPrinters buffer.
struct Packer {
    LPBYTE buffer;
    DWORD size;
    DWORD stringsAt; // strings grow down from the end
    DWORD needed = 0;
    bool fits = true;
    LPSTR Put(const CString& s)
    {
        DWORD n = static_cast<DWORD>(s.GetLength() + 1);
        needed += n;
        if (!fits || !buffer || stringsAt < n) {
            fits = false;
            return nullptr;
        }
        stringsAt -= n;
        LPSTR p = reinterpret_cast<LPSTR>(buffer + stringsAt);
        std::memcpy(p, s.GetString(), n);
        return p;
    }
};

CString DefaultPrinterSpec()
{
    for (auto& p : GetPrinterList())
        if (p.isDefault)
            return p.name + "," + p.driver + "," + p.port;
    return CString();
}

struct RegisterProvider {
    RegisterProvider() { AfxSetDefaultPrinterProvider(&DefaultPrinterSpec); }
} g_registerProvider;

} // namespace

std::vector<PrinterDescription> GetPrinterList()
{
    // Asking CUPS takes a while: the answer is kept for a few seconds, long
    // enough for one dialog or print job and short enough to see a new printer.
    static std::vector<PrinterDescription> cached;
    static QElapsedTimer age;
    if (age.isValid() && age.elapsed() < 5000 && !cached.empty() && !g_forgetPrinterList)
        return cached;
    g_forgetPrinterList = false;
    std::vector<PrinterDescription> list;
    QString defaultName;
    if (HaveGuiApp()) {
        defaultName = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            PrinterDescription d;
            d.name = ToCString(info.printerName());
            if (d.name.IsEmpty() || d.name == PDF_PRINTER_NAME || d.name.GetLength() >= CCHDEVICENAME)
                continue;
            d.driver = ToCString(info.makeAndModel());
            if (d.driver.IsEmpty())
                d.driver = "CUPS";
            d.port = "CUPS:";
            d.isDefault = info.printerName() == defaultName;
            list.push_back(d);
        }
    }
    // a test's printers print as the PDF printer does, or as a system printer
    for (const TestPrinter& test : AfxGetTestPrinters()) {
        PrinterDescription d;
        d.name = test.name;
        d.driver = "Test";
        d.port = test.systemPrinter ? "CUPS:" : "FILE:";
        d.isPdf = !test.systemPrinter;
        list.push_back(d);
    }
    PrinterDescription pdf;
    pdf.name = PDF_PRINTER_NAME;
    pdf.driver = "winspool";
    pdf.port = "FILE:";
    pdf.isPdf = true;
    bool anyDefault = false;
    for (auto& p : list)
        anyDefault = anyDefault || p.isDefault;
    pdf.isDefault = !anyDefault;
    list.push_back(pdf);
    cached = list;
    age.start();
    return list;
}

BOOL EnumPrinters(DWORD, LPSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned)
{
    if (level != 1 && level != 2 && level != 4) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<PrinterDescription> list = GetPrinterList();
    DWORD recordSize = level == 1   ? sizeof(PRINTER_INFO_1)
                       : level == 2 ? sizeof(PRINTER_INFO_2)
                                    : sizeof(PRINTER_INFO_4);
    DWORD records = recordSize * static_cast<DWORD>(list.size());
    Packer pk{buffer, size, size};
    bool fits = buffer && size >= records;
    if (!fits)
        pk.buffer = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        const PrinterDescription& p = list[i];
        if (level == 1) {
            PRINTER_INFO_1 r{};
            r.Flags = 0x00800000; // PRINTER_ENUM_ICON8
            r.pDescription = pk.Put(p.name + "," + p.driver + ",");
            r.pName = pk.Put(p.name);
            r.pComment = pk.Put(CString());
            if (fits)
                std::memcpy(buffer + i * recordSize, &r, sizeof r);
        } else if (level == 2) {
            PRINTER_INFO_2 r{};
            r.pServerName = nullptr;
            r.pPrinterName = pk.Put(p.name);
            r.pShareName = pk.Put(CString());
            r.pPortName = pk.Put(p.port);
            r.pDriverName = pk.Put(p.driver);
            r.pComment = pk.Put(CString());
            r.pLocation = pk.Put(CString());
            r.pDatatype = pk.Put(CString("RAW"));
            r.Attributes = PRINTER_ATTRIBUTE_LOCAL | (p.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
            r.Priority = 1;
            if (fits)
                std::memcpy(buffer + i * recordSize, &r, sizeof r);
        } else {
            PRINTER_INFO_4 r{};
            r.pPrinterName = pk.Put(p.name);
            r.Attributes = PRINTER_ATTRIBUTE_LOCAL | (p.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
            if (fits)
                std::memcpy(buffer + i * recordSize, &r, sizeof r);
        }
    }
    DWORD total = records + pk.needed;
    if (needed)
        *needed = total;
    if (!buffer || size < total) {
        if (returned)
            *returned = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (returned)
        *returned = static_cast<DWORD>(list.size());
    return TRUE;
}

BOOL OpenPrinter(LPSTR printerName, HANDLE* printer, PRINTER_DEFAULTS*)
{
    if (!printer)
        return FALSE;
    *printer = nullptr;
    PrinterDescription p;
    if (!FindPrinter(printerName, p))
        return FALSE;
    auto* h = new PrinterHandle{p};
    Handles().insert(h);
    *printer = h;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer)
{
    auto* h = static_cast<PrinterHandle*>(printer);
    if (!Handles().count(h))
        return FALSE;
    Handles().erase(h);
    delete h;
    return TRUE;
}

LONG DocumentProperties(HWND hWnd, HANDLE printer, LPSTR deviceName, DEVMODE* out, DEVMODE* in, DWORD mode)
{
    PrinterDescription p;
    auto* h = static_cast<PrinterHandle*>(printer);
    if (h && Handles().count(h))
        p = h->printer;
    else if (!FindPrinter(deviceName, p))
        return -1;
    if (mode == 0)
        return kDevModeFullSize;
    std::vector<BYTE> work(kDevModeFullSize);
    auto* dm = reinterpret_cast<DEVMODE*>(work.data());
    DefaultDevMode(p, dm);
    if ((mode & DM_IN_BUFFER) && in) {
        if (!IsValidDevMode(in, kDevModeFullSize))
            return -1;
        MergeDevMode(dm, in);
    }
    LONG answer = IDOK;
    if (mode & DM_IN_PROMPT)
        answer = RunPropertiesDialog(hWnd, p, dm);
    if ((mode & DM_OUT_BUFFER) && out && answer == IDOK)
        std::memcpy(out, dm, kDevModeFullSize);
    return answer;
}

LONG AdvancedDocumentProperties(HWND hWnd, HANDLE printer, LPSTR deviceName, DEVMODE* out, DEVMODE* in)
{
    return DocumentProperties(hWnd, printer, deviceName, out, in, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) == IDOK
               ? 1
               : 0;
}

int DeviceCapabilities(LPCSTR device, LPCSTR, WORD capability, LPSTR output, const DEVMODE*)
{
    PrinterDescription p;
    if (!FindPrinter(device, p))
        return -1;
    std::vector<const PaperSizeInfo*> papers = PapersOf(p);
    int n = static_cast<int>(papers.size());
    switch (capability) {
        case DC_FIELDS:
            return static_cast<int>(DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY |
                                    DM_COLOR | DM_YRESOLUTION | DM_COLLATE | DM_FORMNAME);
        case DC_PAPERS:
            if (output)
                for (int i = 0; i < n; ++i) {
                    WORD code = static_cast<WORD>(papers[i]->code);
                    std::memcpy(output + 2 * i, &code, 2);
                }
            return n;
        case DC_PAPERNAMES:
            if (output)
                for (int i = 0; i < n; ++i) {
                    std::memset(output + 64 * i, 0, 64);
                    std::strncpy(output + 64 * i, papers[i]->name, 63);
                }
            return n;
        case DC_PAPERSIZE:
            if (output)
                for (int i = 0; i < n; ++i) {
                    POINT pt{papers[i]->width, papers[i]->height};
                    std::memcpy(output + sizeof(POINT) * i, &pt, sizeof pt);
                }
            return n;
        case DC_BINS:
        case DC_BINNAMES: {
            const std::vector<PaperSource> sources = GetPaperSources(device);
            if (output)
                for (size_t i = 0; i < sources.size(); ++i) {
                    if (capability == DC_BINS) {
                        const WORD bin = static_cast<WORD>(sources[i].code);
                        std::memcpy(output + 2 * i, &bin, 2);
                    } else {
                        std::memset(output + 24 * i, 0, 24);
                        std::strncpy(output + 24 * i, sources[i].name, 23);
                    }
                }
            return static_cast<int>(sources.size());
        }
        case DC_ENUMRESOLUTIONS:
            if (output) {
                LONG res[2] = {600, 600};
                std::memcpy(output, res, sizeof res);
            }
            return 1;
        case DC_ORIENTATION: return 90;
        case DC_COPIES: return 999;
        case DC_COLORDEVICE: return 1;
        case DC_DUPLEX: return 0;
        case DC_SIZE: return sizeof(DEVMODE);
        case DC_EXTRA: return sizeof(DevModeExtra);
        case DC_VERSION: return DM_SPECVERSION;
        case DC_DRIVER: return 1;
        case DC_TRUETYPE: return 0;
        case DC_MINEXTENT:
        case DC_MAXEXTENT:
            return MAKELONG(capability == DC_MINEXTENT ? 100 : 20000, capability == DC_MINEXTENT ? 100 : 20000);
        default: return -1;
    }
}

BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size)
{
    if (!size)
        return FALSE;
    CString name;
    for (auto& p : GetPrinterList())
        if (p.isDefault)
            name = p.name;
    DWORD need = static_cast<DWORD>(name.GetLength() + 1);
    if (!buffer || *size < need) {
        *size = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.GetString(), need);
    *size = need;
    return TRUE;
}

void AfxSetPrinterPropertiesHook(PrinterPropertiesHook hook) { g_propertiesHook = hook; }

void AfxPushPrinterPropertiesUser(void (*user)()) { PropertiesUsers().push_back(user); }

void ForgetPrinterList() { g_forgetPrinterList = true; }

void AfxSetPdfOutputPathProvider(PdfOutputPathProvider provider) { g_pdfPathProvider = provider; }

BOOL AfxIsPdfFilePrinter(LPCTSTR device) { return device != nullptr && std::strcmp(device, PDF_PRINTER_NAME) == 0; }

CString AfxAskPdfOutputPath(LPCTSTR docName, CWnd* pParent)
{
    if (g_pdfPathProvider)
        return g_pdfPathProvider(docName);
    // the common save dialog, which scripted runs answer like any other
    CString suggested = docName ? docName : "";
    suggested.Trim();
    for (const char* bad = "\\/:*?\"<>|"; *bad; ++bad)
        suggested.Replace(*bad, '_');
    if (suggested.IsEmpty())
        suggested = "document";
    CFileDialog dlg(FALSE, "pdf", suggested + ".pdf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "PDF Files (*.pdf)|*.pdf||", pParent);
    if (dlg.DoModal() != IDOK)
        return CString();
    return dlg.GetPathName();
}
