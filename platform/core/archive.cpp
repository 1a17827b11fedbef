/*
 * Turns values, strings and graphs of objects into little-endian bytes and back, through one
 * buffer that holds pending output when storing and read-ahead when loading. The value operators
 * end in WriteBytes or ReadBytes, which move bytes between the buffer and the file; ReadBytes also
 * counts what it delivers, so that lengths can be checked against what is left. WriteObject and
 * ReadObject number classes and objects in order of appearance, m_storeMap from pointer to index
 * and m_loadArray from index to entry, so loading must repeat the calls of storing in the same
 * order. The last buffered output reaches the file on Flush or Close, which the destructor calls
 * unless bNoFlushOnDelete is set.
 */
#include "platform/core/archive.h"

#include "platform/core/byte_order.h"
#include "platform/core/scope_exit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

const WORD kNullTag = 0;
const WORD kNewClassTag = 0xFFFF;
const WORD kClassTag = 0x8000;
// Indexes from 0x7FFF up need the long form: 0x7FFF itself announces it, and for a class 0x8000 |
// 0x7FFF would read as kNewClassTag.
const WORD kBigObjectTag = 0x7FFF;
const DWORD kBigClassTag = 0x80000000u;
// An index below this limit leaves the high bit clear, which kBigClassTag needs to tell a class
// from an object.
const DWORD kMaxMapCount = 0x3FFFFFFEu;
// Class names longer than this are not ours: the stored name is refused.
const WORD kMaxClassName = 64;

} // namespace

CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* requested) { return ar.ReadObject(requested); }

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_bLoading((mode & load) != 0), m_bNoFlushOnDelete((mode & bNoFlushOnDelete) != 0)
{
    m_buffer.resize(static_cast<size_t>(bufferSize < 128 ? 128 : bufferSize));
    // m_nMapCount starts at 1 when storing, so this entry keeps the indexes of both directions
    // equal.
    m_loadArray.push_back(LoadEntry{nullptr, nullptr, 0}); // index 0: the null object
    if (m_bLoading && m_pFile != nullptr) {
        try {
            const ULONGLONG length = m_pFile->GetLength();
            const ULONGLONG position = m_pFile->GetPosition();
            // Counted from the file's position now, not from its start: an archive opened at 100
            // in a file of 1000 bytes can deliver 900.
            m_nAvailable = length > position ? length - position : 0;
        } catch (CException* e) {
            // a source without a length: no bound known
            AfxCatchGuard caught(e);
        }
    }
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr)
        return;
    // Output still in the buffer is dropped here, not written.
    if (m_bNoFlushOnDelete) {
        Abort();
        return;
    }
    // An exception must not leave a destructor, so a failed last write goes unreported here. Code
    // that has to know calls Close itself first.
    try {
        Close();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        m_pFile = nullptr;
    }
}

CString CArchive::GetArchiveName() const { return m_pFile ? m_pFile->GetFilePath() : CString(); }

// After Close or Abort there is no file to ask, and the exception gets an empty name.
void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, GetArchiveName()); }

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_nBufPos = m_nBufLen = 0;
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring()) {
        FlushBuffer();
        return;
    }
    // Give the read-ahead back so that the file is where the reader is.
    const size_t unread = m_nBufLen - m_nBufPos;
    // The buffer is emptied before the seek. With 4096 bytes read ahead and 100 delivered, the
    // file moves back 3996. m_nConsumed stays as it is, since it counts delivered bytes and not
    // read-ahead.
    m_nBufPos = m_nBufLen = 0;
    if (unread > 0)
        m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
}

void CArchive::FlushBuffer()
{
    if (m_nBufPos > 0 && m_pFile != nullptr) {
        const size_t n = m_nBufPos;
        // Reset before the write: if Write throws, a later Flush or the destructor does not write
        // the same bytes again.
        m_nBufPos = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(n));
    }
}

void CArchive::FillBuffer()
{
    m_nBufPos = 0;
    m_nBufLen = m_pFile ? m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size())) : 0;
}

// Keeps the bytes in order by going past the buffer only when it is empty. With a 4096-byte buffer
// holding 4000, a write of 10000 first copies 96, flushes the full buffer, then writes the other
// 9904 directly.
void CArchive::WriteBytes(const BYTE* p, size_t n)
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    while (n > 0) {
        if (m_nBufPos == m_buffer.size())
            FlushBuffer();
        if (m_nBufPos == 0 && n >= m_buffer.size()) {
            // Large blocks go straight to the file.
            const size_t chunk = n > 0x40000000u ? 0x40000000u : n;
            m_pFile->Write(p, static_cast<UINT>(chunk));
            p += chunk;
            n -= chunk;
            continue;
        }
        const size_t chunk = std::min(n, m_buffer.size() - m_nBufPos);
        std::memcpy(m_buffer.data() + m_nBufPos, p, chunk);
        m_nBufPos += chunk;
        p += chunk;
        n -= chunk;
    }
}

// Delivers up to n bytes and returns how many it got; a short result means the data ended.
// Read-ahead is used up first. With 1000 bytes buffered of 4096, a read of 5000 copies those,
// refills the buffer and copies 4000 more, leaving 96 if the refill was full.
size_t CArchive::ReadBytes(BYTE* p, size_t n)
{
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    size_t done = 0;
    while (done < n) {
        if (m_nBufPos < m_nBufLen) {
            const size_t chunk = std::min(n - done, m_nBufLen - m_nBufPos);
            std::memcpy(p + done, m_buffer.data() + m_nBufPos, chunk);
            m_nBufPos += chunk;
            done += chunk;
            continue;
        }
        // The buffer is empty at this point, so a large remainder can go straight to the caller
        // without overtaking buffered bytes.
        if (n - done >= m_buffer.size()) {
            const size_t want = std::min<size_t>(n - done, 0x40000000u);
            const UINT got = m_pFile->Read(p + done, static_cast<UINT>(want));
            done += got;
            if (got < want)
                break;
            continue;
        }
        FillBuffer();
        if (m_nBufLen == 0)
            break;
    }
    m_nConsumed += done;
    return done;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    return static_cast<UINT>(ReadBytes(static_cast<BYTE*>(buffer), count));
}

void CArchive::Write(const void* buffer, UINT count) { WriteBytes(static_cast<const BYTE*>(buffer), count); }

// When this throws, the bytes that did arrive are already in the caller's buffer and count as
// consumed.
void CArchive::EnsureRead(void* buffer, UINT count)
{
    if (ReadBytes(static_cast<BYTE*>(buffer), count) != count)
        Throw(CArchiveException::endOfFile);
}

// Adds neither a terminator nor a line end; text meant for ReadString must bring its own "\n".
// Null writes nothing.
void CArchive::WriteString(LPCTSTR text)
{
    if (text != nullptr)
        WriteBytes(reinterpret_cast<const BYTE*>(text), std::strlen(text));
}

BOOL CArchive::ReadString(CString& line)
{
    std::string text;
    BYTE c = 0;
    bool any = false;
    // Reading byte by byte stops exactly after the line end, so binary values may follow a line.
    // An empty line still sets any, which tells it from the end of the data.
    while (ReadBytes(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        text += static_cast<char>(c);
    }
    // At the end of the data c still holds the last byte read. A final "abc\r" without "\n"
    // therefore keeps its "\r", while "abc\r\n" loses both.
    if (!text.empty() && text.back() == '\r' && c == '\n')
        text.pop_back();
    line.SetString(text.data(), static_cast<int>(text.size()));
    return any;
}

ULONGLONG CArchive::GetBytesRemaining() const
{
    if (m_nAvailable == ~0ull)
        return m_nAvailable;
    return m_nAvailable > m_nConsumed ? m_nAvailable - m_nConsumed : 0;
}

void CArchive::SetBytesRemaining(ULONGLONG bytes)
{
    // m_nAvailable counts from construction, so what was already consumed is added: 100 consumed
    // and 50 to come is kept as 150. A sum that would overflow becomes the "unknown" value.
    m_nAvailable = (bytes > ~0ull - m_nConsumed) ? ~0ull : m_nConsumed + bytes;
}

void CArchive::CheckBytesRemaining(ULONGLONG bytes) const
{
    if (bytes > GetBytesRemaining())
        Throw(CArchiveException::endOfFile);
}

void CArchive::WriteCount(DWORD_PTR count)
{
    // 0xFFFF is the escape to the longer form, so a count of exactly 65535 already needs it. 70000
    // (0x11170) is stored as FF FF 70 11 01 00.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (count < 0xFFFFFFFFu) {
        *this << static_cast<DWORD>(count);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFFu);
    *this << static_cast<ULONGLONG>(count);
}

DWORD_PTR CArchive::ReadCount()
{
    ULONGLONG count;
    WORD w;
    *this >> w;
    if (w != 0xFFFF) {
        count = w;
    } else {
        DWORD d;
        *this >> d;
        if (d != 0xFFFFFFFFu) {
            count = d;
        } else {
            *this >> count;
        }
    }
    // Every element of a counted list takes at least one byte of the file.
    CheckBytesRemaining(count);
    return static_cast<DWORD_PTR>(count);
}

// The bits travel as a DWORD, so WriteLE sets their byte order as it does for integers: 1.0f is
// 0x3F800000 and is stored as 00 00 80 3F.
CArchive& CArchive::operator<<(float v)
{
    DWORD bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits);
}

CArchive& CArchive::operator<<(double v)
{
    ULONGLONG bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits);
}

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b;
    ReadLE(b);
    // Any non-zero byte counts as true, so the bool holds a valid value whatever the file
    // contains.
    v = b != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& v)
{
    DWORD bits;
    ReadLE(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    ULONGLONG bits;
    ReadLE(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator<<(const CString& s)
{
    const auto length = static_cast<ULONGLONG>(s.GetLength());
    // The WORD form ends at 0xFFFD because 0xFFFE there marks 16-bit characters and 0xFFFF leads
    // to the DWORD. A length of 300 is stored as FF 2C 01.
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
    }
    WriteBytes(reinterpret_cast<const BYTE*>(s.GetString()), static_cast<size_t>(length));
    return *this;
}

// Each prefix size has an all-ones value that leads to the next larger one. FF FE FF 03 sets wide
// on the first pass and returns 3 on the second: three characters, six bytes. A second marker is
// refused, which also bounds the loop.
ULONGLONG CArchive::ReadStringLength(bool& wide)
{
    for (int marker = 0;; ++marker) {
        BYTE b;
        *this >> b;
        if (b < 0xFF)
            return b;
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            // Wide-character marker; the real length prefix follows once.
            if (marker > 0 || wide)
                Throw(CArchiveException::genericException);
            wide = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        DWORD d;
        *this >> d;
        if (d < 0xFFFFFFFFu)
            return d;
        ULONGLONG q;
        *this >> q;
        return q;
    }
}

CArchive& CArchive::operator>>(CString& s)
{
    bool wide = false;
    const ULONGLONG length = ReadStringLength(wide);
    // This limit also keeps the doubled length of a wide string within a UINT: 2 * INT_MAX is
    // 4294967294.
    if (length > static_cast<ULONGLONG>(INT_MAX))
        Throw(CArchiveException::endOfFile);
    const ULONGLONG bytes = wide ? length * 2 : length;
    CheckBytesRemaining(bytes);
    if (!wide) {
        // The text is read into a local, so s keeps its old value when reading throws.
        CString text;
        char* p = text.GetBufferSetLength(static_cast<int>(length));
        EnsureRead(p, static_cast<UINT>(length));
        s = std::move(text);
        return *this;
    }
    std::vector<BYTE> raw(static_cast<size_t>(bytes));
    EnsureRead(raw.data(), static_cast<UINT>(bytes));
    CString text;
    for (size_t i = 0; i < raw.size(); i += 2) {
        const unsigned int unit = ReadLE16(raw.data() + i);
        // Surrogate halves are converted one by one, so a character stored as a pair becomes two
        // '?'. The whole string has been read by now, so stopping at a NUL leaves the archive at
        // the next value.
        const int ch = (unit >= 0xD800 && unit <= 0xDFFF) ? -1 : UnicodeToCp1252(unit);
        if (ch == 0)
            break; // a NUL ends the text, as it would in a CString
        text += static_cast<char>(ch < 0 ? '?' : ch);
    }
    s = std::move(text);
    return *this;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (cls == nullptr || !cls->IsSerializable())
        Throw(CArchiveException::badClass);
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(kClassTag | index);
        } else {
            *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | index);
        }
        return;
    }
    const WORD nameLength = static_cast<WORD>(std::strlen(cls->m_lpszClassName));
    *this << kNewClassTag << static_cast<WORD>(cls->m_wSchema) << nameLength;
    WriteBytes(reinterpret_cast<const BYTE*>(cls->m_lpszClassName), nameLength);
    if (m_nMapCount >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    // The class takes its index after its name and before its object takes one. For the first
    // object in an archive the class is 1 and the object 2; a second object of that class is
    // tagged 0x8001 and becomes 3.
    m_storeMap.emplace(cls, m_nMapCount++);
}

// Objects are recognized by address. One that is freed while the archive is still storing could
// have its address reused, and the new object would be written as a reference to the old one.
void CArchive::WriteObject(const CObject* object)
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    if (object == nullptr) {
        *this << kNullTag;
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag)
            *this << static_cast<WORD>(index);
        else
            *this << kBigObjectTag << index;
        return;
    }
    WriteClass(object->GetRuntimeClass());
    if (m_nMapCount >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    // Entered before Serialize, so an object that refers back to itself, directly or through
    // others, is written as an index instead of recursing without end.
    m_storeMap.emplace(object, m_nMapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    // Short tags were widened to the long form above, 0x8001 to 0x80000001, so one test of the
    // high bit tells class from object. ReadObject passes objectTag to receive an object's index.
    if ((obTag & kBigClassTag) == 0) {
        // An object tag where a class was wanted.
        if (objectTag == nullptr)
            Throw(CArchiveException::badIndex);
        *objectTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* cls = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        WORD wSchema, nameLength;
        *this >> wSchema >> nameLength;
        // The longest accepted name has 63 characters, which leaves room in the array for the
        // terminator.
        if (nameLength == 0 || nameLength >= kMaxClassName)
            Throw(CArchiveException::badClass);
        char name[kMaxClassName];
        EnsureRead(name, nameLength);
        name[nameLength] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (cls == nullptr || !cls->IsSerializable())
            Throw(CArchiveException::badClass);
        if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != wSchema && (cls->m_wSchema & VERSIONABLE_SCHEMA) == 0)
            Throw(CArchiveException::badSchema);
        storedSchema = wSchema;
        if (m_loadArray.size() >= kMaxMapCount)
            Throw(CArchiveException::badIndex);
        m_loadArray.push_back(LoadEntry{nullptr, cls, storedSchema});
    } else {
        const DWORD index = obTag & ~kBigClassTag;
        // The index must name a class entry already read; an object's entry has no cls.
        if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].cls == nullptr)
            Throw(CArchiveException::badIndex);
        cls = m_loadArray[index].cls;
        storedSchema = m_loadArray[index].schema;
    }
    if (requested != nullptr && !cls->IsDerivedFrom(requested))
        Throw(CArchiveException::badClass);
    if (schema != nullptr)
        *schema = storedSchema;
    else
        m_nObjectSchema = storedSchema;
    return const_cast<CRuntimeClass*>(cls);
}

// Returns either a new object, which the caller then owns, or for a reference the pointer returned
// before. The archive keeps plain pointers and frees none of the objects it has handed out, so
// callers must not delete a shared object twice.
CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* cls = ReadClass(requested, &schema, &obTag);
    if (cls == nullptr) {
        // A reference must point back to an object entry. Index 0 passes and yields null. In a
        // cycle the object returned may still be in the middle of its own Serialize.
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].cls != nullptr)
            Throw(CArchiveException::badIndex);
        CObject* object = m_loadArray[obTag].object;
        if (object != nullptr && requested != nullptr && !object->IsKindOf(requested))
            Throw(CArchiveException::badClass);
        return object;
    }
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (object == nullptr)
        Throw(CArchiveException::badClass);
    // The entry is added before Serialize so that nested data can refer to this object. It is kept
    // by index because nested loads can grow m_loadArray and move its entries.
    const size_t index = m_loadArray.size();
    m_loadArray.push_back(LoadEntry{object.get(), nullptr, 0});
    // A half-read object is not handed out: a failure forgets and frees it.
    ScopeExit forget([this, index] { m_loadArray[index].object = nullptr; });
    m_nObjectSchema = schema;
    object->Serialize(*this);
    forget.Dismiss();
    return object.release();
}

// When loading, cls is the class required, and the stored schema is left for GetObjectSchema.
void CArchive::SerializeClass(const CRuntimeClass* cls)
{
    if (IsStoring())
        WriteClass(cls);
    else
        ReadClass(cls);
}

// Takes the next index without writing or reading anything. Storing and loading code must call it
// at the same point, or the indexes that follow no longer match.
void CArchive::MapObject(const CObject* object)
{
    if (IsStoring()) {
        if (object != nullptr && m_storeMap.find(object) == m_storeMap.end())
            m_storeMap.emplace(object, m_nMapCount++);
    } else {
        m_loadArray.push_back(LoadEntry{const_cast<CObject*>(object), nullptr, 0});
    }
}

// The value is good for one call. A Serialize that needs it must ask before it loads nested
// objects, since each new one read sets the field again.
UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::SetProgressTextRes(UINT, ...) {}

void CArchive::SetProgressText(LPCTSTR, ...) {}

void CArchive::BeginProgress(ULONGLONG, ULONGLONG) {}

void CArchive::SetProgress(ULONGLONG, ULONGLONG) {}

void CArchive::EndProgress() {}

CArchive& operator<<(CArchive& ar, POINT pt) { return ar << pt.x << pt.y; }

CArchive& operator<<(CArchive& ar, SIZE size) { return ar << size.cx << size.cy; }

// The fields carry no tags, so the order here and in the loading operator is the format itself and
// must stay the same in both.
CArchive& operator<<(CArchive& ar, const RECT& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}

CArchive& operator>>(CArchive& ar, POINT& pt) { return ar >> pt.x >> pt.y; }

CArchive& operator>>(CArchive& ar, SIZE& size) { return ar >> size.cx >> size.cy; }

CArchive& operator>>(CArchive& ar, RECT& rect) { return ar >> rect.left >> rect.top >> rect.right >> rect.bottom; }
