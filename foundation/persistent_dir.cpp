/*
 * Writes a tree of named folders and files to an archive and reads it back, one node after
 * another, depth first. A folder stores a kind before each child, and on reading that kind decides
 * which class is created before the child reads its own data. Reading and writing must keep the
 * same field order, since nothing in the data marks where a field starts. Damaged data ends in an
 * archive exception.
 */
#include "foundation/persistent_dir.h"

#include "platform/core/scope_exit.h"
#include "ui/global_memory_text.h"


// Children are stored by calling their serialising methods directly, which writes no class
// information; that is why the format carries its own version bytes and kinds.
IMPLEMENT_SERIAL(CPersistentFile, CObject, 1)
IMPLEMENT_SERIAL(CPersistentDir, CObject, 1)

namespace {

// Folders nested deeper than this come only from damaged data; refusing them
// keeps a reader's stack bounded.
const int MAX_FOLDER_DEPTH = 200;

void CheckVersion(CArchive& ar)
{
    BYTE version = 0;
    ar >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::genericException);
}

} // namespace

CPersistentFile::CPersistentFile() : m_nValue1(0), m_nValue2(0), m_nTransient(0) { InitByteBlock(m_data); }

CPersistentFile::~CPersistentFile() { FreeByteBlock(m_data); }

void CPersistentFile::Clear()
{
    // The destructor frees the block again later, so FreeByteBlock has to leave it in a state that
    // can be freed twice.
    FreeByteBlock(m_data);
    m_strName.Empty();
    m_nValue1 = m_nValue2 = m_nTransient = 0;
}

void CPersistentFile::Serialize(CArchive& ar)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(this);
    // The helpers find each field by its byte offset from `this`. A change to these tables must
    // also change the counts passed below, and it alters the stored form.
    const size_t s_ints[] = {static_cast<size_t>(reinterpret_cast<const BYTE*>(&m_nValue1) - base),
                             static_cast<size_t>(reinterpret_cast<const BYTE*>(&m_nValue2) - base)};
    const size_t s_strings[] = {static_cast<size_t>(reinterpret_cast<const BYTE*>(&m_strName) - base)};
    if (ar.IsStoring())
        ar << static_cast<BYTE>(1);
    else
        CheckVersion(ar);
    SerializeIntFields(ar, s_ints, 2, this);
    SerializeStringFields(ar, s_strings, 1, this);
    SerializeByteBlock(m_data, ar);
}

CPersistentDir::CPersistentDir() { m_children.SetSize(0, 32); }

CPersistentDir::~CPersistentDir() = default;

void CPersistentDir::Clear()
{
    m_children.DeleteAll();
    m_strName.Empty();
}

void CPersistentDir::Serialize(CArchive& ar) { SerializeAtDepth(ar, 0); }

void CPersistentDir::SerializeAtDepth(CArchive& ar, int depth)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(1) << m_strName << static_cast<WORD>(m_children.GetSize());
        for (INT_PTR i = 0; i < m_children.GetSize(); ++i) {
            CObject* child = m_children[i];
            // Any child that is not a folder is written as a file, through its virtual Serialize;
            // a null child is not allowed.
            CPersistentDir* folder = dynamic_cast<CPersistentDir*>(child);
            ar << static_cast<WORD>(folder != nullptr ? 1 : 0);
            if (folder != nullptr)
                folder->SerializeAtDepth(ar, depth + 1);
            else
                child->Serialize(ar);
        }
        return;
    }
    // The outermost folder has depth 0, so depth 200 is still read and 201 is refused.
    if (depth > MAX_FOLDER_DEPTH)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The version is checked before Clear, so a wrong version leaves the present contents alone.
    CheckVersion(ar);
    Clear();
    WORD count = 0;
    ar >> m_strName >> count;
    // On a failure the children read so far, and the one that failed, go.
    ScopeExit dropChildren([this] { m_children.DeleteAll(); });
    for (WORD i = 0; i < count; ++i) {
        WORD kind = 0;
        ar >> kind;
        if (kind == 1) {
            CPersistentDir* folder = new CPersistentDir;
            // The child joins the array before it is read: if its reading throws, the array
            // already owns it and the scope guard deletes it.
            m_children.Add(folder);
            folder->SerializeAtDepth(ar, depth + 1);
        } else {
            CPersistentFile* file = new CPersistentFile;
            m_children.Add(file);
            file->Serialize(ar);
        }
    }
    dropChildren.Dismiss();
}
