#include "platform/gui/resource_loader.h"

#include "platform/rc/resource_script.h"

#include <deque>

BOOL AfxRegisterResourceScript(LPCTSTR lpszScript, LPCTSTR lpszIncludeRoot, CString* pError)
{
    // The table keeps pointers to the bytes: they live as long as the program.
    static std::deque<std::vector<std::uint8_t>> keep;
    rc::Output out;
    std::string error;
    std::string root = lpszIncludeRoot != nullptr ? lpszIncludeRoot : ".";
    if (!rc::Compile(CStringToUtf8(CString(lpszScript)), root, root, out, error)) {
        if (pError != nullptr)
            *pError = CStringFromUtf8(error);
        return FALSE;
    }
    for (rc::Resource& r : out.resources) {
        keep.push_back(std::move(r.bytes));
        const std::vector<std::uint8_t>& bytes = keep.back();
        LPCTSTR type = r.typeIsName ? static_cast<LPCTSTR>(r.typeName.c_str()) : MAKEINTRESOURCE(r.typeId);
        if (r.nameIsString)
            AfxRegisterResource(type, r.name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
        else
            AfxRegisterResource(type, static_cast<UINT>(r.id), bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    for (const rc::StringEntry& s : out.strings)
        AfxRegisterString(s.id, s.text.c_str());
    return TRUE;
}
