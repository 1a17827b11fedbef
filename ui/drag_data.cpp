/*
 * Looks up the stored text and keeps the single program-wide set of drag and clipboard
 * replacements.
 */
#include "ui/drag_data.h"

CString CDragData::GetText() const
{
    auto found = m_formats.find(CF_TEXT);
    return found != m_formats.end() ? CString(found->second.c_str()) : CString();
}

CDragDropPlatform& GetDragDropPlatform()
{
    static CDragDropPlatform platform;
    return platform;
}
