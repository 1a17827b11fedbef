/*
 * Keeps a table from class name to class record and answers type questions by walking from a
 * record to its bases. Static AfxClassInit objects fill the table during start-up, so a lookup by
 * name before then may miss classes.
 */
#include "platform/core/object.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

std::unordered_map<std::string, const CRuntimeClass*>& ClassTable()
{
    // Built on first use: registrars run during static initialisation in any order.
    static std::unordered_map<std::string, const CRuntimeClass*> table;
    return table;
}

} // namespace

// Written out by hand because there is no base to name: the null base pointer is what ends the
// walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const AfxClassInit afxClassInit_CObject(&CObject::classCObject);

// The first class registered under a name stays; emplace ignores a later one.
AfxClassInit::AfxClassInit(const CRuntimeClass* cls) { ClassTable().emplace(cls->m_lpszClassName, cls); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, which therefore counts as derived from itself. Records are
    // compared by address, not by name.
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (className == nullptr)
        return nullptr;
    auto& table = ClassTable();
    auto it = table.find(className);
    return it == table.end() ? nullptr : const_cast<CRuntimeClass*>(it->second);
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

void CObject::Serialize(CArchive&) {}
