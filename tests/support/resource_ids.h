// The numbers of the program's resources of one type (its dialog templates, its menus),
// as the program registered them: for the tests that walk every one.
#pragma once

#include "platform/core/win_resource.h"

#include <vector>

inline std::vector<UINT> ResourceIds(LPCTSTR type)
{
    std::vector<UINT> ids;
    EnumResourceNames(
        nullptr, type,
        [](HMODULE, LPCTSTR, LPTSTR name, LONG_PTR param) {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<UINT>*>(param)->push_back(
                    static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}
