// CArchive: binary storage of values and objects over a CFile.
//
// The database file is written with these exact bytes. All integers are
// little-endian, whatever the machine.
//
// Values
//   BYTE, char, bool (0 or 1)                1 byte
//   WORD, short                              2 bytes
//   DWORD, LONG, int, UINT, float            4 bytes (float: IEEE single)
//   double                                   8 bytes (IEEE double)
//   LONGLONG, ULONGLONG                      8 bytes
//   (long is 64 bits here and the same type as LONGLONG: use LONG for 4 bytes)
//
// Geometry (the Win32 structures, and CPoint / CSize / CRect through them)
//   POINT, SIZE                              two LONGs (x, y / cx, cy)
//   RECT                                     four LONGs (left, top, right, bottom)
//
// Counts (WriteCount / ReadCount)
//   count < 0xFFFF                           WORD count
//   count < 0xFFFFFFFF                       WORD 0xFFFF, DWORD count
//   (the 64-bit form WORD 0xFFFF, DWORD 0xFFFFFFFF, ULONGLONG count is
//    read, and refused when it exceeds what the file still holds)
//
// CString (8-bit characters, no terminator)
//   length < 255                             BYTE length, chars
//   length < 0xFFFE                          BYTE 0xFF, WORD length, chars
//   otherwise                                BYTE 0xFF, WORD 0xFFFF, DWORD length, chars
//   The WORD 0xFFFE after BYTE 0xFF marks a string of 16-bit characters
//   (written by a wide-character build): BYTE 0xFF, WORD 0xFFFE, then a
//   length prefix as above counting characters, then UTF-16LE characters.
//   It is read and converted to Windows-1252 ('?' for what the code page
//   cannot hold).
//
// Objects (WriteObject / ReadObject, operator<< / >> of CObject*)
//   Classes and objects share one running index, starting at 1, in the order
//   they first appear in the archive; index 0 is the null object.
//   null object                              WORD 0x0000
//   object seen before, index < 0x7FFF       WORD index
//   object seen before, index >= 0x7FFF      WORD 0x7FFF, DWORD index
//   new object of a new class                WORD 0xFFFF, WORD schema,
//                                            WORD name length, name chars
//                                            (ASCII, no terminator), then the
//                                            object's Serialize data
//   new object of a class seen before        WORD 0x8000 | class index, then Serialize data
//     (class index >= 0x7FFF)                WORD 0x7FFF, DWORD 0x80000000 | class index
//   The new-class tag takes the next index for the class, then the object
//   takes the next one.
//   Schema: the low 16 bits of the class's schema. On load, a stored schema
//   that differs from the class's raises badSchema, unless the class was
//   declared with VERSIONABLE_SCHEMA; then the stored schema is available to
//   its Serialize through GetObjectSchema.
//
// Errors raise CArchiveException*: endOfFile when the data ends early
// (never a crash or a short value), badClass for an unknown class or one of
// the wrong kind, badSchema as above, badIndex for a reference to an index
// not yet read, readOnly / writeOnly for a store on a loading archive and the
// reverse. Lengths and counts read from the file are checked against the
// bytes the file still holds before anything is allocated; for a source that
// cannot tell its length, SetBytesRemaining gives the bound.
#pragma once

#include "platform/core/file.h"
#include "platform/core/object.h"
#include "platform/core/win_string.h"

#include <unordered_map>
#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode : UINT {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    // file stays the caller's; bufferSize is the size of the read/write buffer.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    BOOL IsByteSwapping() const { return FALSE; }
    // TRUE when a loading archive has no more read-ahead bytes buffered.
    BOOL IsBufferEmpty() const { return m_nBufPos >= m_nBufLen; }
    CFile* GetFile() const { return m_pFile; }

    // Writes out what is buffered (storing) and lets go of the file.
    void Close();
    // Lets go of the file without writing anything more, ignoring errors.
    void Abort();
    // Writes the buffered bytes to the file (storing); drops the read-ahead (loading).
    void Flush();

    // Raw bytes. Read returns fewer than asked at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or throws endOfFile.
    void EnsureRead(void* buffer, UINT count);

    // Text lines: WriteString writes the text as it is; ReadString reads up to
    // "\n" and drops "\r\n" / "\n"; FALSE at the end of the data.
    void WriteString(LPCTSTR text);
    BOOL ReadString(CString& line);

    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    // Bytes a loading archive can still deliver (ULLONG max when unknown).
    ULONGLONG GetBytesRemaining() const;
    // Tells a loading archive how many bytes remain from here.
    void SetBytesRemaining(ULONGLONG bytes);
    // Throws endOfFile unless at least `bytes` remain (check before allocating).
    void CheckBytesRemaining(ULONGLONG bytes) const;

    // ---- objects
    void WriteObject(const CObject* object);
    // The object read, checked to be of class `requested` (or derived) when given.
    CObject* ReadObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);
    // The class read; throws badClass when it is not `requested` or derived from it.
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);
    void SerializeClass(const CRuntimeClass* cls);
    // Counts an object as already stored/loaded, so later writes refer to it.
    void MapObject(const CObject* object);
    // Schema of the object being loaded (VERSIONABLE_SCHEMA classes); (UINT)-1
    // once asked, or when there is none.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    // ---- progress hooks of a document archive; nothing in the base.
    virtual void SetProgressTextRes(UINT stringId, ...);
    virtual void SetProgressText(LPCTSTR format, ...);
    virtual void BeginProgress(ULONGLONG position, ULONGLONG maximum);
    virtual void SetProgress(ULONGLONG position, ULONGLONG maximum);
    virtual void EndProgress();

    // Set by the document header reader: the file's header version is 2 or more.
    BOOL m_bDocHeaderV2 = TRUE;
    CDocument* m_pDocument = nullptr;

    // ---- values
    CArchive& operator<<(BYTE v) { return WriteLE(v); }
    CArchive& operator<<(char v) { return WriteLE(static_cast<BYTE>(v)); }
    CArchive& operator<<(signed char v) { return WriteLE(static_cast<BYTE>(v)); }
    CArchive& operator<<(bool v) { return WriteLE(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(WORD v) { return WriteLE(v); }
    CArchive& operator<<(short v) { return WriteLE(static_cast<WORD>(v)); }
    CArchive& operator<<(DWORD v) { return WriteLE(v); }
    CArchive& operator<<(int v) { return WriteLE(static_cast<DWORD>(v)); }
    CArchive& operator<<(LONGLONG v) { return WriteLE(static_cast<ULONGLONG>(v)); }
    CArchive& operator<<(ULONGLONG v) { return WriteLE(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);
    // A plain text is stored as a CString (not as a pointer turned bool).
    CArchive& operator<<(LPCTSTR s) { return *this << CString(s); }

    CArchive& operator>>(BYTE& v) { return ReadLE(v); }
    CArchive& operator>>(char& v) { return ReadAs<BYTE>(v); }
    CArchive& operator>>(signed char& v) { return ReadAs<BYTE>(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(WORD& v) { return ReadLE(v); }
    CArchive& operator>>(short& v) { return ReadAs<WORD>(v); }
    CArchive& operator>>(DWORD& v) { return ReadLE(v); }
    CArchive& operator>>(int& v) { return ReadAs<DWORD>(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadAs<ULONGLONG>(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadLE(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s);

    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    // The name used in exceptions (the file's path).
    CString GetArchiveName() const;

protected:
    [[noreturn]] void Throw(int cause) const;
    void FillBuffer();
    void FlushBuffer();
    void WriteBytes(const BYTE* p, size_t n);
    size_t ReadBytes(BYTE* p, size_t n);

    template <typename T>
    CArchive& WriteLE(T v)
    {
        BYTE bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<BYTE>(static_cast<ULONGLONG>(v) >> (8 * i));
        WriteBytes(bytes, sizeof(T));
        return *this;
    }
    template <typename T>
    CArchive& ReadLE(T& v)
    {
        BYTE bytes[sizeof(T)];
        EnsureRead(bytes, sizeof(T));
        ULONGLONG r = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            r |= static_cast<ULONGLONG>(bytes[i]) << (8 * i);
        v = static_cast<T>(r);
        return *this;
    }
    template <typename Stored, typename T>
    CArchive& ReadAs(T& v)
    {
        Stored s;
        ReadLE(s);
        v = static_cast<T>(s);
        return *this;
    }
    // Length prefix of a CString; sets wide for a string of 16-bit characters.
    ULONGLONG ReadStringLength(bool& wide);

    CFile* m_pFile;
    BOOL m_bLoading;
    BOOL m_bNoFlushOnDelete;
    std::vector<BYTE> m_buffer;
    size_t m_nBufPos = 0; // next byte to read / write
    size_t m_nBufLen = 0; // bytes of read-ahead (loading)
    ULONGLONG m_nConsumed = 0;
    ULONGLONG m_nAvailable = ~0ull; // bytes readable from construction on
    UINT m_nObjectSchema = static_cast<UINT>(-1);

    // Storing: object or class -> index. Loading: index -> object or class.
    struct LoadEntry {
        CObject* object;
        const CRuntimeClass* cls; // set for a class entry
        UINT schema;
    };
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadArray;
    DWORD m_nMapCount = 1;
};

CArchive& operator<<(CArchive& ar, POINT pt);
CArchive& operator<<(CArchive& ar, SIZE size);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, POINT& pt);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator>>(CArchive& ar, RECT& rect);
