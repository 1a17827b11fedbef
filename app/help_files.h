// The program's help: the help file and PDF reference in British or American
// wording, the user guide and the numbered tutorials beside the program, found
// at start-up; help topics, tutorials, the user guide and the maker's web
// pages opened from the Help menu. A help file is opened with the program the
// desktop has for it; without one the program says where its help is. A
// dialog's Help opens the user guide at the section about the dialog.
#pragma once

#include "platform/core/core.h"

// The help contexts of the Help menu's topics.
#define HELP_CONTEXT_FAQ 176073
#define HELP_CONTEXT_PREFERENCES 176074
#define HELP_CONTEXT_FIELDS 176075
#define HELP_CONTEXT_TEXT_STYLES 176076
#define HELP_CONTEXT_PROCEDURES 176078
#define HELP_CONTEXT_GLOSSARY 176079

// The class library's help commands.
#define HELP_COMMAND_CONTEXT 0x0001
#define HELP_COMMAND_FINDER 0x000B

// Fills the help paths and the tutorial list of the shell globals from the
// program folder, in the preferred language or the other one; the user guide
// and the tutorials are also looked for in the data folder the desktop install
// puts them in.
void FindHelpFiles();
// The folders the user guide and the tutorials are looked for in, in order: the
// program's folder, then "stirpex" in the user's data folder ($XDG_DATA_HOME).
void GetHelpFolders(CStringArray& folders);
// The alias of a help context (any other context unchanged).
DWORD MapHelpContext(DWORD context);
// The section of the user guide about the dialog or the Help menu's topic of a help
// context (the name it has in the guide's PDF), nullptr when the guide has none.
const char* GetGuideSectionOfHelpContext(DWORD context);
// Opens the guide at the section with the desktop's PDF viewer, when the viewer
// can be told a place; else, or without a section, at its first page.
BOOL OpenGuideAt(const char* path, const char* section);
// The program's own message when there is no help to open: where it looked for
// the user guide and the tutorials, and where else they are.
CString GetNoHelpViewerText();
void ShowNoHelpViewer();
// "Cannot locate tutorial help files", with the folders looked in.
CString GetNoTutorialsText();
// A help request: the help file at the context's topic or its default topic;
// without it the user guide (at the context's section, the help index at the
// guide's index), else the first tutorial, else the program's own message.
void ShowHelp(DWORD context, UINT command);
// The tutorial command: the chooser, or one tutorial (34301 + i: the i-th);
// without tutorials the message naming the folders looked in.
void RunTutorialCommand(UINT id);
// The user guide, PDF or help file as the user prefers when both exist.
void ShowUserGuide();
// The maker's web site; with `helpPage` its help page.
void VisitMakerWebSite(BOOL helpPage);
// The maker's web address (from the maker's domain).
CString GetMakerWebAddress();
