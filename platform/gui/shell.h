// Shell services: opening files and links with the desktop's handler
// (xdg-open, given the target as one argument, never through a shell),
// special folders from the XDG folders, and the folder chooser.
#pragma once

#include "platform/core/core.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_FLAG_CREATE 0x8000

// Answers a value above 32 on success, as Windows does; SE_ERR_xxx else.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory,
                       int nShowCmd);
// The folder of a CSIDL_ kind; creates it when asked (CSIDL_FLAG_CREATE or fCreate). FALSE
// for a folder whose path the program cannot carry whole (documents named in Cyrillic).
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPTSTR lpszPath, int csidl, BOOL fCreate);
// The folder of a CSIDL_ kind as the desktop names it, also when the program cannot
// carry its path whole (to name it in a refusal); empty text for a kind it has none of.
CNativePathText AfxGetSpecialFolderNativePath(int csidl);

// The command the shell would run (tests): the program and its one argument.
// FALSE when the target is refused (a link with a scheme other than http,
// https, mailto, ftp or file).
BOOL AfxShellOpenCommand(LPCTSTR lpFile, CString& program, CString& argument);
// Tests replace the launcher; it answers TRUE when the program started.
typedef BOOL (*AfxShellLauncher)(const CString& program, const CString& argument);
void AfxSetShellLauncher(AfxShellLauncher launcher);

// Starts a program with its arguments, each passed to it as it is (never through a
// shell); TRUE when it started. Tests replace the starter.
typedef BOOL (*AfxProgramStarter)(const CString& program, const CStringArray& arguments);
void AfxSetProgramStarter(AfxProgramStarter starter);
BOOL AfxStartProgram(const CString& program, const CStringArray& arguments);
// The desktop entry of the application the desktop opens a MIME type with
// ("org.gnome.Evince.desktop", as xdg-mime answers), empty when it has none.
// Tests replace the finder.
typedef CString (*AfxDefaultApplicationFinder)(const char* mimeType);
void AfxSetDefaultApplicationFinder(AfxDefaultApplicationFinder finder);
CString AfxDefaultApplicationFor(const char* mimeType);
