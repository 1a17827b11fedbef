#include "platform/core/win_resource.h"

#include "platform/core/byte_order.h"
#include "platform/core/exception.h"
#include "platform/core/win_error.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A type or a name: an id, or an upper-cased text.
struct ResourceName {
    bool isId = true;
    UINT id = 0;
    std::string text;

    bool operator<(const ResourceName& o) const
    {
        if (isId != o.isId)
            return isId;
        return isId ? id < o.id : text < o.text;
    }
};

ResourceName MakeName(LPCTSTR p)
{
    ResourceName n;
    if (IS_INTRESOURCE(p)) {
        n.id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(p));
        return n;
    }
    if (p[0] == '#' && p[1] != '\0') {
        UINT id = 0;
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9' && id <= 0xFFFF)
            id = id * 10 + static_cast<UINT>(*q++ - '0');
        if (*q == '\0' && id <= 0xFFFF) {
            n.id = id;
            return n;
        }
    }
    n.isId = false;
    for (const char* q = p; *q != '\0'; ++q)
        n.text += CharUpper1252(*q);
    return n;
}

struct Resource {
    const void* bytes = nullptr;
    DWORD size = 0;
    std::string ownBytes; // the bytes themselves
};

struct ResourceTable {
    std::recursive_mutex mutex;
    std::map<std::pair<ResourceName, ResourceName>, std::unique_ptr<Resource>> resources;
    std::map<UINT, std::string> strings;
    std::map<UINT, std::unique_ptr<Resource>> blocks; // built on demand, kept for the handles
};

ResourceTable& Table()
{
    static ResourceTable table;
    return table;
}

AfxResourceTextHook g_textHook = nullptr;

const ResourceName kStringType = MakeName(RT_STRING);

// Our texts keep each byte as the code unit of the same value; a unit above
// 255 (from elsewhere) goes through the code page.
char NarrowUnit(WORD unit)
{
    if (unit < 256)
        return static_cast<char>(unit);
    const int b = UnicodeToCp1252(unit);
    return b >= 0 ? static_cast<char>(b) : '?';
}

void SplitStringBlock(ResourceTable& t, UINT block, const void* bytes, DWORD size)
{
    if (block == 0)
        return;
    const auto* p = static_cast<const BYTE*>(bytes);
    DWORD pos = 0;
    for (UINT i = 0; i < 16 && pos + 2 <= size; ++i) {
        const WORD len = ReadLE16(p + pos);
        pos += 2;
        if (pos + 2u * len > size)
            break; // a damaged block: keep what came before
        std::string text;
        for (WORD k = 0; k < len; ++k)
            text += NarrowUnit(ReadLE16(p + pos + 2u * k));
        pos += 2u * len;
        const UINT id = (block - 1) * 16 + i;
        if (!text.empty())
            t.strings[id] = text;
    }
    t.blocks.erase(block);
}

const std::string* FindString(ResourceTable& t, UINT id)
{
    auto it = t.strings.find(id);
    return it == t.strings.end() ? nullptr : &it->second;
}

Resource* StringBlock(ResourceTable& t, UINT block)
{
    if (block == 0)
        return nullptr;
    auto cached = t.blocks.find(block);
    if (cached != t.blocks.end())
        return cached->second.get();
    const UINT first = (block - 1) * 16;
    bool any = false;
    std::string bytes;
    for (UINT id = first; id < first + 16; ++id) {
        const std::string* text = FindString(t, id);
        const std::size_t len = text != nullptr ? std::min<std::size_t>(text->size(), 0xFFFF) : 0;
        any = any || len > 0;
        bytes += static_cast<char>(len & 0xFF);
        bytes += static_cast<char>(len >> 8);
        for (std::size_t k = 0; k < len; ++k) {
            bytes += (*text)[k];
            bytes += '\0';
        }
    }
    if (!any)
        return nullptr;
    auto res = std::make_unique<Resource>();
    res->ownBytes = std::move(bytes);
    res->bytes = res->ownBytes.data();
    res->size = static_cast<DWORD>(res->ownBytes.size());
    Resource* raw = res.get();
    t.blocks[block] = std::move(res);
    return raw;
}

} // namespace

void AfxRegisterResource(LPCTSTR type, LPCTSTR name, const void* bytes, DWORD size)
{
    if (type == nullptr || name == nullptr || (bytes == nullptr && size > 0))
        return;
    ResourceTable& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    const ResourceName typeName = MakeName(type);
    const ResourceName resName = MakeName(name);
    if (typeName.isId && typeName.id == kStringType.id && resName.isId) {
        SplitStringBlock(t, resName.id, bytes, size);
        return;
    }
    // Keep a copy: a registrar's buffer need not outlive the call. (Replacing
    // a resource invalidates what was locked from it before.)
    auto& slot = t.resources[{typeName, resName}];
    if (!slot)
        slot = std::make_unique<Resource>();
    if (size > 0)
        slot->ownBytes.assign(static_cast<const char*>(bytes), size);
    else
        slot->ownBytes.clear();
    slot->bytes = slot->ownBytes.data();
    slot->size = size;
}

void AfxRegisterResource(LPCTSTR type, UINT id, const void* bytes, DWORD size)
{
    AfxRegisterResource(type, MAKEINTRESOURCE(id), bytes, size);
}

void AfxRegisterString(UINT id, LPCTSTR text)
{
    ResourceTable& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    if (text == nullptr || *text == '\0')
        t.strings.erase(id);
    else
        t.strings[id] = text;
    t.blocks.erase(id / 16 + 1);
}

void AfxUnregisterResource(LPCTSTR type, LPCTSTR name)
{
    ResourceTable& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    t.resources.erase({MakeName(type), MakeName(name)});
}

void AfxUnregisterString(UINT id) { AfxRegisterString(id, nullptr); }

HRSRC FindResourceEx(HMODULE /*module*/, LPCTSTR type, LPCTSTR name, WORD /*language*/)
{
    if (type == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ResourceTable& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    const ResourceName typeName = MakeName(type);
    const ResourceName resName = MakeName(name);
    Resource* found = nullptr;
    if (typeName.isId && typeName.id == kStringType.id) {
        if (resName.isId)
            found = StringBlock(t, resName.id);
    } else {
        auto it = t.resources.find({typeName, resName});
        if (it != t.resources.end())
            found = it->second.get();
    }
    if (found == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(found);
}

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) { return FindResourceEx(module, type, name, 0); }

BOOL EnumResourceNames(HMODULE module, LPCTSTR type, ENUMRESNAMEPROC callback, LONG_PTR param)
{
    if (type == nullptr || callback == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The names are taken first: the callback may look resources up, or add some.
    std::vector<ResourceName> texts;
    std::vector<ResourceName> ids;
    {
        ResourceTable& t = Table();
        std::lock_guard<std::recursive_mutex> guard(t.mutex);
        const ResourceName typeName = MakeName(type);
        for (const auto& entry : t.resources)
            if (!(entry.first.first < typeName) && !(typeName < entry.first.first))
                (entry.first.second.isId ? ids : texts).push_back(entry.first.second);
    }
    if (texts.empty() && ids.empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    for (ResourceName& name : texts)
        if (!callback(module, type, name.text.data(), param))
            return TRUE;
    for (const ResourceName& name : ids)
        if (!callback(module, type, MAKEINTRESOURCE(name.id), param))
            return TRUE;
    return TRUE;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) { return reinterpret_cast<HGLOBAL>(resource); }

LPVOID LockResource(HGLOBAL resource)
{
    if (resource == nullptr)
        return nullptr;
    // Resources are read-only, as on Windows; the pointer type is the API's.
    return const_cast<void*>(static_cast<const Resource*>(resource)->bytes);
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource)
{
    if (resource == nullptr)
        return 0;
    return reinterpret_cast<const Resource*>(resource)->size;
}

BOOL FreeResource(HGLOBAL /*resource*/) { return FALSE; }

BOOL AfxGetStringResource(UINT id, CString& out)
{
    ResourceTable& t = Table();
    std::lock_guard<std::recursive_mutex> guard(t.mutex);
    // Through the string block, as the class library reads it, so that the
    // code-unit conversion is the one a loaded block gets.
    const Resource* block = StringBlock(t, id / 16 + 1);
    if (block == nullptr)
        return FALSE;
    const auto* p = static_cast<const BYTE*>(block->bytes);
    DWORD pos = 0;
    for (UINT i = 0; i < id % 16; ++i)
        pos += 2 + 2u * ReadLE16(p + pos);
    const WORD len = ReadLE16(p + pos);
    if (len == 0)
        return FALSE;
    std::string text;
    for (WORD k = 0; k < len; ++k)
        text += NarrowUnit(ReadLE16(p + pos + 2 + 2u * k));
    out = CString(text.c_str());
    return TRUE;
}

int LoadString(HINSTANCE /*instance*/, UINT id, LPTSTR buffer, int bufferMax)
{
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    CString text;
    if (!AfxGetStringResource(id, text)) {
        buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const int n = std::min(text.GetLength(), bufferMax - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

void AfxSetResourceTextHook(AfxResourceTextHook hook) { g_textHook = hook; }

CString AfxApplyResourceTextHook(const CString& text) { return g_textHook != nullptr ? g_textHook(text) : text; }

int AfxLoadString(UINT id, LPTSTR buffer, UINT bufferSize)
{
    if (buffer == nullptr || bufferSize == 0)
        AfxThrowInvalidArgException();
    buffer[0] = '\0';
    CString text;
    if (!AfxGetStringResource(id, text) || static_cast<UINT>(text.GetLength()) > bufferSize - 1)
        return 0;
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<std::size_t>(text.GetLength()) + 1);
    if (text.Find('~') < 0)
        return text.GetLength();
    const CString expanded = AfxApplyResourceTextHook(text);
    const UINT n = std::min<UINT>(bufferSize - 1, static_cast<UINT>(expanded.GetLength()));
    std::memcpy(buffer, static_cast<LPCTSTR>(expanded), n);
    buffer[n] = '\0';
    return static_cast<int>(n) + 1;
}

BOOL AfxLoadStringResource(UINT id, CString& out)
{
    CString text;
    if (!AfxGetStringResource(id, text))
        return FALSE;
    out = AfxApplyResourceTextHook(text);
    return TRUE;
}
