// CObject and run-time class information.
//
// A class that wants run-time type checks, creation by name or archive
// storage declares itself with one of the macros pairs:
//
//   DECLARE_DYNAMIC(CFoo)     / IMPLEMENT_DYNAMIC(CFoo, CBase)        IsKindOf
//   DECLARE_DYNCREATE(CFoo)   / IMPLEMENT_DYNCREATE(CFoo, CBase)      + CreateObject
//   DECLARE_SERIAL(CFoo)      / IMPLEMENT_SERIAL(CFoo, CBase, schema) + archive storage
//
// The IMPLEMENT_ macros register the class by name at start-up (a static
// registrar in the implementing file; every program links every object file,
// so the registrar of a class in a static library is always there), which is
// what CRuntimeClass::FromName and reading objects from an archive rely on.
// A schema ORed with VERSIONABLE_SCHEMA accepts every stored schema on load
// and leaves the one read in the archive (CArchive::GetObjectSchema).
#pragma once

#include "platform/core/win_types.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or NULL when it cannot be created by name.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    BOOL IsSerializable() const { return m_wSchema != 0xFFFF; }

    // A registered class by name (case-sensitive), NULL when none.
    static CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);
};

#define VERSIONABLE_SCHEMA (0x80000000u)

// Adds a class to the table of classes known by name.
struct AfxClassInit {
    explicit AfxClassInit(const CRuntimeClass* cls);
};

// Used by the operator>> of IMPLEMENT_SERIAL; defined with CArchive.
CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* requested);

// Diagnostic dump target; dumping writes nothing.
class CDumpContext {
public:
    template <typename T>
    CDumpContext& operator<<(const T&)
    {
        return *this;
    }
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass class##class_name;                                                                      \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                                        \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), (schema),  \
                                                         (create), RUNTIME_CLASS(base_class_name)};                    \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                           \
    static const AfxClassInit afxClassInit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                          \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (schema), class_name::CreateObject)                        \
    CArchive& operator>>(CArchive& ar, class_name*& object)                                                            \
    {                                                                                                                  \
        object = static_cast<class_name*>(AfxReadObjectFromArchive(ar, RUNTIME_CLASS(class_name)));                    \
        return ar;                                                                                                     \
    }
