// CGuideWindowSession: the windows the guides show ("%window name" in their
// text), drawn by the program in a session of its own as a newcomer meets them:
// a new database of the sample data, the commands the steps name, each window
// set up as the step leaves it, then a new database started by importing a
// spreadsheet. Each window is kept as a PNG file "<wording>/<name>.png" in the
// folder given, and "windows.txt" there lists, for each, its caption and the
// texts of the controls it shows:
//
//     [BritishEnglish import-gedcom]
//     caption=Import GEDCOM
//     picture=BritishEnglish/import-gedcom.png
//     control=Select file:
//     control=Select
//     ...
//     focus=Select
//     checked=Automatic mode
//     disabled=Import...
//     text=...
//
// (the texts as the window shows them, without the mnemonics' marks; a control
// that shows a picture instead of a text is not listed): its controls, the one
// that has the focus (a list by the item chosen in it), the buttons ticked or chosen, the controls greyed, and
// every text it shows, its lists' items too. The session runs once in British
// and once in American wording, with the dates in each one's order. The
// session's documents are shown as a user's, "/home/ann/Documents".
#pragma once

#include "platform/core/core.h"

#include <functional>
#include <string>
#include <vector>

class CGuideWindowPictures;
class CWnd;

class CGuideWindowSession {
public:
    // The pictures go to `folder`; the files the steps choose (a spreadsheet, the
    // database saved) to `documents`, a folder of the session's own.
    CGuideWindowSession(const char* folder, const char* documents) : m_strFolder(folder), m_strDocuments(documents) {}

    // Draws every window in both wordings and hands each to `pictures`. FALSE with
    // what went wrong in `error`: a window that did not open as the session
    // expects, one that opened unasked, or a file that cannot be written.
    BOOL DrawWindows(CGuideWindowPictures& pictures, CString& error);

private:
    struct SHOWN {
        std::string name;
        std::string caption;
        std::string picture; // relative to the folder
        std::vector<std::string> controls;
        std::string focus;
        std::vector<std::string> checked;
        std::vector<std::string> disabled;
        std::vector<CString> texts; // every text it shows, whole
    };

    BOOL RunInWording(BOOL american, CString& error);
    // The scenes, in the order the session plays them: each opens its windows from the
    // main window's commands, keeps them, and leaves the main window as it found it.
    BOOL StartWithSampleData(CString& error);
    void AddAnimal();
    void AddLitter();
    void Print();
    void ImportGedcom();
    void ImportFromKennora();
    void Backups();
    void CheckDatabase();
    void ImportTextWithLayout();
    void ImportWithFieldError();
    void ImportWithFindings();
    void StartByImporting();
    // A spreadsheet saved as CSV in the session's documents, each "{dd/mm/yyyy}" a date
    // in the wording's order; its path.
    CString WriteSpreadsheet(const char* name, const std::vector<std::string>& rows);
    // Keeps the window as the picture of that name.
    void Keep(CWnd* window, const char* name);
    // Answers the next modal window whose texts hold `match`: `prepare` sets it up as
    // the step leaves it (and may open the windows behind its buttons), the window is
    // kept as `name` when one is given, and `finish` ends it (Cancel when there is
    // none; AFX_MODAL_KEEP_OPEN when it pressed a button that ended the window).
    void Expect(const char* match, const char* name, std::function<void(CWnd*)> prepare = nullptr,
                std::function<int(CWnd*)> finish = nullptr);

    CString m_strFolder;
    CString m_strDocuments;
    BOOL m_bAmerican = FALSE;
    std::vector<SHOWN> m_shown;
    std::vector<std::string> m_expected; // the pictures the windows expected are to give
    CString m_strFault;
};
