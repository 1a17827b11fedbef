// How a progress window is laid out, read back from the window: its parts (icon, message,
// bar, button, status line, picture) each lie inside the client area and none overlaps
// another, the message and the status line have room for their texts as they are now, and
// no empty row is left above the parts (the top margin is no wider than the side one).
// Header only: it needs the toolkit, which the shared test support does not link.
#pragma once

#include "platform/gui/paint_dc.h"
#include "ui/interface_fonts.h"
#include "ui/progress_wnd.h"

#include <algorithm>

#include <string>
#include <vector>

// The faults of the window's layout, one per line; empty when it is sound.
inline std::string ProgressLayoutFaults(CProgressWnd& wnd)
{
    if (wnd.GetSafeHwnd() == nullptr)
        return "no window\n";
    CRect client;
    wnd.GetClientRect(&client);
    struct Part {
        const char* name;
        CRect rect;
    };
    std::vector<Part> parts;
    if (!wnd.m_strMessage.IsEmpty())
        parts.push_back({"message", wnd.m_rectMessage});
    // The controls where they stand, not where they were meant to.
    const auto placed = [&](const char* name, CWnd& control) {
        if (control.GetSafeHwnd() == nullptr)
            return;
        CRect rect;
        control.GetWindowRect(&rect);
        wnd.ScreenToClient(&rect);
        parts.push_back({name, rect});
    };
    placed("icon", wnd.m_icon);
    placed("bar", wnd.m_progress);
    placed("button", wnd.m_button);
    if (wnd.m_nFlags & PWF_STATUS)
        parts.push_back({"status", wnd.m_rectStatus});
    if (wnd.m_pPicture != nullptr)
        parts.push_back({"picture", wnd.m_rectPicture});
    const auto text = [](const CRect& rect) {
        return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
               "," + std::to_string(rect.bottom) + ")";
    };
    std::string faults;
    for (size_t i = 0; i < parts.size(); ++i) {
        const CRect& rect = parts[i].rect;
        if (rect.IsRectEmpty())
            faults += std::string(parts[i].name) + " is empty\n";
        CRect inside;
        if (!inside.IntersectRect(&rect, &client) || inside != rect)
            faults += std::string(parts[i].name) + " " + text(rect) + " passes the client area " + text(client) + "\n";
        for (size_t j = i + 1; j < parts.size(); ++j) {
            CRect common;
            if (common.IntersectRect(&rect, &parts[j].rect))
                faults += std::string(parts[i].name) + " " + text(rect) + " overlaps " + parts[j].name + " " +
                          text(parts[j].rect) + "\n";
        }
    }
    // The texts as the window draws them, in its large bold font.
    const auto room = [&](const char* name, const CString& value, const CRect& rect, UINT flags) {
        if (value.IsEmpty())
            return;
        CWindowDC dc(&wnd);
        CFont* old = dc.SelectObject(GetLargeBoldInterfaceFont());
        CRect needed(0, 0, rect.Width(), 0);
        dc.DrawText(value, &needed, flags | DT_CALCRECT);
        dc.SelectObject(old);
        if (needed.Height() > rect.Height() || needed.Width() > rect.Width())
            faults += std::string(name) + " '" + value.GetString() + "' needs " + std::to_string(needed.Width()) + "x" +
                      std::to_string(needed.Height()) + " but has " + text(rect) + "\n";
    };
    room("message", wnd.m_strMessage, wnd.m_rectMessage, DT_WORDBREAK | DT_NOPREFIX);
    if (wnd.m_nFlags & PWF_STATUS)
        room("status", wnd.m_strStatus, wnd.m_rectStatus, wnd.m_nStatusFlags);
    // The text column (message, bar, button, status line) starts at the top margin.
    int left = client.right, top = client.bottom;
    for (const Part& part : parts) {
        left = std::min(left, static_cast<int>(part.rect.left));
        if (std::string(part.name) != "icon" && std::string(part.name) != "picture")
            top = std::min(top, static_cast<int>(part.rect.top));
    }
    if (top < client.bottom && top > left)
        faults += "an empty row of " + std::to_string(top - left) + " pixels above the text column\n";
    return faults;
}
