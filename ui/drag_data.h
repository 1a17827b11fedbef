// The data carried by a drag or the clipboard between the toolkit's
// controls: clipboard formats with their bytes. It stands for both the data
// source being filled and the data object being read.
#pragma once

#include "platform/core/afx.h"

class CWnd;

#include <map>
#include <string>

typedef DWORD DROPEFFECT;
#ifndef DROPEFFECT_NONE
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#endif
#ifndef CF_TEXT
#define CF_TEXT 1
#endif

class CDragData {
public:
    void SetText(const char* text) { m_formats[CF_TEXT] = text != nullptr ? text : ""; }
    BOOL IsDataAvailable(UINT format) const { return m_formats.count(format) != 0; }
    // The text of CF_TEXT (empty when there is none).
    CString GetText() const;
    void Empty() { m_formats.clear(); }

private:
    std::map<UINT, std::string> m_formats;
};

// Replacements of the drag loop and the clipboard (tests, special hosts).
// Unset: the platform's drag and drop and clipboard are used.
struct CDragDropPlatform {
    DROPEFFECT (*doDragDrop)(CWnd* source, CDragData& data, DROPEFFECT effects) = nullptr;
    BOOL (*setClipboard)(const CDragData& data) = nullptr;
    BOOL (*getClipboard)(CDragData& data) = nullptr;
};
CDragDropPlatform& GetDragDropPlatform();
