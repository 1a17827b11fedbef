/*
 * Checks how a collection of named texts and values is written to an archive and read back, and
 * how single objects load from it. Byte streams come from storing a real collection or from
 * hand-made words and strings, and LoadCollection reads them into a collection that is not empty.
 * The hand-made streams cover older layouts, names missing from one map and texts that do not
 * decode. The remaining tests leave the archive aside and check exact names, copying, the base
 * behaviour of an object kind, and which calls mark the database as modified.
 */
#include "document/config_object.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "tests/document/doc_test_util.h"

#include <climits>
#include <random>
#include <string>

namespace {

Bytes StoreCollection(CConfigObjectMapMgr& collection)
{
    return StoreToBytes([&](CArchive& ar) { collection.Serialize(ar); });
}

// Reads into a collection that already holds something, which the read must replace.
ReadOutcome LoadCollection(CConfigObjectMapMgr& collection, const Bytes& bytes, BOOL bHeaderV2 = TRUE)
{
    collection.SetObject("left over", "u", 7);
    return TryLoad(bytes, [&](CArchive& ar) {
        // The flag must be set before Serialize runs, because it selects the layout to expect:
        // TRUE means the legacy map, a version word and the newer maps, FALSE means a stream that
        // holds the legacy map alone.
        ar.m_bDocHeaderV2 = bHeaderV2;
        collection.Serialize(ar);
    });
}

std::string Repeated(const std::string& piece, int nTimes)
{
    std::string text;
    for (int i = 0; i < nTimes; ++i)
        text += piece;
    return text;
}

std::string Noise(size_t nLength)
{
    // The fixed seed gives the same text on each run. The remainder is 0 to 74, so the characters
    // run from 48 ('0') to 122 ('z') and no zero byte ends the text early.
    std::mt19937 rng(11);
    std::string text;
    for (size_t i = 0; i < nLength; ++i)
        text += char(48 + rng() % 75);
    return text;
}

// The stored string of the text map's only entry (after its name).
std::string StoredTextOf(const Bytes& bytes, const std::string& strName)
{
    // legacy count, version, value map (count, name, value), text map count, name
    size_t at = 2 + 2 + 2 + 1 + strName.size() + 4 + 2 + 1 + strName.size();
    // Lengths are stored as one byte below 0xFF, else as 0xFF and a word, else with 0xFFFF in that
    // word and a double word after it. For the name "Form" the offset is 2+2+2+1+4+4+2+1+4 = 22.
    // Counting one byte for each name length holds for names shorter than 255 characters.
    size_t nLength = bytes.at(at++);
    if (nLength == 0xFF) {
        nLength = bytes.at(at) | (bytes.at(at + 1) << 8);
        at += 2;
    }
    // A stored text of 70001 characters arrives here as FF, FF FF, then 71 11 01 00, which is
    // 0x11171. The cast keeps the top byte from being shifted into the sign bit of an int.
    if (nLength == 0xFFFF) {
        nLength = bytes.at(at) | (bytes.at(at + 1) << 8) | (bytes.at(at + 2) << 16) | (size_t(bytes.at(at + 3)) << 24);
        at += 4;
    }
    return std::string(bytes.begin() + long(at), bytes.begin() + long(at + nLength));
}

// Four words: legacy count 0, format version 1, value count 0, text count 0. Loading them must
// also remove the entry that LoadCollection put there.
TEST(ConfigObjectMapMgrTest, EmptyCollectionIsEightBytes)
{
    CConfigObjectMapMgr collection;
    const Bytes bytes = StoreCollection(collection);
    EXPECT_EQ((Bytes{0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}), bytes);
    CConfigObjectMapMgr loaded;
    EXPECT_EQ(0, LoadCollection(loaded, bytes).id);
    EXPECT_EQ(0, loaded.GetCount());
    EXPECT_EQ(0, int(loaded.GetValues().GetCount()));
}

TEST(ConfigObjectMapMgrTest, TextsAndValuesRoundTrip)
{
    struct Case {
        const char* pszName;
        std::string text;
        int nValue;
        char cStoredForm; // 0 empty, 'u' or 'c'
    };
    // The rows of 99 and 100 equal characters stand on either side of the length at which
    // compression sets in; noise of 100 characters is long enough but stays plain. INT_MAX and
    // INT_MIN check the ends of the value range. "Form" and "form" must remain two entries.
    const Case cases[] = {
        {"Empty", "", -1, 0},
        {"Short", "F,Arial,10,b", 52, 'u'},
        {"Ninety-nine", std::string(99, 'x'), 0, 'u'},
        {"Hundred compressible", std::string(100, 'y'), INT_MAX, 'c'},
        {"Hundred noisy", Noise(100), INT_MIN, 'u'},
        {"Form", Repeated("{b+}<Name>{b-}\t<DateOfBirth>\r\n", 400), 43, 'c'},
        {"Noise beyond 64K", Noise(70000), 1, 'u'},
        {"Western \xe9\xfc\x80\xff", "Champion \xc9l\xe9gant \x80 5", -2, 'u'},
        {"form", "lower-case twin of Form", 5, 'u'},
    };
    CConfigObjectMapMgr collection;
    for (const Case& c : cases)
        collection.SetObject(c.pszName, c.text.c_str(), c.nValue);
    const Bytes bytes = StoreCollection(collection);

    CConfigObjectMapMgr loaded;
    ASSERT_EQ(0, LoadCollection(loaded, bytes).id);
    EXPECT_EQ(int(std::size(cases)), loaded.GetCount());
    EXPECT_FALSE(loaded.HasObject("left over"));
    for (const Case& c : cases) {
        CString strText;
        int nValue = 0;
        ASSERT_TRUE(loaded.GetTexts().Lookup(c.pszName, strText)) << c.pszName;
        ASSERT_TRUE(loaded.GetValues().Lookup(c.pszName, nValue)) << c.pszName;
        EXPECT_EQ(c.text, std::string(strText)) << c.pszName;
        EXPECT_EQ(c.nValue, nValue) << c.pszName;

        // StoredTextOf finds its text by counting from the start, which works with one entry, so
        // each case is stored again on its own.
        CConfigObjectMapMgr single;
        single.SetObject(c.pszName, c.text.c_str(), c.nValue);
        const std::string stored = StoredTextOf(StoreCollection(single), c.pszName);
        if (c.cStoredForm == 0) {
            EXPECT_EQ("", stored);
        } else {
            EXPECT_EQ(c.cStoredForm, stored.at(0)) << c.pszName;
        }
        if (c.cStoredForm == 'u') {
            EXPECT_EQ("u" + c.text, stored);
        }
        if (c.cStoredForm == 'c') {
            // The number between the first two commas is the text length plus one: 101 for the 100
            // characters, 12001 for "Form", whose 30-character piece is repeated 400 times.
            const size_t nFirst = stored.find(',');
            const size_t nSecond = stored.find(',', nFirst + 1);
            EXPECT_EQ(std::to_string(c.text.size() + 1), stored.substr(nFirst + 1, nSecond - nFirst - 1));
        }
    }
}

// A collection of one name with hand-made stored texts.
Bytes OneEntry(WORD nVersion, const std::string& strName, int nValue, const std::string& strStored)
{
    // The name goes into both maps, because a name found in one of them alone is dropped on
    // loading. strStored is written as it stands, so the caller supplies the form letter too.
    Bytes bytes;
    AppendWord(bytes, 0);
    AppendWord(bytes, nVersion);
    AppendWord(bytes, 1);
    AppendString(bytes, strName);
    AppendDWord(bytes, DWORD(nValue));
    AppendWord(bytes, 1);
    AppendString(bytes, strName);
    AppendString(bytes, strStored);
    return bytes;
}

// A text that cannot be decoded does not fail the load: the name stays in the collection, with an
// empty text.
TEST(ConfigObjectMapMgrTest, StoredTextsThatDoNotDecodeReadAsEmpty)
{
    const char* const damaged[] = {"c0,5,!!!!", "c4,0,!!!!", "cx,5,!!!!", "c4,5,!!!", "c4,5,!!!!", "xText", "c", "c,,"};
    for (const char* pszStored : damaged) {
        CConfigObjectMapMgr loaded;
        ASSERT_EQ(0, LoadCollection(loaded, OneEntry(1, "Style", 3, pszStored)).id) << pszStored;
        CString strText;
        ASSERT_TRUE(loaded.GetTexts().Lookup("Style", strText)) << pszStored;
        EXPECT_EQ("", std::string(strText)) << pszStored;
    }
}

TEST(ConfigObjectMapMgrTest, FormatVersions)
{
    // Version 0: the legacy map holds the plain texts.
    Bytes version0;
    AppendWord(version0, 1);
    AppendString(version0, "Layout");
    AppendString(version0, "plain text");
    // Version word 0 follows the legacy map, and after it comes the value map alone; this layout
    // has no map of encoded texts. The legacy text is therefore read without a form letter.
    AppendWord(version0, 0);
    AppendWord(version0, 1);
    AppendString(version0, "Layout");
    AppendDWord(version0, 9);
    CConfigObjectMapMgr loaded;
    ASSERT_EQ(0, LoadCollection(loaded, version0).id);
    CString strText;
    ASSERT_TRUE(loaded.GetTexts().Lookup("Layout", strText));
    EXPECT_EQ("plain text", std::string(strText));

    // A later format version is read like version 1.
    ASSERT_EQ(0, LoadCollection(loaded, OneEntry(2, "Layout", 4, "unewer")).id);
    ASSERT_TRUE(loaded.GetTexts().Lookup("Layout", strText));
    EXPECT_EQ("newer", std::string(strText));
}

TEST(ConfigObjectMapMgrTest, LegacyTextsOfTheFirstHeaderVersionsAreKept)
{
    // This stream ends after the legacy pairs, with no version word and no values. Each name
    // therefore receives -1, the value a new object also starts with.
    Bytes legacy;
    AppendWord(legacy, 2);
    AppendString(legacy, "Portrait");
    AppendString(legacy, "P,A4");
    AppendString(legacy, "Landscape");
    AppendString(legacy, "L,A4");
    CConfigObjectMapMgr loaded;
    ASSERT_EQ(0, LoadCollection(loaded, legacy, FALSE).id);
    EXPECT_EQ(2, loaded.GetCount());
    const char* const names[] = {"Portrait", "Landscape"};
    for (const char* pszName : names) {
        int nValue = 0;
        ASSERT_TRUE(loaded.GetValues().Lookup(pszName, nValue));
        EXPECT_EQ(-1, nValue);
    }
    CString strText;
    ASSERT_TRUE(loaded.GetTexts().Lookup("Landscape", strText));
    EXPECT_EQ("L,A4", std::string(strText));
}

TEST(ConfigObjectMapMgrTest, NamesInOnlyOneMapAreDropped)
{
    // The value map comes first with "Both" and "Value only", then the text map with "Both" and
    // "Text only". One name is in both, so one entry remains in each map.
    Bytes bytes;
    AppendWord(bytes, 0);
    AppendWord(bytes, 1);
    AppendWord(bytes, 2);
    AppendString(bytes, "Both");
    AppendDWord(bytes, 1);
    AppendString(bytes, "Value only");
    AppendDWord(bytes, 2);
    AppendWord(bytes, 2);
    AppendString(bytes, "Both");
    AppendString(bytes, "uboth");
    AppendString(bytes, "Text only");
    AppendString(bytes, "utext");
    CConfigObjectMapMgr loaded;
    ASSERT_EQ(0, LoadCollection(loaded, bytes).id);
    EXPECT_EQ(1, loaded.GetCount());
    EXPECT_EQ(1, int(loaded.GetValues().GetCount()));
    EXPECT_TRUE(loaded.HasObject("Both"));
    EXPECT_FALSE(loaded.HasObject("Value only"));
    EXPECT_FALSE(loaded.HasObject("Text only"));
}

TEST(ConfigObjectMapMgrTest, DamagedCollectionsFailInTheArchive)
{
    CConfigObjectMapMgr collection;
    collection.SetObject("Default-Portrait", Repeated("paper A4, margins 10;", 20).c_str(), 3);
    collection.SetObject("Default-Landscape", "L", 4);
    SweepDamage(StoreCollection(collection), [](CArchive& ar) {
        CConfigObjectMapMgr loaded;
        loaded.Serialize(ar);
    });
}

TEST(ConfigObjectMapMgrTest, ObjectsAreKeptByExactName)
{
    CConfigObjectMapMgr collection;
    collection.SetObject("Mr", "t", -1);
    collection.SetObject("MR", "t", -1);
    EXPECT_EQ(2, collection.GetCount());
    collection.SetObject("Mr", "changed", 8);
    EXPECT_EQ(2, collection.GetCount());
    int nValue = 0;
    ASSERT_TRUE(collection.GetValues().Lookup("Mr", nValue));
    EXPECT_EQ(8, nValue);
    collection.RemoveObject("MR");
    EXPECT_FALSE(collection.HasObject("MR"));
    EXPECT_EQ(1, int(collection.GetValues().GetCount()));

    CConfigObjectMapMgr copy;
    copy.CopyFrom(collection);
    EXPECT_TRUE(copy.GetTexts() == collection.GetTexts());
    EXPECT_TRUE(copy.GetValues() == collection.GetValues());
    collection.RemoveAll();
    EXPECT_EQ(0, collection.GetCount());
    EXPECT_EQ(0, int(collection.GetValues().GetCount()));
}

// A kind of the tests: the text is the colour name.
class CColourObject : public CConfigObject {
public:
    CCloneableObject* Clone() const override { return new CColourObject(*this); }
    BOOL IsEqual(const CCloneableObject* pOther) const override
    {
        auto* p = dynamic_cast<const CColourObject*>(pOther);
        return p != nullptr && p->m_strColour == m_strColour && p->m_nObjectValue == m_nObjectValue;
    }
    void Reset() override { m_strColour = "black"; }
    CString SaveToString() const override { return m_strColour; }
    BOOL LoadFromString(const char* pszText) override
    {
        // Refusing an empty text is what makes loading "Blank" fail below although the name is in
        // the map.
        if (pszText == nullptr || *pszText == '\0')
            return FALSE;
        m_strColour = pszText;
        return TRUE;
    }
    CString GetDescription() const override { return CString(); }
    BOOL Edit(CWnd*, LPCTSTR, BOOL, CObject*, int) override { return FALSE; }
    CString m_strColour = "black";
};

TEST(ConfigObjectTest, ObjectsLoadFromTheCollectionByName)
{
    CConfigObjectMapMgr collection;
    collection.SetObject("Sire", "blue", 12);
    collection.SetObject("Blank", "", 13);
    CColourObject object;
    EXPECT_EQ(-1, object.m_nObjectValue);
    EXPECT_TRUE(object.LoadFromMap(collection.GetTexts(), "Sire"));
    EXPECT_EQ("blue", std::string(object.m_strColour));
    EXPECT_EQ(-1, object.m_nObjectValue); // the value is the caller's to take
    EXPECT_FALSE(object.LoadFromMap(collection.GetTexts(), "Blank"));
    EXPECT_FALSE(object.LoadFromMap(collection.GetTexts(), "sire"));

    // A value other than the initial -1 shows that Clone copies it, since IsEqual compares values
    // as well as colours.
    object.m_nObjectValue = 4;
    std::unique_ptr<CCloneableObject> pCopy(object.Clone());
    EXPECT_TRUE(pCopy->IsEqual(&object));
    EXPECT_EQ("Click here to view/update the properties of the selected contact title.",
              std::string(object.GetPropertiesTip("Contact Title", 0)));
    EXPECT_EQ("Contact Title Properties", std::string(object.GetPropertiesCaption("Contact Title", 0)));
}

TEST(ConfigObjectMapMgrTest, ScopedCollectionsMarkTheirDatabaseModified)
{
    CKnDoc doc;
    ASSERT_EQ(3, doc.GetCollectionCount());
    EXPECT_FALSE(doc.IsModified());
    doc.GetTextStyles()->SetModified(&doc);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(FALSE);
    // The cast relies on the register's first collection being a register-scoped one, which knows
    // its register and can mark the database through it.
    auto* pLayouts = static_cast<CRegConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(0));
    EXPECT_EQ(&doc.GetAnimals(), pLayouts->GetRegister());
    pLayouts->SetModified(pLayouts->GetRegister());
    EXPECT_TRUE(doc.IsModified());

    // Setting an object marks nothing.
    doc.SetModifiedFlag(FALSE);
    // Code that changes a collection directly has to call SetModified itself if the database is to
    // count as changed.
    doc.GetContactTitles()->SetObject("Dr", "t", -1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(&doc, doc.GetContactTitles()->GetKnDocument());
}

} // namespace
