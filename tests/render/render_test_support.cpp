#include "tests/render/render_test_support.h"

#include "foundation/printer_names.h"
#include "foundation/term_definitions.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "render/printer_config.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::string ArtefactPath(const char* fileName)
{
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stirpex-render-artefacts-" +
                         std::to_string(getpid()); // test processes run side by side
    mkdir(folder.c_str(), 0755);
    return folder + "/" + fileName;
}

bool PressKey(const char* windowTitle, int qtKey, int qtModifiers)
{
    // The focus that the window keeps for itself: offscreen windows are not
    // always the active window.
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QString::fromUtf8(windowTitle))
            window = top;
    if (window == nullptr)
        return false;
    // Mnemonics are shortcuts of the active window.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    // A key first goes to the window's shortcuts (mnemonics), as the window
    // system delivers it; when none takes it, to the focused control.
    QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
    Qt::KeyboardModifiers modifiers(qtModifiers);
    QString text;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        text = QChar('a' + (qtKey - Qt::Key_A));
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        text = QChar('0' + (qtKey - Qt::Key_0));
    if (!qt_sendShortcutOverrideEvent(focus, 0, qtKey, modifiers, text, false, 1)) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QCoreApplication::sendEvent(focus, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(focus, &release);
    QCoreApplication::processEvents();
    return true;
}

void InstallOutputLayerWithTerms()
{
    if (GetDefaultTerminologyMap() == nullptr) {
        InitTerminology();
        SetProductTerms();
    }
    InstallOutputLayer();
}

namespace {

std::string RunPdfTool(const char* program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput().toStdString();
}

} // namespace

std::string PdfText(const std::string& path, bool layout)
{
    QStringList arguments;
    if (layout)
        arguments << "-layout";
    arguments << QString::fromStdString(path) << "-";
    return RunPdfTool("pdftotext", arguments);
}

std::string PdfInfo(const std::string& path) { return RunPdfTool("pdfinfo", {QString::fromStdString(path)}); }

CPrinterConfig PdfPrinterConfig()
{
    CPrinterConfig config;
    config.m_strDriverName = "winspool";
    config.m_strPrinterName = PDF_PRINTER_NAME;
    config.m_strPortName = "FILE:";
    HGLOBAL block = GetPrinterDefaultDevMode(PDF_PRINTER_NAME);
    config.SetDevMode(block);
    GlobalFree(block);
    return config;
}
