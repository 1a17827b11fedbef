/*
 * Checks the byte layout of CArchive and its handling of bad input. In the layout tests
 * StoreToBytes turns a lambda's writes into bytes that are compared with a hand-written array, and
 * LoadFromBytes then mostly reads the same bytes back, so a mistake made alike in writing and
 * reading still shows. Failure tests feed damaged bytes through ArchiveCause, which turns the
 * raised exception into a cause code to compare. The object tests rest on two small serialisable
 * classes and on the index the archive gives to each class and object it meets, counting from 1.
 * The last test goes through a real file with a small buffer.
 */
#include "platform/core/archive.h"
#include "platform/core/geometry.h"
#include "platform/core/mem_file.h"
#include "tests/support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

// Runs the load and gives the cause of the CArchiveException it raises, or none if it ends
// normally, so a test that expects a failure also fails when nothing is raised. Any other
// exception type passes through.
int ArchiveCause(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    try {
        LoadFromBytes(bytes, load);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete frees the exception object, which MFC-style
        // code throws by pointer.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

// Expected bytes of a stored string: the length prefix, then the character repeated fill times.
// The prefix is given as ints so that rows can list plain hex values; each is narrowed to one byte
// here.
Bytes Prefix(std::initializer_list<int> head, size_t fill, char ch)
{
    Bytes b;
    for (int v : head)
        b.push_back(static_cast<BYTE>(v));
    b.insert(b.end(), fill, static_cast<BYTE>(ch));
    return b;
}

TEST(Archive, ValuesAreLittleEndian)
{
    // The casts fix the width of each value, 43 bytes in all. For example LONG(-2) becomes FE FF
    // FF FF, and 1.0f, which is 0x3F800000, becomes 00 00 80 3F.
    const Bytes bytes = StoreToBytes([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << DWORD(0x789ABCDE) << LONG(-2) << short(-3) << 'x' << true << 1.0f << 2.0
           << LONGLONG(-1) << ULONGLONG(0x0102030405060708ull);
    });
    const Bytes expected = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 'x',  0x01,
                            0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0,    0x40, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(bytes, expected);
    // The bytes carry no type marks, so the variables must have the same types in the same order
    // as the writes; one wrong width would shift all that follows.
    LoadFromBytes(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        DWORD d;
        LONG l;
        short s;
        char c;
        bool f;
        float x;
        double y;
        LONGLONG ll;
        ULONGLONG ull;
        ar >> b >> w >> d >> l >> s >> c >> f >> x >> y >> ll >> ull;
        EXPECT_EQ(b, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(d, 0x789ABCDEu);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(c, 'x');
        EXPECT_TRUE(f);
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(y, 2.0);
        EXPECT_EQ(ll, -1);
        EXPECT_EQ(ull, 0x0102030405060708ull);
    });
}

TEST(Archive, GeometryIsStoredAsLongs)
{
    // Four bytes per member: x before y, width before height, then left, top, right, bottom, 32
    // bytes together.
    const Bytes bytes = StoreToBytes([](CArchive& ar) { ar << CPoint(1, -1) << CSize(2, 3) << CRect(4, 5, 6, 7); });
    const Bytes expected = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 3, 0, 0, 0,
                            4, 0, 0, 0, 5,    0,    0,    0,    6, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    LoadFromBytes(bytes, [](CArchive& ar) {
        CPoint pt;
        CSize size;
        CRect rect;
        ar >> pt >> size >> rect;
        EXPECT_EQ(pt, CPoint(1, -1));
        EXPECT_EQ(size, CSize(2, 3));
        EXPECT_EQ(rect, CRect(4, 5, 6, 7));
    });
}

TEST(Archive, StringLengthPrefixes)
{
    // The lengths sit on both sides of each change of form. Up to 254 takes one byte; 255 up to
    // 65533 takes FF and a WORD; from 65534 on it takes FF, FFFF and a DWORD. 65534 cannot use the
    // WORD form because 0xFFFE there marks a UTF-16 string. 70000 is 0x11170, hence 70 11 01 00.
    const struct {
        size_t length;
        std::initializer_list<int> prefix;
    } rows[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& row : rows) {
        const CString text(CString('a', static_cast<int>(row.length)));
        const Bytes bytes = StoreToBytes([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes, Prefix(row.prefix, row.length, 'a')) << row.length;
        LoadFromBytes(bytes, [&](CArchive& ar) {
            // Starts with other text so that loading must replace it; for length 0 the result has
            // to be empty, not "old".
            CString back("old");
            ar >> back;
            EXPECT_EQ(back, text) << row.length;
        });
    }
}

TEST(Archive, WideStringIsConvertedOnLoad)
{
    // 0xFF 0xFFFE marks UTF-16 characters; "é€" then a character outside the code page.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 0xE9, 0x00, 0xAC, 0x20, 0x2D, 0x4E};
    LoadFromBytes(bytes, [](CArchive& ar) {
        CString s;
        ar >> s;
        // The length byte 3 counts characters, not bytes, so six bytes follow it. U+00E9 becomes
        // E9, U+20AC becomes 80 as in Windows-1252, and U+4E2D has no place there and becomes a
        // question mark.
        EXPECT_EQ(s, "\xE9\x80?");
    });
}

TEST(Archive, CountForms)
{
    // Counts have their own form: a WORD up to 0xFFFE, otherwise FFFF and a DWORD. Unlike in a
    // string length, 0xFFFE is an ordinary count here.
    const Bytes bytes = StoreToBytes([](CArchive& ar) {
        ar.WriteCount(3);
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0x10000);
    });
    EXPECT_EQ(bytes, (Bytes{0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
}

TEST(Archive, TruncatedDataRaisesEndOfFile)
{
    // The string reader is used below by its index 2, so the order of this array matters.
    const std::function<void(CArchive&)> readers[] = {
        [](CArchive& ar) {
            DWORD d;
            ar >> d;
        },
        [](CArchive& ar) {
            double d;
            ar >> d;
        },
        [](CArchive& ar) {
            CString s;
            ar >> s;
        },
        [](CArchive& ar) { ar.ReadObject(nullptr); },
    };
    // A string that claims 4 billion characters in a 7-byte file is refused before allocating.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ArchiveCause(huge, readers[2]), CArchiveException::endOfFile);
    // Claims five characters but holds two.
    const Bytes shortString = {0x05, 'a', 'b'};
    EXPECT_EQ(ArchiveCause(shortString, readers[2]), CArchiveException::endOfFile);
    // A single byte 01 is too short for each reader: one of four bytes of a DWORD, one of eight of
    // a double, a string of length 1 without its character, and half of an object's WORD tag.
    for (const auto& read : readers)
        EXPECT_EQ(ArchiveCause(Bytes{0x01}, read), CArchiveException::endOfFile);
    // A count larger than the file is refused.
    EXPECT_EQ(ArchiveCause(Bytes{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, [](CArchive& ar) { ar.ReadCount(); }),
              CArchiveException::endOfFile);
    // Read (the raw form) returns what there is without raising.
    LoadFromBytes(Bytes{1, 2}, [](CArchive& ar) {
        BYTE buf[4];
        EXPECT_EQ(ar.Read(buf, 4), 2u);
    });
}

TEST(Archive, WrongDirectionRaises)
{
    CMemFile file;
    // Declared after the file so that it is destroyed first, while the file it writes to still
    // exists.
    CArchive ar(&file, CArchive::store);
    BYTE b;
    try {
        ar >> b;
        // Reached only if the read did not raise; FAIL then returns from the test.
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    LoadFromBytes(Bytes{1}, [](CArchive& in) {
        try {
            in << BYTE(1);
            FAIL();
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
            e->Delete();
        }
    });
}

} // namespace

// ---- objects

class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    WORD m_value = 0;
    CTestNode* m_pNext = nullptr;
    bool m_bOwnsNext = false;
    ~CTestNode() override
    {
        if (m_bOwnsNext)
            delete m_pNext;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            ar >> m_value;
        }
    }
};
// The class name and schema 1 given here are what NewNodeClass spells out in bytes; changing
// either changes the expected data.
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

class CTestLeaf : public CObject {
    DECLARE_SERIAL(CTestLeaf)
public:
    BYTE m_b = 0;
    // Stays 0 until a load, then holds the schema found in the data, which lets a test see what
    // Serialize was told.
    UINT m_schemaSeen = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_b;
        } else {
            m_schemaSeen = ar.GetObjectSchema();
            ar >> m_b;
        }
    }
};
// With VERSIONABLE_SCHEMA a stored schema other than 3 is not refused but left to Serialize;
// SchemaChecks loads schema 7 this way.
IMPLEMENT_SERIAL(CTestLeaf, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// new-class tag, schema 1, name "CTestNode"
Bytes NewNodeClass()
{
    // Tag FFFF, schema and name length 9 are WORDs, and the name follows without a terminating
    // zero. The object's own data comes right after, so callers append it.
    Bytes b = {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00};
    for (char c : std::string("CTestNode"))
        b.push_back(static_cast<BYTE>(c));
    return b;
}

TEST(ArchiveObjects, SameObjectTwiceIsAReference)
{
    CTestNode node;
    node.m_value = 0x1234;
    // The cast gives the null a pointer type, so that the operator for objects is chosen.
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { ar << &node << &node << static_cast<CObject*>(nullptr); });
    Bytes expected = NewNodeClass();
    // class took index 1, object index 2; the second write is WORD 2; null is WORD 0
    expected.insert(expected.end(), {0x34, 0x12, 0x02, 0x00, 0x00, 0x00});
    EXPECT_EQ(bytes, expected);

    LoadFromBytes(bytes, [](CArchive& ar) {
        CTestNode* a = nullptr;
        CTestNode* b = nullptr;
        // A non-null start value shows that loading really writes the null; it is never
        // dereferenced.
        CObject* c = reinterpret_cast<CObject*>(1);
        ar >> a >> b >> c;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->m_value, 0x1234);
        EXPECT_EQ(c, nullptr);
        // a and b are one object, so it is deleted once.
        delete a;
    });
}

TEST(ArchiveObjects, SecondObjectOfAClassUsesTheClassIndex)
{
    CTestNode one, two;
    one.m_value = 1;
    two.m_value = 2;
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { ar << &one << &two; });
    Bytes expected = NewNodeClass();
    // After the first value comes 0x8001, the class bit 0x8000 with class index 1, in place of the
    // whole class description; then the second value.
    expected.insert(expected.end(), {0x01, 0x00, 0x01, 0x80, 0x02, 0x00});
    EXPECT_EQ(bytes, expected);
    LoadFromBytes(bytes, [](CArchive& ar) {
        CTestNode* a = nullptr;
        CTestNode* b = nullptr;
        ar >> a >> b;
        EXPECT_EQ(a->m_value, 1);
        EXPECT_EQ(b->m_value, 2);
        EXPECT_NE(a, b);
        delete a;
        delete b;
    });
}

TEST(ArchiveObjects, SchemaChecks)
{
    Bytes newer = NewNodeClass();
    newer[2] = 0x02; // schema 2, the class is at 1
    // The object's data is complete, so the schema is the only thing that can be refused.
    newer.insert(newer.end(), {0x01, 0x00});
    EXPECT_EQ(ArchiveCause(newer, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException::badSchema);

    // A versionable class takes any schema and tells its Serialize which.
    Bytes leaf = {0xFF, 0xFF, 0x07, 0x00, 0x09, 0x00};
    for (char c : std::string("CTestLeaf"))
        leaf.push_back(static_cast<BYTE>(c));
    leaf.push_back(0x42);
    LoadFromBytes(leaf, [](CArchive& ar) {
        CTestLeaf* l = nullptr;
        ar >> l;
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->m_schemaSeen, 7u);
        EXPECT_EQ(l->m_b, 0x42);
        delete l;
    });
}

TEST(ArchiveObjects, BadTagsAndClasses)
{
    // The delete runs only after a successful load; in the failing cases below the exception skips
    // it.
    auto readNode = [](CArchive& ar) {
        CTestNode* n = nullptr;
        ar >> n;
        delete n;
    };
    // Unknown class name.
    Bytes unknown = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'Q', 'Q'};
    EXPECT_EQ(ArchiveCause(unknown, readNode), CArchiveException::badClass);
    // Known class, but not the requested kind.
    Bytes leaf = {0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00};
    for (char c : std::string("CTestLeaf"))
        leaf.push_back(static_cast<BYTE>(c));
    leaf.push_back(0x00);
    EXPECT_EQ(ArchiveCause(leaf, readNode), CArchiveException::badClass);
    // A registered class that is not serialisable.
    Bytes notSerial = {0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0x00};
    for (char c : std::string("CFileException"))
        notSerial.push_back(static_cast<BYTE>(c));
    EXPECT_EQ(ArchiveCause(notSerial, readNode), CArchiveException::badClass);
    // References to indexes not read yet, and a class index used as an object.
    EXPECT_EQ(ArchiveCause(Bytes{0x05, 0x00}, readNode), CArchiveException::badIndex);
    // 0x8001 names the class at index 1 before any class has been read.
    EXPECT_EQ(ArchiveCause(Bytes{0x01, 0x80}, readNode), CArchiveException::badIndex);
    Bytes classAsObject = NewNodeClass();
    // One whole node with value 0, then a reference to index 1. That index belongs to the class;
    // the node itself has index 2.
    classAsObject.insert(classAsObject.end(), {0x00, 0x00, 0x01, 0x00});
    EXPECT_EQ(ArchiveCause(classAsObject,
                           [](CArchive& ar) {
                               CObject* a = ar.ReadObject(nullptr);
                               // Freed before the next read, since that one raises and nothing
                               // after it would run.
                               delete a;
                               ar.ReadObject(nullptr);
                           }),
              CArchiveException::badIndex);
    // Truncated inside the object's own data: the half-read object is freed.
    Bytes cut = NewNodeClass();
    cut.push_back(0x01);
    EXPECT_EQ(ArchiveCause(cut, readNode), CArchiveException::endOfFile);
    // Class name length beyond reason.
    EXPECT_EQ(ArchiveCause(Bytes{0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x7F}, readNode), CArchiveException::badClass);
}

TEST(ArchiveObjects, BigIndexForm)
{
    // After 0x7FFF mapped objects, references use WORD 0x7FFF + DWORD.
    std::vector<CTestNode> nodes(0x8001);
    // The archive knows objects by address, so the nodes must stay where they are while storing;
    // the vector has its full size from the start.
    const Bytes bytes = StoreToBytes([&](CArchive& ar) {
        for (auto& n : nodes)
            ar << &n;
        ar << &nodes.back();
    });
    // The last object took index 1 (class) + 0x8001 = 0x8002.
    const Bytes tail(bytes.end() - 6, bytes.end());
    // 0x8002 does not fit the short form, where its high bit would mean a class, so 0x7FFF
    // announces the DWORD.
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x02, 0x80, 0x00, 0x00}));
    LoadFromBytes(bytes, [&](CArchive& ar) {
        std::vector<CObject*> loaded;
        // One read more than there are nodes, for the repeated last one.
        for (size_t i = 0; i <= nodes.size(); ++i)
            loaded.push_back(ar.ReadObject(RUNTIME_CLASS(CTestNode)));
        EXPECT_EQ(loaded.back(), loaded[nodes.size() - 1]);
        // The last entry repeats the pointer before it and is dropped so that the loop deletes
        // each object once.
        loaded.pop_back();
        for (CObject* o : loaded)
            delete o;
    });
}

} // namespace

namespace {

TEST(Archive, ThroughADiskFileAcrossBufferBoundaries)
{
    char tmpl[] = "/tmp/stirpex-archive-XXXXXX";
    const int fd = ::mkstemp(tmpl);
    // mkstemp has created the file and put its unique name into tmpl; only the name is used from
    // here on.
    ASSERT_GE(fd, 0);
    ::close(fd);
    const CString path(tmpl);
    const CString text(CString('t', 300));
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        // A record takes 4 + 3 + 300 = 307 bytes, which does not divide the 512-byte buffer
        // evenly, so numbers, prefixes and text get split at buffer ends.
        CArchive ar(&file, CArchive::store, 512);
        for (DWORD i = 0; i < 5000; ++i)
            ar << i << text;
        std::vector<BYTE> block(3000, 0x5A);
        ar.Write(block.data(), static_cast<UINT>(block.size())); // larger than the buffer
        // Writes out what is still buffered; the length checked next would otherwise lack it.
        ar.Close();
        EXPECT_EQ(file.GetLength(), 5000u * (4 + 3 + 300) + 3000);
    }
    {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load, 512);
        EXPECT_EQ(ar.GetBytesRemaining(), 5000u * 307 + 3000);
        for (DWORD i = 0; i < 5000; ++i) {
            DWORD n;
            CString s;
            ar >> n >> s;
            // ASSERT stops at the first wrong record, since one slip would spoil the thousands
            // after it.
            ASSERT_EQ(n, i);
            ASSERT_EQ(s, text);
        }
        std::vector<BYTE> block(3000);
        // Takes 2000 of the block's 3000 bytes, leaving the reader short of the end of the file
        // for the position check below.
        ar.EnsureRead(block.data(), 2000);
        EXPECT_EQ(ar.GetBytesRemaining(), 1000u);
        // Closing gives back the read-ahead: the file is where the reader stopped.
        ar.Close();
        EXPECT_EQ(file.GetPosition(), 5000u * 307 + 2000);
    }
    CFile::Remove(path);
}

} // namespace
