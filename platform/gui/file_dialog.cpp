#include "platform/gui/file_dialog.h"

#include "platform/core/scope_exit.h"
#include "platform/core/win_resource.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/native_paths_qt.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_class.h"
#include "platform/gui/window_table_qt.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include <cstring>
#include <deque>

namespace {
struct CommonAnswer {
    BOOL ok = FALSE;
    CString text;
    COLORREF color = 0;
    LOGFONT lf{};
    int size = 0;
    std::function<void(COLORREF*)> customColourEdits;
    std::function<void(CFolderBrowserWindow&)> folderUser;
    std::function<void(CFileDialog&)> fileUser;
    std::function<void()> folderDialogUser;
};
std::deque<CommonAnswer>& FileAnswers()
{
    static std::deque<CommonAnswer> q;
    return q;
}
std::deque<CommonAnswer>& FolderAnswers()
{
    static std::deque<CommonAnswer> q;
    return q;
}
std::deque<CommonAnswer>& ColorAnswers()
{
    static std::deque<CommonAnswer> q;
    return q;
}
std::deque<CommonAnswer>& FontAnswers()
{
    static std::deque<CommonAnswer> q;
    return q;
}

// The window a common dialog belongs to: the one given, else the window the user works
// in (the main window's active popup when one is open, as for any dialog without a parent).
QWidget* ParentWidget(CWnd* pParent)
{
    CWnd* p = pParent;
    if (p == nullptr) {
        p = AfxGetMainWnd();
        if (p != nullptr && p->GetSafeHwnd() != nullptr)
            p = p->GetLastActivePopup();
    }
    return p != nullptr ? QtWidgetFromHwnd(p->GetSafeHwnd()) : nullptr;
}

// The list of files shows its size, type and date columns in full: Qt makes them as wide
// as a short sample text, which cuts a size in KiB and a date with its time. They are
// widened to what the folder shown holds each time one is read, and the names take what
// they need, so that the dates stay in sight (the user may still drag the columns).
void FitDetailColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>();
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr)
        return;
    auto fit = [view]() {
        QHeaderView* header = view->header();
        view->resizeColumnToContents(0);
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int before = header->sectionSize(column);
            view->resizeColumnToContents(column);
            if (header->sectionSize(column) < before)
                header->resizeSection(column, before);
        }
    };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view, fit](const QString&) {
        // The rows of the folder are laid out after the signal.
        QTimer::singleShot(0, view, fit);
    });
}

// "Name|*.a;*.b|Other (*.c)|*.c||" -> "Name (*.a *.b);;Other (*.c)": a name that
// already ends with its pattern keeps it once.
QString QtFilter(const CString& filter)
{
    QStringList parts = AfxToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        const QString name = parts[i].trimmed();
        QString shownPattern = parts[i + 1];
        if (name.endsWith("(" + pattern + ")") || name.endsWith("(" + shownPattern + ")"))
            out << name.left(name.lastIndexOf('(')) + "(" + pattern + ")";
        else
            out << parts[i] + " (" + pattern + ")";
    }
    return out.join(";;");
}

// The folder the last file dialog was left in; a dialog that is given no folder
// starts there, or in the user's documents.
QString& LastFileDialogFolder()
{
    static QString folder;
    return folder;
}

QString DefaultFileDialogFolder()
{
    if (!LastFileDialogFolder().isEmpty() && QFileInfo(LastFileDialogFolder()).isDir())
        return LastFileDialogFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// Where the folder chooser opens for a folder: there, or in the nearest folder above it
// that is there (a folder on a removed disk, say); for none, where a file dialog would
// start. Never Qt's "Computer", a list of the disks with no folder in it.
QString FolderChooserStart(LPCTSTR lpszFolder)
{
    const QString given = AfxToQString(lpszFolder);
    for (QString folder = given.isEmpty() ? QString() : QDir::cleanPath(QDir(given).absolutePath());
         !folder.isEmpty();) {
        if (QFileInfo(folder).isDir())
            return folder;
        const QString above = QFileInfo(folder).path();
        folder = above != folder ? above : QString();
    }
    return DefaultFileDialogFolder();
}

// The answer of an unscripted dialog in a headless run.
bool Unanswered() { return QGuiApplication::platformName() == "offscreen"; }

// A hidden window of the program's set into one of Qt's dialogs while it runs: what it
// owns (a message box) shows over that dialog and takes the keys, where a box owned by a
// window behind the dialog would wait unseen.
class COwnerInQtDialog {
public:
    explicit COwnerInQtDialog(QDialog& dialog)
    {
        if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
            return;
        if (WindowRecord* record = AfxFindWindowRecord(m_wnd.m_hWnd)) {
            record->outer->setParent(&dialog);
            record->outer->hide();
        }
    }
    COwnerInQtDialog(const COwnerInQtDialog&) = delete;
    COwnerInQtDialog& operator=(const COwnerInQtDialog&) = delete;
    ~COwnerInQtDialog()
    {
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.DestroyWindow();
    }
    HWND Handle() const { return m_wnd.m_hWnd; }

private:
    CWnd m_wnd;
};

// Qt's file dialog, which takes no answer that the program cannot name: a file or folder
// whose path does not come over whole is refused in a message box over the dialog, before
// anything else is asked (a file to be replaced), and the dialog stays open for another
// choice. A folder typed or chosen where a file is asked for is entered.
class QtPathCheckingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        // Qt gives a folder's name typed in a dialog with a default extension that extension
        // ("Dogs.gzk" for "Dogs"), and then finds no such file: the folder is entered.
        auto* name = findChild<QLineEdit*>("fileNameEdit");
        const QFileInfo typed(directory(), name != nullptr ? name->text() : QString());
        if (fileMode() != QFileDialog::Directory && name != nullptr && !name->text().isEmpty() && typed.isDir()) {
            setDirectory(typed.absoluteFilePath());
            name->clear();
            return;
        }
        const QStringList chosen = selectedFiles();
        const bool entersFolder =
            fileMode() != QFileDialog::Directory && chosen.size() == 1 && QFileInfo(chosen.first()).isDir();
        std::vector<CNativePathText> unkept;
        for (const QString& path : chosen) {
            CNativePathText text = AfxPathFromQString(path);
            if (!text.IsWhole())
                unkept.push_back(std::move(text));
        }
        if (entersFolder || unkept.empty()) {
            QFileDialog::accept();
            return;
        }
        {
            COwnerInQtDialog owner(*this);
            setEnabled(false);
            AfxRefuseUnkeptPaths(owner.Handle(), unkept);
            setEnabled(true);
        }
        activateWindow();
        if (name != nullptr)
            name->setFocus(Qt::OtherFocusReason);
    }
};
} // namespace

void AfxPushFileDialogAnswer(LPCTSTR lpszPath)
{
    CommonAnswer a;
    a.text = lpszPath != nullptr ? lpszPath : "";
    a.ok = !a.text.IsEmpty();
    FileAnswers().push_back(a);
}

void AfxPushFileDialogUser(std::function<void(CFileDialog& dialog)> user)
{
    CommonAnswer a;
    a.fileUser = std::move(user);
    FileAnswers().push_back(a);
}

void AfxPushFolderAnswer(LPCTSTR lpszFolder, std::function<void(CFolderBrowserWindow& browser)> user)
{
    CommonAnswer a;
    a.text = lpszFolder != nullptr ? lpszFolder : "";
    a.ok = !a.text.IsEmpty();
    a.folderUser = std::move(user);
    FolderAnswers().push_back(a);
}

void AfxPushFolderDialogUser(std::function<void()> user)
{
    CommonAnswer a;
    a.folderDialogUser = std::move(user);
    FolderAnswers().push_back(a);
}

void AfxPushColorAnswer(BOOL bOK, COLORREF color, std::function<void(COLORREF* customColours)> userEdits)
{
    CommonAnswer a;
    a.ok = bOK;
    a.color = color;
    a.customColourEdits = std::move(userEdits);
    ColorAnswers().push_back(a);
}

void AfxPushFontAnswer(BOOL bOK, const LOGFONT* plf, int nPointSizeTenths)
{
    CommonAnswer a;
    a.ok = bOK;
    if (plf != nullptr)
        a.lf = *plf;
    a.size = nPointSizeTenths;
    FontAnswers().push_back(a);
}

// ---------------------------------------------------------------- files

// The Qt dialog while it runs, and the file selected in it.
class CFileDialogRun {
public:
    QFileDialog* dialog;
    QString current;
};

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    m_szFileName[0] = '\0';
    if (lpszFileName != nullptr)
        strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    m_szFileName[sizeof m_szFileName - 1] = '\0';
    m_strFilter = lpszFilter != nullptr ? lpszFilter : "";
    m_strDefExt = lpszDefExt != nullptr ? lpszDefExt : "";
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.nFilterIndex = 1;
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    m_paths.RemoveAll();
    std::function<void(CFileDialog&)> user;
    if (!FileAnswers().empty()) {
        CommonAnswer a = FileAnswers().front();
        FileAnswers().pop_front();
        if (!a.fileUser) {
            if (!a.ok)
                return IDCANCEL;
            // The default extension goes onto a name without one.
            CString chosen = a.text;
            if (!m_strDefExt.IsEmpty() && QFileInfo(AfxToQString(chosen)).suffix().isEmpty())
                chosen += "." + m_strDefExt;
            m_paths.Add(chosen);
        }
        user = std::move(a.fileUser);
    } else if (Unanswered()) {
        return IDCANCEL;
    }
    if (m_paths.GetSize() == 0 && RunDialog(user) != IDOK)
        return IDCANCEL;
    strncpy(m_szFileName, m_paths[0], sizeof m_szFileName - 1);
    m_szFileName[sizeof m_szFileName - 1] = '\0';
    return IDOK;
}

INT_PTR CFileDialog::RunDialog(const std::function<void(CFileDialog&)>& user)
{
    QString title = AfxToQString(m_ofn.lpstrTitle != nullptr ? CString(m_ofn.lpstrTitle) : m_strTitle);
    QString dir = AfxToQString(m_ofn.lpstrInitialDir != nullptr ? CString(m_ofn.lpstrInitialDir) : m_strInitialDir);
    const QString name = AfxToQString(m_szFileName);
    // A name with its own folder says where to start; otherwise the given folder, the
    // last one used or the user's documents (never the process's working folder).
    if (dir.isEmpty() && !QFileInfo(name).isAbsolute())
        dir = DefaultFileDialogFolder();
    QString start = dir.isEmpty() ? name : dir + "/" + name;
    QString filter = QtFilter(m_ofn.lpstrFilter != nullptr ? CString(m_ofn.lpstrFilter) : m_strFilter);
    QtPathCheckingFileDialog dlg(ParentWidget(m_pParentWnd), title, start, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_bOpenFileDialog)
        dlg.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                        : (m_ofn.Flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_strDefExt.IsEmpty())
        dlg.setDefaultSuffix(AfxToQString(m_strDefExt));
    FitDetailColumns(dlg);

    CFileDialogRun run{&dlg, QString()};
    m_pRun = &run;
    const ScopeExit ended([this] {
        if (m_hWnd != nullptr)
            DestroyWindow();
        m_pRun = nullptr;
    });
    if (!CreateChildDialog())
        return IDCANCEL;
    // The file the dialog opens on counts as selected, as each one after it.
    auto selected = [this, &run](const QString& path) {
        run.current = path;
        OnFileNameChange();
    };
    const QStringList initial = dlg.selectedFiles();
    if (!initial.isEmpty() && QFileInfo(initial.first()).isFile())
        selected(initial.first());
    QObject::connect(&dlg, &QFileDialog::currentChanged, &dlg, selected);
    if (user)
        QTimer::singleShot(0, &dlg, [this, &dlg, &user] {
            user(*this);
            if (dlg.isVisible())
                dlg.reject();
        });
    if (AfxExecQtDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return IDCANCEL;
    for (const QString& f : dlg.selectedFiles())
        m_paths.Add(AfxFromQString(f));
    LastFileDialogFolder() = QFileInfo(dlg.selectedFiles().first()).absolutePath();
    return IDOK;
}

BOOL CFileDialog::CreateChildDialog()
{
    DialogTemplateInfo info;
    if (m_ofn.Flags & OFN_ENABLETEMPLATE) {
        HRSRC found = ::FindResource(nullptr, m_ofn.lpTemplateName, RT_DIALOG);
        if (found == nullptr || !AfxParseDialogTemplate(::LockResource(::LoadResource(nullptr, found)),
                                                        ::SizeofResource(nullptr, found), info))
            return FALSE;
    }
    // With a place for the dialog's own controls, what lies right of it shows
    // in a column beside them; without one, the template's controls go below.
    bool beside = false;
    const auto place =
        std::find_if(info.items.begin(), info.items.end(), [](const DialogItemInfo& item) { return item.id == stc32; });
    if (place != info.items.end()) {
        const int edge = place->x + place->cx;
        info.items.erase(place);
        for (DialogItemInfo& item : info.items)
            item.x = std::max(0, item.x - edge);
        info.cx = std::max(0, info.cx - edge);
        beside = true;
    }
    info.style =
        (info.style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) | WS_POPUP;
    info.x = info.y = 0;
    const std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    if (!CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr, nullptr))
        return FALSE;
    WindowRecord* record = AfxFindWindowRecord(m_hWnd);
    QWidget* child = record != nullptr ? record->outer.data() : nullptr;
    if (child == nullptr)
        return FALSE;
    QFileDialog* dialog = m_pRun->dialog;
    child->setParent(dialog); // a part of the dialog, no longer a window of its own
    child->setFixedSize(child->size());
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        if (beside)
            grid->addWidget(child, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
        else
            grid->addWidget(child, grid->rowCount(), 0, 1, grid->columnCount());
    }
    child->setVisible(info.cx > 0 && info.cy > 0);
    // The child's mnemonics work from anywhere in the dialog, with Alt, as
    // those of the dialog's own controls do.
    for (HWND control = ::GetWindow(m_hWnd, GW_CHILD); control != nullptr;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        CString text;
        CWnd::FromHandle(control)->GetWindowText(text);
        const int amp = text.Find('&');
        if (amp < 0 || amp + 1 >= text.GetLength() || text[amp + 1] == '&')
            continue;
        const char letter = static_cast<char>(tolower(static_cast<unsigned char>(text[amp + 1])));
        auto* shortcut = new QShortcut(QKeySequence(QString("Alt+") + QChar(letter)), dialog);
        const HWND hDlg = m_hWnd;
        QObject::connect(shortcut, &QShortcut::activated, dialog, [hDlg, letter] {
            MSG msg{};
            msg.hwnd = hDlg;
            msg.message = WM_SYSCHAR;
            msg.wParam = static_cast<WPARAM>(static_cast<unsigned char>(letter));
            ::IsDialogMessage(hDlg, &msg);
        });
    }
    return TRUE;
}

void CFileDialog::SetControlText(int nID, LPCTSTR lpszText)
{
    if (m_pRun == nullptr)
        return;
    if (nID == IDOK)
        m_pRun->dialog->setLabelText(QFileDialog::Accept, AfxToQString(lpszText));
    else if (nID == IDCANCEL)
        m_pRun->dialog->setLabelText(QFileDialog::Reject, AfxToQString(lpszText));
}

void CFileDialog::OnOK()
{
    // The file dialog's own accept, which checks the name as its OK button does.
    if (m_pRun != nullptr)
        static_cast<QDialog*>(m_pRun->dialog)->accept();
}

void CFileDialog::OnCancel()
{
    if (m_pRun != nullptr)
        m_pRun->dialog->reject();
}

CString CFileDialog::GetPathName() const
{
    if (m_pRun != nullptr) {
        // A file the program cannot name is no file it could look at.
        const CNativePathText selected = AfxPathFromQString(m_pRun->current);
        return selected.IsWhole() ? selected.text : CString();
    }
    return m_paths.GetSize() > 0 ? m_paths[0] : CString(m_szFileName);
}

CString CFileDialog::GetFileName() const
{
    CString p = GetPathName();
    int slash = p.ReverseFind('/');
    return slash >= 0 ? p.Mid(slash + 1) : p;
}

CString CFileDialog::GetFileExt() const
{
    CString n = GetFileName();
    int dot = n.ReverseFind('.');
    return dot >= 0 ? n.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString n = GetFileName();
    int dot = n.ReverseFind('.');
    return dot >= 0 ? n.Left(dot) : n;
}

CString CFileDialog::GetFolderPath() const
{
    CString p = GetPathName();
    int slash = p.ReverseFind('/');
    return slash >= 0 ? p.Left(slash) : CString();
}

POSITION CFileDialog::GetStartPosition() const
{
    return m_paths.GetSize() > 0 ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    auto i = static_cast<INT_PTR>(reinterpret_cast<uintptr_t>(pos)) - 1;
    CString p = i < m_paths.GetSize() ? m_paths[i] : CString();
    pos = i + 1 < m_paths.GetSize() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 2)) : nullptr;
    return p;
}

namespace {

// The chooser over Qt's folder dialog, with a status line of its own below the
// folders; without a dialog (scripted answers) the status line is only kept.
class CQtFolderBrowser : public CFolderBrowserWindow {
public:
    CQtFolderBrowser(CFolderBrowserEvents* events, QFileDialog* dialog) : m_events(events), m_dialog(dialog)
    {
        if (m_dialog == nullptr)
            return;
        m_status = new QLabel(m_dialog);
        if (auto* grid = qobject_cast<QGridLayout*>(m_dialog->layout()))
            grid->addWidget(m_status, grid->rowCount(), 0, 1, grid->columnCount());
        else if (m_dialog->layout() != nullptr)
            m_dialog->layout()->addWidget(m_status);
        auto changed = [this](const QString& path) {
            if (!path.isEmpty() && QFileInfo(path).isDir())
                Changed(AfxFromQString(QDir::cleanPath(path)));
        };
        QObject::connect(m_dialog, &QFileDialog::currentChanged, m_dialog, changed);
        QObject::connect(m_dialog, &QFileDialog::directoryEntered, m_dialog, changed);
    }
    void SetStatusText(LPCTSTR lpszText) override
    {
        m_text = lpszText != nullptr ? lpszText : "";
        if (m_status != nullptr)
            m_status->setText(AfxToQString(m_text));
    }
    CString GetStatusText() const override { return m_text; }
    void SetSelection(LPCTSTR lpszFolder) override
    {
        const CString folder = lpszFolder != nullptr ? lpszFolder : "";
        if (m_dialog != nullptr)
            m_dialog->setDirectory(FolderChooserStart(folder)); // heard through directoryEntered
        else
            Changed(folder);
    }
    void Changed(const CString& folder)
    {
        if (m_events != nullptr && folder != m_selected) {
            m_selected = folder;
            m_events->OnSelChanged(*this, folder);
        }
    }

private:
    CFolderBrowserEvents* m_events;
    QFileDialog* m_dialog;
    QLabel* m_status = nullptr;
    CString m_text;
    CString m_selected;
};

} // namespace

CString AfxChooseFolder(CWnd* pParent, LPCTSTR lpszTitle, LPCTSTR lpszInitialFolder, CFolderBrowserEvents* pEvents)
{
    std::function<void()> user;
    if (!FolderAnswers().empty() && FolderAnswers().front().folderDialogUser) {
        user = std::move(FolderAnswers().front().folderDialogUser);
        FolderAnswers().pop_front();
    } else if (!FolderAnswers().empty()) {
        CommonAnswer a = FolderAnswers().front();
        FolderAnswers().pop_front();
        CQtFolderBrowser browser(pEvents, nullptr);
        if (pEvents != nullptr)
            pEvents->OnInitialized(browser);
        if (a.folderUser)
            a.folderUser(browser);
        if (a.ok)
            browser.SetSelection(a.text);
        return a.ok ? a.text : CString();
    } else if (Unanswered()) {
        return CString();
    }
    QtPathCheckingFileDialog dialog(ParentWidget(pParent), AfxToQString(lpszTitle),
                                    FolderChooserStart(lpszInitialFolder));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    CQtFolderBrowser browser(pEvents, &dialog);
    if (pEvents != nullptr)
        pEvents->OnInitialized(browser);
    if (user)
        QTimer::singleShot(0, &dialog, [&dialog, &user] {
            user();
            if (dialog.isVisible())
                dialog.reject();
        });
    if (AfxExecQtDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return AfxFromQString(dialog.selectedFiles().first());
}

// ---------------------------------------------------------------- colours and fonts
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_color(clrInit), m_pParentWnd(pParentWnd)
{
    m_cc.Flags = dwFlags;
}

namespace {

// The dialog's own table of 16 custom colours is Qt's one table; the caller's
// colours are put into it before the dialog shows and read back after it ends.
QColor QtColour(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

COLORREF ColourRef(const QColor& colour)
{
    return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()), static_cast<BYTE>(colour.blue()));
}

void OfferCustomColours(const COLORREF* colours)
{
    for (int i = 0; colours != nullptr && i < 16; ++i)
        QColorDialog::setCustomColor(i, QtColour(colours[i]));
}

void TakeBackCustomColours(COLORREF* colours)
{
    for (int i = 0; colours != nullptr && i < 16; ++i)
        colours[i] = ColourRef(QColorDialog::customColor(i));
}

} // namespace

INT_PTR CColorDialog::DoModal()
{
    OfferCustomColours(m_cc.lpCustColors);
    INT_PTR result = IDCANCEL;
    if (!ColorAnswers().empty()) {
        CommonAnswer a = ColorAnswers().front();
        ColorAnswers().pop_front();
        if (a.customColourEdits) {
            COLORREF shown[16];
            TakeBackCustomColours(shown);
            a.customColourEdits(shown);
            OfferCustomColours(shown);
        }
        if (a.ok)
            m_color = a.color;
        result = a.ok ? IDOK : IDCANCEL;
    } else if (!Unanswered()) {
        QColorDialog dialog(QtColour(m_color), ParentWidget(m_pParentWnd));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (AfxExecQtDialog(dialog) == QDialog::Accepted && dialog.selectedColor().isValid()) {
            m_color = ColourRef(dialog.selectedColor());
            result = IDOK;
        }
    }
    TakeBackCustomColours(m_cc.lpCustColors);
    return result;
}

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD, void*, CWnd* pParentWnd)
    : m_lf{}, m_nPointSize(100), m_color(0), m_pParentWnd(pParentWnd)
{
    if (lplfInitial != nullptr)
        m_lf = *lplfInitial;
}

INT_PTR CFontDialog::DoModal()
{
    if (!FontAnswers().empty()) {
        CommonAnswer a = FontAnswers().front();
        FontAnswers().pop_front();
        if (a.ok) {
            m_lf = a.lf;
            m_nPointSize = a.size;
        }
        return a.ok ? IDOK : IDCANCEL;
    }
    if (Unanswered())
        return IDCANCEL;
    QFontDialog dialog(QFont(AfxToQString(m_lf.lfFaceName)), ParentWidget(m_pParentWnd));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (AfxExecQtDialog(dialog) != QDialog::Accepted)
        return IDCANCEL;
    const QFont f = dialog.selectedFont();
    CString face = AfxFromQString(f.family());
    strncpy(m_lf.lfFaceName, face, LF_FACESIZE - 1);
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_nPointSize = static_cast<int>(f.pointSizeF() * 10);
    m_lf.lfHeight = -::MulDiv(m_nPointSize, 96, 720);
    m_lf.lfWeight = f.bold() ? FW_BOLD : FW_NORMAL;
    m_lf.lfItalic = f.italic() ? 1 : 0;
    return IDOK;
}
