// Dialog templates in their Windows binary forms (DLGTEMPLATE and
// DLGTEMPLATEEX, as the resource compiler writes them and as the program
// builds them in memory), read into one description.
#pragma once

#include "platform/core/core.h"

#include <vector>

#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;

struct DialogItemInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT id = 0;
    CString className; // "BUTTON", "EDIT" ... (upper case for the predefined classes)
    CString text;
    WORD textOrdinal = 0;           // text given as a resource id (icons of static controls)
    std::vector<BYTE> creationData; // at most 65533 bytes
};

struct DialogTemplateInfo {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    CString menuName;
    WORD menuOrdinal = 0;
    CString className;
    CString caption;
    bool hasFont = false;
    int pointSize = 8;
    int weight = 400;
    bool italic = false;
    BYTE charSet = 0;
    CString faceName;
    std::vector<DialogItemInfo> items;
};

// Reads a template of `size` bytes (0: trust the template's own counts);
// FALSE for a damaged template, with the controls read before the damage in
// `info.items`.
BOOL AfxParseDialogTemplate(const void* pTemplate, DWORD size, DialogTemplateInfo& info);

// Writes a template in the DLGTEMPLATEEX form (used by the message box and
// by code that builds dialogs in memory through the description).
std::vector<BYTE> AfxBuildDialogTemplate(const DialogTemplateInfo& info);

// One visible child item of a dialog built in memory, in dialog units.
DialogItemInfo AfxMakeDialogItem(LPCTSTR lpszClass, DWORD dwStyle, int x, int y, int cx, int cy, UINT nID,
                                 LPCTSTR lpszText = "");
