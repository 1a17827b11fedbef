// Printer device contexts and the document and page calls.
//
// The "PDF file" printer writes through QPdfWriter into a CSaveFile: the
// document goes to a temporary file beside the target and is renamed over it
// only when the document ends, so an aborted or failed job leaves nothing
// behind and an earlier file of that name as it was. The other printers print
// through QPrinter (CUPS), which spools a job only when it ends; told to print
// into a file, they write it as the "PDF file" printer does, on their own pages.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/paper_sources.h"
#include "platform/gui/print_job_qt.h"
#include "platform/gui/printers.h"

#include "platform/core/save_file.h"
#include "platform/core/win_error.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <cstring>
#include <memory>

using namespace gdi;

namespace {

QString ToQString(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252.c_str())); }

// What QPdfWriter writes goes into the save file through this device; a
// failed write (a full disk) is remembered so that the document is not committed.
class SaveFileDevice : public QIODevice {
public:
    explicit SaveFileDevice(CSaveFile& file) : m_file(file) { open(QIODevice::WriteOnly); }
    bool Failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        try {
            m_file.Write(data, static_cast<UINT>(size));
        } catch (CException* e) {
            AfxCatchGuard caught(e);
            m_failed = true;
            return -1;
        }
        return size;
    }

private:
    CSaveFile& m_file;
    bool m_failed = false;
};

// A document written as PDF through QPdfWriter into a save file: the file of that name
// stays as it was until the document ends well, and an aborted or failed document leaves
// nothing behind.
struct PdfFileOutput {
    std::unique_ptr<CSaveFile> file;
    std::unique_ptr<SaveFileDevice> device;
    std::unique_ptr<QPdfWriter> writer;

    bool IsOpen() const { return writer != nullptr; }
    // Begins the document in the file at `path` (the file system's spelling) on pages laid
    // out so, at `dpi`; false when the file cannot be made.
    bool Begin(DcImpl* dc, const std::string& path, const std::string& docName, const QPageLayout& layout, int dpi)
    {
        file = std::make_unique<CSaveFile>();
        if (!file->OpenNative(path)) {
            file.reset();
            return false;
        }
        device = std::make_unique<SaveFileDevice>(*file);
        writer = std::make_unique<QPdfWriter>(device.get());
        writer->setResolution(dpi);
        writer->setPageLayout(layout);
        writer->setCreator(QStringLiteral("Stirpex"));
        writer->setTitle(ToQString(docName));
        if (!dc->painter) {
            dc->painter = new QPainter;
            dc->ownsPainter = true;
        }
        if (!dc->painter->begin(writer.get())) {
            writer.reset();
            device.reset();
            file.reset(); // the temporary file goes with it
            return false;
        }
        return true;
    }
    bool NewPage() { return writer->newPage(); }
    // Ends the document and puts the file in place; false (the file left as it was) when
    // a write or the rename failed.
    bool End(DcImpl* dc)
    {
        if (dc->painter && dc->painter->isActive())
            dc->painter->end();
        writer.reset();
        bool ok = file && device && !device->Failed();
        device.reset();
        if (ok) {
            try {
                file->Commit();
            } catch (CException* e) {
                AfxCatchGuard caught(e);
                ok = false;
            }
        }
        file.reset(); // rolls back what was not committed
        return ok;
    }
    void Abort(DcImpl* dc)
    {
        if (dc->painter && dc->painter->isActive())
            dc->painter->end();
        writer.reset();
        device.reset();
        file.reset(); // the temporary file goes with it
    }
};

struct PdfJob : PrintJob {
    QPageLayout layout;
    int dpi = 600;
    PdfFileOutput pdf;

    bool StartDoc(DcImpl* dc, const std::string& docName, const std::string& output) override
    {
        std::string path = output;
        if (path.empty())
            path = CStringToUtf8(AfxAskPdfOutputPath(docName.c_str()));
        else
            path = Cp1252ToUtf8(path.c_str());
        if (path.empty())
            return false;
        return pdf.Begin(dc, path, docName, layout, dpi);
    }
    bool StartPage(DcImpl*) override { return pagesDone == 0 || pdf.NewPage(); }
    bool EndPage(DcImpl*) override { return true; }
    bool EndDoc(DcImpl* dc) override { return pdf.End(dc); }
    void AbortDoc(DcImpl* dc) override { pdf.Abort(dc); }
};

struct PrinterJob : PrintJob {
    std::unique_ptr<QPrinter> printer;
    // A document told to go into a file is written there as the PDF printer writes its
    // files, on the pages the printer lays out: not by Qt's printer, which would write
    // straight into the user's file.
    PdfFileOutput toFile;

    bool StartDoc(DcImpl* dc, const std::string& docName, const std::string& output) override
    {
        if (!output.empty())
            return toFile.Begin(dc, Cp1252ToUtf8(output.c_str()), docName, printer->pageLayout(),
                                printer->resolution());
        printer->setDocName(ToQString(docName));
        if (!dc->painter) {
            dc->painter = new QPainter;
            dc->ownsPainter = true;
        }
        return dc->painter->begin(printer.get());
    }
    bool StartPage(DcImpl*) override
    {
        if (pagesDone == 0)
            return true;
        return toFile.IsOpen() ? toFile.NewPage() : printer->newPage();
    }
    bool EndPage(DcImpl*) override { return true; }
    bool EndDoc(DcImpl* dc) override
    {
        if (toFile.IsOpen())
            return toFile.End(dc);
        if (dc->painter && dc->painter->isActive())
            return dc->painter->end();
        return false;
    }
    void AbortDoc(DcImpl* dc) override
    {
        if (toFile.IsOpen()) {
            toFile.Abort(dc);
            return;
        }
        printer->abort();
        if (dc->painter && dc->painter->isActive())
            dc->painter->end();
    }
};

// The settings to use: a valid record given by the caller, else the
// printer's defaults with the public fields of a plain record merged in.
std::vector<BYTE> SettingsFor(const PrinterDescription& p, const DEVMODE* init)
{
    std::vector<BYTE> block(kDevModeFullSize);
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    std::string name = p.name.Str();
    if (DocumentProperties(nullptr, nullptr, name.data(), dm, nullptr, DM_OUT_BUFFER) != IDOK)
        InitDevMode(dm, name.c_str(), DMPAPER_A4);
    if (init && init->dmSize == sizeof(DEVMODE)) {
        if (init->dmDriverExtra == sizeof(DevModeExtra) && IsValidDevMode(init, kDevModeFullSize)) {
            MergeDevMode(dm, init);
        } else if (init->dmDriverExtra == 0) {
            // a record without our block: take its public fields when they are sound
            std::vector<BYTE> tmp(block);
            auto* t = reinterpret_cast<DEVMODE*>(tmp.data());
            std::memcpy(t, init, sizeof(DEVMODE));
            t->dmDriverExtra = sizeof(DevModeExtra);
            SealDevMode(t);
            if (IsValidDevMode(t, kDevModeFullSize))
                MergeDevMode(dm, t);
        }
    }
    return block;
}

DcImpl* NewPrinterDc(const PrinterDescription& p, const DEVMODE* dm)
{
    int paperW = 0, paperH = 0;
    GetDevModePaperSize(dm, &paperW, &paperH);
    bool landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
    int dpiY = dm->dmYResolution > 0 ? dm->dmYResolution : (dm->dmPrintQuality > 0 ? dm->dmPrintQuality : 600);
    int dpiX = dm->dmPrintQuality > 0 ? dm->dmPrintQuality : dpiY;
    QPageSize pageSize(QSizeF(paperW / 10.0, paperH / 10.0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;

    auto* dc = new DcImpl;
    dc->kind = p.isPdf ? DcKind::Pdf : DcKind::Printer;
    dc->isPrinter = true;
    dc->bitsPixel = dm->dmColor == DMCOLOR_MONOCHROME ? 1 : 24;
    InitState(dc);
    if (p.isPdf) {
        auto job = std::make_unique<PdfJob>();
        job->layout = QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0));
        job->dpi = dpiY;
        dc->dpiX = dpiY;
        dc->dpiY = dpiY;
        // the sheet in pixels, from its size in tenths of a millimetre
        int w = static_cast<int>(std::lround((landscape ? paperH : paperW) * dpiY / 254.0));
        int h = static_cast<int>(std::lround((landscape ? paperW : paperH) * dpiY / 254.0));
        dc->physWidth = w;
        dc->physHeight = h;
        dc->width = w;
        dc->height = h;
        dc->offsetX = 0;
        dc->offsetY = 0;
        dc->job = std::move(job);
    } else {
        auto job = std::make_unique<PrinterJob>();
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(CStringToUtf8(p.name)));
        job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        job->printer->setResolution(dpiY);
        job->printer->setFullPage(false);
        job->printer->setPageSize(pageSize);
        job->printer->setPageOrientation(orientation);
        job->printer->setCopyCount(std::max<int>(1, dm->dmCopies));
        job->printer->setColorMode(dm->dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
        // The chosen paper source reaches CUPS as a job option: Qt's CUPS engine passes on
        // the name and value pairs of this property.
        const std::vector<PaperSlot> options = PaperSourceJobOptions(p.name, dm);
        if (!options.empty()) {
            const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
            QStringList pairs = job->printer->printEngine()->property(cupsOptions).toStringList();
            for (const PaperSlot& option : options)
                pairs << ToQString(option.first.GetString()) << ToQString(option.second.GetString());
            job->printer->printEngine()->setProperty(cupsOptions, pairs);
        }
        int res = job->printer->resolution();
        QPageLayout layout = job->printer->pageLayout();
        QRect full = layout.fullRectPixels(res);
        QRect paint = layout.paintRectPixels(res);
        dc->dpiX = res;
        dc->dpiY = res;
        dc->physWidth = full.width();
        dc->physHeight = full.height();
        dc->width = paint.width();
        dc->height = paint.height();
        dc->offsetX = paint.left();
        dc->offsetY = paint.top();
        (void)dpiX;
        dc->job = std::move(job);
    }
    return dc;
}

HDC CreatePrinterOrScreenDc(LPCSTR driver, LPCSTR device, const DEVMODE* init)
{
    auto isDisplay = [](LPCSTR s) { return s && std::strcmp(s, "DISPLAY") == 0; };
    if (isDisplay(driver) || isDisplay(device) || (!device && !driver))
        return GetDC(nullptr);
    PrinterDescription found;
    bool ok = false;
    for (auto& p : GetPrinterList())
        if (device && p.name == device) {
            found = p;
            ok = true;
        }
    if (!ok) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    std::vector<BYTE> settings = SettingsFor(found, init);
    return RegisterDc(NewPrinterDc(found, reinterpret_cast<const DEVMODE*>(settings.data())));
}

bool RunAbortProc(HDC hdc, DcImpl* dc)
{
    if (!dc->abortProc)
        return true;
    return dc->abortProc(hdc, 0) != FALSE;
}

} // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODE* init)
{
    return CreatePrinterOrScreenDc(driver, device, init);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODE* init)
{
    return CreatePrinterOrScreenDc(driver, device, init);
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->isPrinter)
        return SP_ERROR;
    dc->abortProc = proc;
    return 1;
}

int StartDoc(HDC hdc, const DOCINFO* di)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->job || dc->job->docOpen)
        return SP_ERROR;
    std::string name = di && di->lpszDocName ? di->lpszDocName : "";
    std::string output = di && di->lpszOutput ? di->lpszOutput : "";
    if (!dc->job->StartDoc(dc, name, output))
        return SP_ERROR;
    dc->job->docOpen = true;
    dc->job->pageOpen = false;
    dc->job->pagesDone = 0;
    static int jobId = 0;
    return ++jobId;
}

int StartPage(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->job || !dc->job->docOpen)
        return SP_ERROR;
    if (dc->job->pageOpen)
        return 1;
    if (!dc->job->StartPage(dc))
        return SP_ERROR;
    dc->job->pageOpen = true;
    return 1;
}

int EndPage(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->job || !dc->job->docOpen || !dc->job->pageOpen)
        return SP_ERROR;
    bool ok = dc->job->EndPage(dc);
    dc->job->pageOpen = false;
    ++dc->job->pagesDone;
    // the spooler asks the abort procedure while it takes the page
    if (!RunAbortProc(hdc, dc)) {
        AbortDoc(hdc);
        return SP_APPABORT;
    }
    return ok ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->job || !dc->job->docOpen)
        return SP_ERROR;
    if (dc->job->pageOpen) {
        int r = EndPage(hdc);
        if (r <= 0)
            return r;
    }
    bool ok = dc->job->EndDoc(dc);
    dc->job->docOpen = false;
    return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    DcImpl* dc = DcOf(hdc);
    if (!dc || !dc->job || !dc->job->docOpen)
        return SP_ERROR;
    dc->job->AbortDoc(dc);
    dc->job->docOpen = false;
    dc->job->pageOpen = false;
    return 1;
}
