/*
 * Maps Windows-style shell calls onto detached Qt processes and XDG folder lookups. ShellExecute
 * lets AfxShellOpenCommand check and convert the target, makes sure that a plain path exists, then
 * hands the command to the launcher. The launcher, the program starter and the default-application
 * finder are function pointers in shared state, each starting out with a working default. Both
 * special-folder functions take their path from SpecialFolderPath, but only SHGetSpecialFolderPath
 * can create the folder.
 */
#include "platform/gui/shell.h"

#include "platform/gui/native_paths_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>

namespace {

BOOL DefaultLauncher(const CString& program, const CString& argument)
{
    // TRUE says only that the process started; the detached program's own result is never seen
    // here.
    return QProcess::startDetached(AfxToQString(program), QStringList{AfxToQString(argument)}) ? TRUE : FALSE;
}

AfxShellLauncher g_launcher = &DefaultLauncher;

BOOL DefaultStarter(const CString& program, const CStringArray& arguments)
{
    QStringList list;
    for (int i = 0; i < arguments.GetSize(); ++i)
        list << AfxToQString(arguments[i]);
    return QProcess::startDetached(AfxToQString(program), list) ? TRUE : FALSE;
}

AfxProgramStarter g_starter = &DefaultStarter;

CString DefaultApplicationFinder(const char* mimeType)
{
    QProcess query;
    query.start("xdg-mime", {"query", "default", QString::fromUtf8(mimeType != nullptr ? mimeType : "")});
    // A finder that cannot start, takes longer than 3 seconds, crashes or exits with an error
    // counts as no answer. The caller is blocked for up to that time.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return CString();
    }
    // The answer arrives with a line end, which must go before it can be compared as a name.
    return AfxFromQString(QString::fromUtf8(query.readAllStandardOutput()).trimmed());
}

AfxDefaultApplicationFinder g_finder = &DefaultApplicationFinder;

bool HasScheme(const QString& s)
{
    // "C:\a.txt" has its colon at 1 and is a path, "mailto:x" has it at 6 and is a link, and
    // "a/b:c" fails on the "/".
    int colon = s.indexOf(':');
    if (colon <= 1)
        return false; // no scheme, or a drive letter of a Windows path
    for (int i = 0; i < colon; ++i)
        if (!s[i].isLetterOrNumber() && s[i] != '+' && s[i] != '-' && s[i] != '.')
            return false;
    return true;
}

} // namespace

// Null puts the default back, so g_launcher can be called without a check; the other two setters
// keep the same rule.
void AfxSetShellLauncher(AfxShellLauncher launcher) { g_launcher = launcher != nullptr ? launcher : &DefaultLauncher; }

void AfxSetProgramStarter(AfxProgramStarter starter) { g_starter = starter != nullptr ? starter : &DefaultStarter; }

BOOL AfxStartProgram(const CString& program, const CStringArray& arguments)
{
    // An empty program name fails here and never reaches the starter.
    return !program.IsEmpty() && g_starter(program, arguments);
}

void AfxSetDefaultApplicationFinder(AfxDefaultApplicationFinder finder)
{
    g_finder = finder != nullptr ? finder : &DefaultApplicationFinder;
}

CString AfxDefaultApplicationFor(const char* mimeType) { return g_finder(mimeType); }

// The outputs are written only on success; a refused target leaves both as they were.
BOOL AfxShellOpenCommand(LPCTSTR lpFile, CString& program, CString& argument)
{
    QString target = AfxToQString(lpFile).trimmed();
    if (target.isEmpty())
        return FALSE;
    if (target.startsWith("www.", Qt::CaseInsensitive))
        target = "http://" + target;
    if (HasScheme(target)) {
        // Only the schemes of documents and links are opened; anything else
        // could run a program of an outsider's choosing.
        QString scheme = target.left(target.indexOf(':')).toLower();
        static const QStringList allowed{"http", "https", "mailto", "ftp", "file"};
        if (!allowed.contains(scheme))
            return FALSE;
        argument = AfxFromQString(QUrl(target).toString(QUrl::FullyEncoded));
        // A mailto link replaces the encoded form with the text as given, so its characters reach
        // the mail program without re-encoding.
        if (scheme == "mailto")
            argument = AfxFromQString(target);
    } else {
        argument = AfxFromQString(target);
    }
    program = "xdg-open";
    return TRUE;
}

HINSTANCE ShellExecute(HWND, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR, LPCTSTR, int)
{
    auto code = [](uintptr_t v) { return reinterpret_cast<HINSTANCE>(v); };
    // A null operation means the default one. The accepted verbs all lead to the same command, so
    // "print" opens the target just as "open" does.
    if (lpOperation != nullptr && strcasecmp(lpOperation, "open") != 0 && strcasecmp(lpOperation, "edit") != 0 &&
        strcasecmp(lpOperation, "print") != 0 && strcasecmp(lpOperation, "explore") != 0)
        return code(SE_ERR_NOASSOC);
    CString program, argument;
    if (!AfxShellOpenCommand(lpFile, program, argument))
        return code(SE_ERR_ACCESSDENIED);
    QString target = AfxToQString(argument);
    // Existence is checked for plain paths only; a "file:" link passes on with its scheme.
    if (!HasScheme(target) && !QFileInfo::exists(target))
        return code(SE_ERR_FNF);
    return g_launcher(program, argument) ? code(42) : code(SE_ERR_NOASSOC);
}

namespace {

QString SpecialFolderPath(int csidl)
{
    // The mask drops flag bits: CSIDL_APPDATA with CSIDL_FLAG_CREATE is 0x801a and still selects
    // 0x1a.
    switch (csidl & 0xFF) {
        case CSIDL_DESKTOP: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        case CSIDL_PERSONAL:
        case CSIDL_COMMON_DOCUMENTS: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        case CSIDL_MYPICTURES: return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        case CSIDL_APPDATA:
        case CSIDL_COMMON_APPDATA: return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        case CSIDL_LOCAL_APPDATA: return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        case CSIDL_PROFILE: return QDir::homePath();
        case CSIDL_PROGRAM_FILES: return QCoreApplication::applicationDirPath();
        default: return QString();
    }
}

} // namespace

CNativePathText AfxGetSpecialFolderNativePath(int csidl)
{
    const QString path = SpecialFolderPath(csidl);
    return path.isEmpty() ? CNativePathText() : AfxPathFromQString(path);
}

BOOL SHGetSpecialFolderPath(HWND, LPTSTR lpszPath, int csidl, BOOL fCreate)
{
    if (lpszPath == nullptr)
        return FALSE;
    bool create = fCreate || (csidl & CSIDL_FLAG_CREATE);
    const QString path = SpecialFolderPath(csidl);
    if (path.isEmpty())
        return FALSE;
    const CNativePathText p = AfxPathFromQString(path);
    // The caller's buffer must hold MAX_PATH characters. A length of MAX_PATH is already too long,
    // as the terminating null needs a place. Testing this before mkpath means a path refused here
    // leaves no new folder behind.
    if (!p.IsWhole() || p.text.GetLength() >= MAX_PATH)
        return FALSE;
    if (create && !QDir().mkpath(path))
        return FALSE;
    std::strcpy(lpszPath, p.text);
    return TRUE;
}
