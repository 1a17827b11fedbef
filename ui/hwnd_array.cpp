/*
 * Enables or destroys a group of windows by handle, skipping those that no longer exist.
 */
#include "ui/hwnd_array.h"

#include "platform/gui/window_api.h"

CHWndArray::~CHWndArray()
{
    if (m_bDestroyOnDelete)
        DestroyAll();
}

void CHWndArray::DestroyAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        // Destroying one window also destroys its children, which may be listed later.
        if (::IsWindow(GetAt(i)))
            ::DestroyWindow(GetAt(i));
    }
    RemoveAll();
}

void CHWndArray::EnableAll(BOOL enable)
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (::IsWindow(GetAt(i)))
            ::EnableWindow(GetAt(i), enable);
    }
}
