/*
 * Builds database files byte by byte, or by storing a CKnDoc, then loads them back and checks what
 * the document holds, which message boxes came up and what a refused or declined file leaves
 * behind. MakeFile writes the layouts of the older header and block versions, while FilledDatabase
 * and Patched give a current file with one field spoilt. Most tests load from memory through
 * LoadDocument; those concerned with opening write a scratch file and go through OnOpenDocument,
 * ReadWholeFile or ReadDatabaseFile. A CBoxScript stands in for the user, so it has to exist
 * before a load that may ask or report something. The term tables are shared by the whole process,
 * so a test that changes a term puts it back.
 */
#include "document/document_errors.h"
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/term_definitions.h"
#include "records/record_types.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/source_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Fixture for tests that need the term tables but no scratch file of their own; a test that writes
// a file names and removes it itself.
class KnDocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The default map exists once the terms have been set up in this process, perhaps by
        // another suite, so the set-up runs only when the map is still null.
        if (GetDefaultTerminologyMap() == nullptr) {
            InitTerminology();
            SetProductTerms();
        }
    }
};

// Four words: a count of 0 for the legacy map, a 1, and counts of 0 for the values and the texts.
// The first header versions store the legacy map alone, which for an empty collection is just the
// first two bytes.
const Bytes kEmptyCollection = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};

// Header of a new database: magic, version 12, "rovudored", build 420, the empty
// ignored text, no own terminology.
Bytes NewHeader()
{
    // Numbers are stored low byte first, so 0x0C 0x00 is version 12, and the 0x09 is the length of
    // the text that follows.
    Bytes b = {0x13, 0xFD, 0x0C, 0x00, 0x09};
    for (char c : std::string("rovudored"))
        b.push_back(BYTE(c));
    // 0xA4 0x01 0x00 0x00 is 420. The two zero bytes after it are the length of the empty text and
    // the terminology flag, which makes 5 + 9 + 6 = 20 bytes, the value of kHeaderSize.
    AppendBytes(b, {0xA4, 0x01, 0x00, 0x00, 0x00, 0x00});
    return b;
}

constexpr size_t kHeaderSize = 20;
// The 7 bytes are the block's magic, its version, the byte saying that collections are stored, and
// the collection count (2 + 2 + 1 + 2). Three empty collections of 8 bytes follow, so the
// registers start at 20 + 7 + 24 = 51. This holds only for a new database, whose ignored text and
// collections are empty.
constexpr size_t kRegistersStart = kHeaderSize + 7 + 3 * 8;

// The two register blocks of a new database, as a new database writes them.
Bytes NewRegisterBlocks()
{
    // Cut out of a really stored document, so the tests need not know the inner layout of a
    // register. The 6 bytes dropped at the end are the flags (4) and the count of named values
    // (2).
    CKnDoc doc;
    const Bytes bytes = StoreDocument(doc);
    return Bytes(bytes.begin() + long(kRegistersStart), bytes.end() - 6);
}

// The register blocks with each register's four empty collections in the form of the
// first header versions (the legacy map alone).
Bytes WithLegacyRegisterCollections(Bytes blocks)
{
    // The run searched for is a 1, the count 4 as a word, and four empty collections: 3 + 4 * 8 =
    // 35 bytes. Its legacy form is 3 + 4 * 2 = 11 bytes, so each register block becomes 24 bytes
    // shorter.
    Bytes modern = {0x01, 0x04, 0x00};
    for (int i = 0; i < 4; ++i)
        AppendBytes(modern, kEmptyCollection);
    const Bytes legacy = {0x01, 0x04, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
    int nReplaced = 0;
    // The search starts again from the beginning each time, because erasing and inserting
    // invalidate the iterators. It ends because the legacy form has only zeros after the count and
    // so cannot match again.
    for (auto it = std::search(blocks.begin(), blocks.end(), modern.begin(), modern.end()); it != blocks.end();
         it = std::search(blocks.begin(), blocks.end(), modern.begin(), modern.end())) {
        it = blocks.erase(it, it + long(modern.size()));
        blocks.insert(it, legacy.begin(), legacy.end());
        ++nReplaced;
    }
    // One replacement for each register. With any other count the register layout has changed, and
    // the files built from these blocks would no longer be what the tests of old versions mean to
    // load.
    EXPECT_EQ(2, nReplaced);
    return blocks;
}

// The defaults describe a current file that loads without a box. A test changes just the fields it
// is about, and MakeFile leaves out the parts that the chosen versions do not have.
struct FileShape {
    WORD nHeaderVersion = 12;
    DWORD nBuild = 420;
    WORD nBlockVersion = 6;
    DWORD dwFlags = 0;
    // The document collections as stored (empty ones by default).
    std::vector<Bytes> collections = {kEmptyCollection, kEmptyCollection, kEmptyCollection};
};

// A database file of the given header and block versions, holding two empty registers.
Bytes MakeFile(const FileShape& shape)
{
    // The order of the writes is the file format. Each condition names the first version that
    // holds the part, so a header of version 2, for example, goes straight from the build to the
    // block's magic, with neither text nor terminology flag.
    Bytes b = {0x13, 0xFD};
    AppendWord(b, shape.nHeaderVersion);
    AppendString(b, "rovudored");
    if (shape.nHeaderVersion >= 1)
        AppendDWord(b, shape.nBuild);
    if (shape.nHeaderVersion >= 3)
        AppendString(b, "written by a test");
    if (shape.nHeaderVersion >= 4)
        b.push_back(0);
    AppendWord(b, 0xFD0C);
    AppendWord(b, shape.nBlockVersion);
    if (shape.nBlockVersion >= 6)
        b.push_back(1);
    // Block version 0 has no count either, so shape.collections is ignored for it, whatever it
    // holds.
    if (shape.nBlockVersion >= 1) {
        AppendWord(b, WORD(shape.collections.size()));
        for (const Bytes& collection : shape.collections)
            AppendBytes(b, collection);
    }
    // The form of the registers' collections depends on the header version, not on the block
    // version. The caller must likewise give shape.collections in the legacy form when the header
    // version is below 2.
    AppendBytes(b,
                shape.nHeaderVersion >= 2 ? NewRegisterBlocks() : WithLegacyRegisterCollections(NewRegisterBlocks()));
    if (shape.nBlockVersion >= 3)
        AppendDWord(b, shape.dwFlags);
    if (shape.nBlockVersion >= 4)
        AppendWord(b, 0);
    return b;
}

// A database with something in every part the document keeps.
void FillDocument(CKnDoc& doc)
{
    // The texts and values differ from place to place, so that parts swapped by a load show up.
    // The records come to three, one animal and two contacts, which the round trip test counts on.
    doc.GetPrinterConfigs()->SetObject("Default-Portrait", "P,A4,10,10,10,10", 3);
    doc.GetTextStyles()->SetObject("Heading", "Arial,14,b", 52);
    doc.GetContactTitles()->SetObject("Dr", "t", -1);
    doc.GetNamedValues().SetAt("LastImport", "2024-03-01");
    // A named value with an empty text must survive a round trip as an entry, not vanish as if it
    // had never been set.
    doc.GetNamedValues().SetAt("Empty", "");
    static_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(2))->SetObject("Pedigree", "form text", 7);
    doc.GetAnimals().AddRecord(doc.GetAnimals().CreateRecordObject());
    doc.GetContacts().AddRecord(doc.GetContacts().CreateRecordObject());
    doc.GetContacts().AddRecord(doc.GetContacts().CreateRecordObject());
}

// Goes through the parts FillDocument fills and also the state a read sets, such as flags, file
// size and old build, so that nothing from a half-read file can remain unnoticed.
void ExpectEmpty(CKnDoc& doc)
{
    for (int i = 0; i < doc.GetCollectionCount(); ++i)
        EXPECT_EQ(0, doc.GetCollection(i)->GetCount()) << "collection " << i;
    for (int r = 0; r < doc.GetRegCount(); ++r) {
        EXPECT_EQ(0, doc.GetReg(r)->GetAllocationMap().GetCount()) << "register " << r;
        for (int i = 0; i < doc.GetReg(r)->GetCollectionCount(); ++i)
            EXPECT_EQ(0, static_cast<CConfigObjectMapMgr*>(doc.GetReg(r)->GetCollection(i))->GetCount());
    }
    EXPECT_EQ(0, int(doc.GetNamedValues().GetCount()));
    EXPECT_EQ(0u, doc.GetFlags());
    EXPECT_EQ(0u, doc.GetFileSize());
    EXPECT_EQ(0, doc.GetRecordCount());
    EXPECT_FALSE(doc.HasOwnTerminology());
    EXPECT_FALSE(doc.IsOldBuild());
}

TEST_F(KnDocTest, NewDatabaseStartsWithTheDocumentLayers)
{
    CKnDoc doc;
    ASSERT_EQ(2, doc.GetRegCount());
    EXPECT_EQ(&doc.GetContacts(), doc.GetReg(0));
    EXPECT_EQ(&doc.GetAnimals(), doc.GetReg(1));
    EXPECT_EQ(4, doc.GetAnimals().GetCollectionCount());
    const Bytes bytes = StoreDocument(doc);

    Bytes expected = NewHeader();
    AppendBytes(expected, {0x0C, 0xFD, 0x06, 0x00, 0x01, 0x03, 0x00});
    for (int i = 0; i < 3; ++i)
        AppendBytes(expected, kEmptyCollection);
    AppendBytes(expected, {0x05, 0xFD}); // the contact register's block begins
    ASSERT_GT(bytes.size(), expected.size());
    // Only the start and the end are compared byte for byte; the register blocks between them
    // belong to the record engine.
    EXPECT_EQ(expected, Bytes(bytes.begin(), bytes.begin() + long(expected.size())));
    // flags 0 and no named values close the file
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0, 0}), Bytes(bytes.end() - 6, bytes.end()));
    EXPECT_EQ(bytes.size(), size_t(doc.GetFileSize()));
    EXPECT_EQ(0, doc.GetRecordCount());
}

TEST_F(KnDocTest, EverythingTheDocumentKeepsRoundTrips)
{
    CKnDoc doc;
    FillDocument(doc);
    // The high bit is set beside a named flag to show that the whole 32-bit value is stored, not
    // just the bits with a name.
    doc.SetFlags(CRegDoc::FLAG_NO_OLD_BUILD_INFO | 0x80000000u);
    const Bytes bytes = StoreDocument(doc);
    EXPECT_EQ(3, doc.GetRecordCount());

    CKnDoc loaded;
    CBoxScript boxes;
    ASSERT_EQ(0, LoadDocument(loaded, bytes).id);
    EXPECT_TRUE(boxes.texts.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(loaded.GetCollection(i)->GetTexts() == doc.GetCollection(i)->GetTexts()) << i;
        EXPECT_TRUE(loaded.GetCollection(i)->GetValues() == doc.GetCollection(i)->GetValues()) << i;
    }
    auto* pForms = static_cast<CConfigObjectMapMgr*>(loaded.GetAnimals().GetCollection(2));
    EXPECT_TRUE(pForms->HasObject("Pedigree"));
    EXPECT_TRUE(loaded.GetNamedValues() == doc.GetNamedValues());
    EXPECT_EQ(doc.GetFlags(), loaded.GetFlags());
    EXPECT_EQ(3, loaded.GetRecordCount());
    EXPECT_EQ(bytes.size(), size_t(loaded.GetFileSize()));
    EXPECT_FALSE(loaded.IsOldBuild());
    EXPECT_FALSE(loaded.IsRebuildNeeded());
    EXPECT_FALSE(loaded.IsAutomaticCheckRequested());
    // Written again, the same bytes.
    EXPECT_EQ(bytes, StoreDocument(loaded));
}

// The terms are gathered from the program's current values when the file is written, so whatever
// the document's map held before is replaced.
TEST_F(KnDocTest, OwnTerminologyHoldsTheChangedTerms)
{
    const int nTerm = FindDefinedTerm("Animal");
    ASSERT_GE(nTerm, 0);
    const CString strOld = g_aTermValues[nTerm];
    g_aTermValues[nTerm] = "Dog";

    CKnDoc doc;
    doc.SetHasOwnTerminology(TRUE);
    doc.GetTerminology().SetAt("Stale", "dropped when written");
    const Bytes bytes = StoreDocument(doc);
    // Put back before the load, so that "Dog" in the loaded document can only have come from the
    // bytes, and so that later tests see the old term.
    g_aTermValues[nTerm] = strOld;
    // The last header byte, at offset 19, is the terminology flag that NewHeader leaves at 0.
    EXPECT_EQ(1, bytes[kHeaderSize - 1]);

    CKnDoc loaded;
    ASSERT_EQ(0, LoadDocument(loaded, bytes).id);
    EXPECT_TRUE(loaded.HasOwnTerminology());
    CString strValue;
    ASSERT_TRUE(loaded.GetTerminology().Lookup("Animal", strValue));
    EXPECT_EQ("Dog", std::string(strValue));
    EXPECT_FALSE(loaded.GetTerminology().Lookup("Stale", strValue));
}

// One field to overwrite, and the refusal expected for it. The code tells apart checks that share
// a message: a wrong header version and a wrong application id both give
// IDS_UNSUPPORTED_APP_DOCUMENT, with codes 1 and 2.
struct RefusedFile {
    const char* pszWhat;
    size_t nAt;
    Bytes patch;
    UINT nMessage;
    int nCode;
    const char* pszText;
};

// The offsets follow the 20-byte header: magic at 0, version at 2, the id at 5 behind its length
// byte, build at 14, then the block's magic at 20 and its version at 22. They hold only while the
// ignored text is written empty. The versions and the build are each one above the current value,
// the smallest step that must be refused.
const RefusedFile kRefusedFiles[] = {
    {"header magic", 0, {0x12, 0xFD}, IDS_APP_DOCUMENT_EXPECTED, 1, "Corrupt file (Stirpex document expected) (1)"},
    {"header version 13",
     2,
     {0x0D, 0x00},
     IDS_UNSUPPORTED_APP_DOCUMENT,
     1,
     "Corrupt file (unsupported Stirpex document format) (1)"},
    {"application id",
     5,
     {'S', 'X', 'R', 'U', 'D', 'A', 'V', 'I', 'D'},
     IDS_UNSUPPORTED_APP_DOCUMENT,
     2,
     "Corrupt file (unsupported Stirpex document format) (2)"},
    {"build 421",
     14,
     {0xA5, 0x01},
     IDS_WRITTEN_BY_LATER_VERSION,
     1,
     "This database was written with a later version of Stirpex. You will need to upgrade to the latest version "
     "in order to open this database. (1)"},
    {"block magic",
     20,
     {0x0D, 0xFD},
     IDS_REGISTERS_DOCUMENT_EXPECTED,
     1,
     "Corrupt file (registers document expected) (1)"},
    {"block version 7",
     22,
     {0x07, 0x00},
     IDS_UNSUPPORTED_REGISTERS_DOCUMENT,
     2,
     "Corrupt file (unsupported registers document format) (2)"},
};

// A filled database, and the same with the refused file's patch.
Bytes FilledDatabase()
{
    CKnDoc source;
    FillDocument(source);
    return StoreDocument(source);
}

// Overwrites in place, so the length and every later offset stay the same and the patched field is
// the only difference from a good file.
Bytes Patched(Bytes bytes, const RefusedFile& refused)
{
    std::copy(refused.patch.begin(), refused.patch.end(), bytes.begin() + long(refused.nAt));
    return bytes;
}

TEST_F(KnDocTest, RefusedFilesLeaveTheDocumentEmpty)
{
    const Bytes good = FilledDatabase();
    for (const RefusedFile& refused : kRefusedFiles) {
        SCOPED_TRACE(refused.pszWhat);
        const Bytes bytes = Patched(good, refused);
        CKnDoc doc;
        // The good file goes in first; otherwise the document would be empty anyway and
        // ExpectEmpty would prove nothing.
        ASSERT_EQ(0, LoadDocument(doc, good).id);
        const ReadOutcome outcome = LoadDocument(doc, bytes);
        EXPECT_EQ(refused.nMessage, outcome.id);
        EXPECT_EQ(refused.nCode, outcome.code);
        ExpectEmpty(doc);
    }
}

// Reads in binary mode, so that the bytes can be compared exactly. A file that cannot be opened
// gives an empty result.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(KnDocTest, OpeningARefusedFileReportsItAndLeavesTheFileAlone)
{
    const Bytes good = FilledDatabase();
    for (const RefusedFile& refused : kRefusedFiles) {
        SCOPED_TRACE(refused.pszWhat);
        const Bytes bytes = Patched(good, refused);
        const std::string path = ScratchPath("refused.stx");
        WriteFileBytes(path, bytes);
        struct stat before = {};
        ASSERT_EQ(0, ::stat(path.c_str(), &before));

        CKnDoc doc;
        CBoxScript boxes;
        CDatabaseReadOptions options;
        // The read hands a refusal to this callback. The qualified call picks the reporting of
        // CRegDoc itself, even where a derived class overrides it.
        options.refused = [&doc](LPCTSTR pszPath, CException* pCause) {
            doc.CRegDoc::ReportRefusedFile(pszPath, pCause);
        };
        EXPECT_FALSE(doc.ReadWholeFile(path.c_str(), options).IsRead());
        ASSERT_EQ(1u, boxes.texts.size());
        // The box leaves out the number of the check that failed, which says nothing to the
        // user, and ends a text with a full stop and a blank.
        std::string strShown(refused.pszText);
        // Cuts at the last " (", since a text may hold an earlier bracket: "Corrupt file (Stirpex
        // document expected) (1)" becomes "Corrupt file (Stirpex document expected)" and then gets
        // ". " added. The text for build 421 already ends in a full stop and stays as it is.
        strShown.erase(strShown.rfind(" ("));
        if (strShown.back() != '.')
            strShown += ". ";
        EXPECT_EQ(strShown, boxes.texts[0]);
        EXPECT_EQ("Animal Pedigrees File", boxes.captions[0]);
        EXPECT_EQ(UINT(MB_ICONEXCLAMATION), boxes.types[0] & MB_ICONMASK);
        ExpectEmpty(doc);

        struct stat after = {};
        ASSERT_EQ(0, ::stat(path.c_str(), &after));
        EXPECT_EQ(bytes, ReadFile(path));
        EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
        // Seconds alone would miss a rewrite within the same second, even one with identical
        // bytes.
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        std::remove(path.c_str());
    }
}

TEST_F(KnDocTest, DamageBelowTheLayersFailsInTheProgramsWords)
{
    SweepDamageOfBytes(FilledDatabase(), [](const Bytes& bytes) {
        CKnDoc doc;
        // Damage can turn a version number into that of an old file, which asks whether to go on.
        // The answer Yes is ready because No would end the test process.
        CBoxScript boxes({IDYES});
        return LoadDocument(doc, bytes);
    });
}

TEST_F(KnDocTest, OldBuildsAreRecognised)
{
    struct Case {
        WORD nHeaderVersion;
        DWORD nBuild;
        DWORD dwFlags;
        BOOL bInfoBox;
        BOOL bOldBuild;
        const char* pszOldVersion;
        BOOL bCheck;
    };
    // The build alone decides whether a file counts as old, and the text is the build with a point
    // before its last two digits: 410 gives "4.10", 305 gives "3.05", 0 gives "0.00". Header
    // version 9 with build 420 shows that an older header asks for the check even when the build
    // is current. FLAG_NO_OLD_BUILD_INFO silences the box and nothing else.
    const Case cases[] = {
        {12, 420, 0, FALSE, FALSE, "", FALSE},  {9, 420, 0, FALSE, FALSE, "", TRUE},
        {12, 410, 0, TRUE, TRUE, "4.10", TRUE}, {12, 410, CRegDoc::FLAG_NO_OLD_BUILD_INFO, FALSE, TRUE, "4.10", TRUE},
        {4, 305, 0, TRUE, TRUE, "3.05", TRUE},  {2, 0, 0, TRUE, TRUE, "0.00", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.nHeaderVersion << " build " << c.nBuild);
        FileShape shape;
        shape.nHeaderVersion = c.nHeaderVersion;
        shape.nBuild = c.nBuild;
        shape.dwFlags = c.dwFlags;
        CKnDoc doc;
        CBoxScript boxes;
        ASSERT_EQ(0, LoadDocument(doc, MakeFile(shape)).id);
        ASSERT_EQ(c.bInfoBox ? 1u : 0u, boxes.texts.size());
        if (c.bInfoBox) {
            EXPECT_EQ(0u, boxes.texts[0].find("This is a database written by an old version of Stirpex.\n\nIt could "
                                              "take longer than normal"));
            EXPECT_EQ(UINT(MB_ICONINFORMATION), boxes.types[0] & MB_ICONMASK);
        }
        EXPECT_EQ(c.bOldBuild, doc.IsOldBuild());
        EXPECT_EQ(c.pszOldVersion, std::string(doc.GetOldVersionText()));
        EXPECT_EQ(c.bCheck, doc.IsAutomaticCheckRequested());
        EXPECT_EQ(c.bCheck, doc.IsRebuildNeeded());
        EXPECT_FALSE(doc.IsIndexRebuildRequested());
        EXPECT_EQ(c.dwFlags, doc.GetFlags());
    }
}

TEST_F(KnDocTest, FirstHeaderVersionsKeepTheirConfigurationTexts)
{
    for (WORD nVersion : {WORD(0), WORD(1)}) {
        SCOPED_TRACE(nVersion);
        FileShape shape;
        shape.nHeaderVersion = nVersion;
        // Written only for header version 1, where it reads back as "3.00". Version 0 stores no
        // build, so its version text is the fixed "1.0".
        shape.nBuild = 300;
        Bytes titles;
        AppendWord(titles, 1);
        AppendString(titles, "Sir");
        AppendString(titles, "t");
        // A legacy collection is a count and then pairs of name and text, so two zero bytes are an
        // empty one. It holds no numbers, which is why the value of "Sir" is expected to come out
        // as -1.
        shape.collections = {{0, 0}, {0, 0}, titles};
        CKnDoc doc;
        CBoxScript boxes;
        ASSERT_EQ(0, LoadDocument(doc, MakeFile(shape)).id);
        CString strText;
        ASSERT_TRUE(doc.GetContactTitles()->GetTexts().Lookup("Sir", strText));
        EXPECT_EQ("t", std::string(strText));
        int nValue = 0;
        ASSERT_TRUE(doc.GetContactTitles()->GetValues().Lookup("Sir", nValue));
        EXPECT_EQ(-1, nValue);
        EXPECT_TRUE(doc.IsOldBuild());
        EXPECT_TRUE(doc.IsAutomaticCheckRequested());
        ASSERT_EQ(1u, boxes.texts.size());
        if (nVersion == 0) {
            EXPECT_EQ("1.0", std::string(doc.GetOldVersionText()));
            EXPECT_TRUE(doc.IsIndexRebuildRequested());
            EXPECT_EQ(0u, boxes.texts[0].find("This is a database written by an old version of Stirpex, for which "
                                              "indexes will need to be rebuilt.\n\nThis may take many minutes."));
        } else {
            EXPECT_EQ("3.00", std::string(doc.GetOldVersionText()));
            EXPECT_FALSE(doc.IsIndexRebuildRequested());
        }
    }
}

// A document that counts how often it is cleared.
class CCountingKnDoc : public CKnDoc {
public:
    // Counts first and then clears as usual, so the document behaves like a plain CKnDoc.
    void DeleteContents() override
    {
        ++m_nClears;
        CKnDoc::DeleteContents();
    }
    int m_nClears = 0;
};

// Answers from a script, and keeps what the document had read when each box came up.
class CReadStateBoxes : public CBoxScript {
public:
    // Keeps a reference to the document, which therefore has to outlive the boxes; the tests get
    // this by declaring the document first.
    CReadStateBoxes(const CRegDoc& doc, std::deque<int> answers) : CBoxScript(std::move(answers)), m_doc(doc) {}
    int AppMessageBox(const char* pszText, const char* pszCaption, UINT nType, UINT nHelpId, int nExtCode,
                      int nReserved, const char* pszKey) override
    {
        // Taken before the box is answered, so the entry shows the state at the moment of the
        // question. One entry is added per box, in the order of the texts.
        fileSizes.push_back(m_doc.GetFileSize());
        return CBoxScript::AppMessageBox(pszText, pszCaption, nType, nHelpId, nExtCode, nReserved, pszKey);
    }
    std::vector<DWORD> fileSizes;

private:
    const CRegDoc& m_doc;
};

// The question about an old file comes once the whole file has been read and closed:
// the reader asks nothing.
TEST_F(KnDocTest, TheOldFileQuestionComesOnceTheReadIsOver)
{
    FileShape old;
    // Block version 1 is old enough to bring up the question, while the header and build stay
    // current, so no box about an old build gets in between.
    old.nBlockVersion = 1;
    const Bytes bytes = MakeFile(old);
    const std::string path = ScratchPath("old-block.gzk");
    WriteFileBytes(path, bytes);

    CKnDoc doc;
    CReadStateBoxes boxes(doc, {IDYES});
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("old-block.gzk was written by an old version of the software"));
    // The whole file was read when the question came up.
    EXPECT_EQ(DWORD(bytes.size()), boxes.fileSizes[0]);
    EXPECT_TRUE(doc.IsRebuildNeeded());

    // The read alone asks nothing: what needs the user comes back as findings.
    CKnDoc reader;
    CBoxScript none;
    // Same file, but through the reader alone: the old block is reported in the findings, and
    // asking about it is left to the caller.
    const CDatabaseReadResult read = reader.ReadDatabaseFile(path.c_str());
    EXPECT_EQ(DATABASE_READ, read.nStatus);
    EXPECT_TRUE(read.findings.bOldRegisterBlock);
    EXPECT_TRUE(none.texts.empty());
    ::unlink(path.c_str());
}

// The program reads a database file in one place only (ReadWholeFile): the document's
// archive form is for storing, and an archive that loads is refused before it reads a
// byte or asks anything.
TEST_F(KnDocTest, TheDocumentsArchiveFormIsNeverASecondReader)
{
    FileShape old;
    old.nBlockVersion = 1;
    const Bytes bytes = MakeFile(old);
    CKnDoc doc;
    CBoxScript boxes({IDYES});
    const ReadOutcome outcome = TryLoad(bytes, [&doc](CArchive& ar) { doc.Serialize(ar); });
    // The refusal must come before the old block is noticed, so neither the question nor the
    // request to rebuild the indexes may appear, although this file would cause both in a normal
    // open.
    EXPECT_EQ(-3, outcome.id) << "the not-supported exception";
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(doc.IsIndexRebuildRequested());
}

// Declining the question ends the program through the program layer once the read has
// returned; a program that goes on (a test's) is left with an empty database.
TEST_F(KnDocTest, DecliningTheOldFileQuestionEndsTheProgramAfterTheRead)
{
    FileShape old;
    old.nBlockVersion = 0;
    old.collections.clear();
    const std::string path = ScratchPath("declined.gzk");
    WriteFileBytes(path, MakeFile(old));

    // Records the exit code instead of letting the process end, so the state left after the
    // refusal can be examined here.
    CTestProgram program;
    CKnDoc doc;
    // A record from before the open, so that the count of 0 at the end shows that the document was
    // really cleared.
    doc.GetAnimals().AddRecord(doc.GetAnimals().CreateRecordObject());
    CBoxScript boxes({IDNO});
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(std::vector<int>{0}, program.exitCodes);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(0, doc.CountRecords());
    EXPECT_FALSE(doc.IsIndexRebuildRequested());
    ::unlink(path.c_str());
}

// An open clears the database once, when the file has been read aside, whether the read
// succeeded or failed; nothing else clears it.
TEST_F(KnDocTest, AnOpenClearsTheDatabaseOnceWhateverTheReadsEnd)
{
    const Bytes good = MakeFile(FileShape());
    // Half of a valid file starts with a good header and breaks off later, so the read fails on
    // the way and not at the first check.
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    const std::string path = ScratchPath("clears.gzk");
    struct Case {
        const Bytes& bytes;
        BOOL bOpens;
        int nClears;
    };
    for (const Case& c : {Case{good, TRUE, 1}, Case{truncated, FALSE, 1}}) {
        SCOPED_TRACE(c.nClears);
        WriteFileBytes(path, c.bytes);
        CCountingKnDoc doc;
        CBoxScript boxes;
        EXPECT_EQ(c.bOpens, doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(c.nClears, doc.m_nClears);
        // A failed open reports itself in exactly one box; a successful one of a current file
        // shows none.
        EXPECT_EQ(c.bOpens ? 0u : 1u, boxes.texts.size());
    }
    ::unlink(path.c_str());
}

TEST_F(KnDocTest, BlockVersionsAndCollectionCounts)
{
    // Version 0 holds neither a collection count nor, for this document, collections.
    FileShape version0;
    version0.nBlockVersion = 0;
    version0.collections.clear();
    CKnDoc doc;
    // One answer is enough for the whole test, as only the version 0 file asks; the two files
    // loaded later are current.
    CBoxScript boxes({IDYES});
    ASSERT_EQ(0, LoadDocument(doc, MakeFile(version0)).id);
    ASSERT_EQ(1u, boxes.texts.size());
    // The file name comes first; a file in memory has none.
    EXPECT_NE(std::string::npos, boxes.texts[0].find("written by an old version of the software, for which indexes "
                                                     "will need to be rebuilt.\n\nThis may take many minutes.\n\nDo "
                                                     "you want to continue?"));
    // The second button is the default, so pressing Enter without reading does not start a long
    // rebuild.
    EXPECT_EQ(UINT(MB_DEFBUTTON2), boxes.types[0] & MB_DEFMASK);
    EXPECT_TRUE(doc.IsIndexRebuildRequested());
    EXPECT_TRUE(doc.IsRebuildNeeded());

    // A fourth document collection is read and dropped; what follows is still read.
    FileShape four;
    // A collection in the modern form: an empty legacy map, a 1, one name with a number, and one
    // name with a text. It is not empty, so the reader has to work through its entries to find
    // where it ends.
    Bytes extra;
    AppendWord(extra, 0);
    AppendWord(extra, 1);
    AppendWord(extra, 1);
    AppendString(extra, "Unknown");
    AppendDWord(extra, 1);
    AppendWord(extra, 1);
    AppendString(extra, "Unknown");
    AppendString(extra, "ukept nowhere");
    four.collections.push_back(extra);
    // The flags come after the collections and the registers, so reading back 0x20 proves that the
    // dropped collection was passed over to its exact end.
    four.dwFlags = 0x20;
    ASSERT_EQ(0, LoadDocument(doc, MakeFile(four)).id);
    EXPECT_EQ(3, doc.GetCollectionCount());
    EXPECT_EQ(0x20u, doc.GetFlags());

    // Fewer collections leave the others as they are (empty after the reset).
    FileShape two;
    // The count stored is 2, so the contact titles, the third collection, have nothing in the
    // file.
    two.collections.resize(2);
    two.collections[0] = kEmptyCollection;
    two.collections[1] = kEmptyCollection;
    ASSERT_EQ(0, LoadDocument(doc, MakeFile(two)).id);
    EXPECT_EQ(0, doc.GetContactTitles()->GetCount());
}

TEST_F(KnDocTest, DecliningTheRebuildOfAnOldFileEndsTheProgram)
{
    FileShape version1;
    version1.nBlockVersion = 1;
    const Bytes bytes = MakeFile(version1);
    // The exit is a real one here, so the statement runs in a child process, which must end with
    // code 0. The bytes are made beforehand, leaving only the load to the child.
    EXPECT_EXIT(
        {
            CKnDoc doc;
            CBoxScript boxes({IDNO});
            LoadDocument(doc, bytes);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(KnDocTest, FlagBit3LeavesEveryCollectionOut)
{
    CKnDoc doc;
    FillDocument(doc);
    doc.SetFlags(CRegDoc::FLAG_OMIT_COLLECTIONS);
    const Bytes bytes = StoreDocument(doc);
    // The fifth byte is 0 where other files have 1, and the contact register's block (0x05, 0xFD)
    // follows at once, without even a collection count.
    EXPECT_EQ((Bytes{0x0C, 0xFD, 0x06, 0x00, 0x00, 0x05, 0xFD}),
              Bytes(bytes.begin() + long(kHeaderSize), bytes.begin() + long(kHeaderSize) + 7));

    CKnDoc loaded;
    ASSERT_EQ(0, LoadDocument(loaded, bytes).id);
    EXPECT_EQ(CRegDoc::FLAG_OMIT_COLLECTIONS, loaded.GetFlags());
    EXPECT_EQ(0, loaded.GetPrinterConfigs()->GetCount());
    // The flag reaches the registers' collections too, so the animal form is gone as well, while
    // the named values below are still stored.
    EXPECT_EQ(0, static_cast<CConfigObjectMapMgr*>(loaded.GetAnimals().GetCollection(2))->GetCount());
    EXPECT_TRUE(loaded.GetNamedValues() == doc.GetNamedValues());
    // The flags are kept, and the next save leaves the collections out again.
    EXPECT_EQ(bytes, StoreDocument(loaded));
}

// Databases written by earlier builds of this program stay readable.
TEST_F(KnDocTest, StoredDatabasesStayReadable)
{
    // These files hold the registers as the record engine alone writes them. Once a test
    // of this program has defined the breeding record types (for the rest of the process),
    // the animal register expects its own stored state and rightly calls them damaged.
    if (AreRecordTypesDefined())
        GTEST_SKIP() << "needs a process without the breeding record types: run it alone";
    const std::string folder = std::string(TestSourceDir()) + "/tests/fuzz/database_open/";
    CKnDoc doc;
    // The answer is for block_v0.stx, whose old block brings up the question; small.stx must load
    // without using it.
    CBoxScript boxes({IDYES});
    ASSERT_EQ(0, LoadDocument(doc, ReadFile(folder + "small.stx")).id);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(4, doc.GetRecordCount());
    EXPECT_EQ(3, doc.GetAnimals().GetAllocationMap().GetCount());
    CString strText;
    ASSERT_TRUE(doc.GetTerminology().Lookup("Animal", strText));
    EXPECT_EQ("Dog", std::string(strText));
    ASSERT_TRUE(doc.GetNamedValues().Lookup("LastImport", strText));
    EXPECT_EQ("2024-03-01", std::string(strText));
    ASSERT_TRUE(doc.GetTextStyles()->GetTexts().Lookup("Heading", strText));
    EXPECT_EQ("Arial,14,b", std::string(strText));
    int nValue = 0;
    ASSERT_TRUE(doc.GetTextStyles()->GetValues().Lookup("Heading", nValue));
    EXPECT_EQ(52, nValue);
    // The form text is stored compressed.
    auto* pForms = static_cast<CConfigObjectMapMgr*>(doc.GetAnimals().GetCollection(2));
    ASSERT_TRUE(pForms->GetTexts().Lookup("Pedigree", strText));
    // The length is that of the unpacked text, 900 characters, so it shows that the text was
    // expanded on loading.
    EXPECT_EQ(30 * 30, strText.GetLength());
    EXPECT_EQ(0, strText.Find("{b+}<Name>{b-}\t<DateOfBirth>\r\n{b+}"));

    ASSERT_EQ(0, LoadDocument(doc, ReadFile(folder + "header_v1.stx")).id);
    EXPECT_TRUE(doc.GetPrinterConfigs()->HasObject("Sir"));
    EXPECT_EQ("3.00", std::string(doc.GetOldVersionText()));
    ASSERT_EQ(0, LoadDocument(doc, ReadFile(folder + "block_v0.stx")).id);
    EXPECT_TRUE(doc.IsIndexRebuildRequested());
}

TEST_F(KnDocTest, RegistersOutsideTheListAreRefused)
{
    CKnDoc doc;
    // The document has registers 0 and 1, so these are the nearest indexes on either side.
    for (int i : {-1, 2}) {
        BOOL bRefused = FALSE;
        try {
            doc.GetReg(i);
        } catch (CInvalidArgException* e) {
            bRefused = TRUE;
            // MFC exceptions are thrown as pointers and belong to whoever catches them, so the
            // handler has to delete this one.
            e->Delete();
        }
        EXPECT_TRUE(bRefused) << i;
    }
}

TEST_F(KnDocTest, EveryDocumentIsListed)
{
    // Compared with the count before, not with 0, because other documents may be alive in the
    // process. The inner block ends the document's life, which must take it off the list again.
    const size_t nBefore = CRegDoc::GetDocuments().size();
    {
        CKnDoc doc;
        ASSERT_EQ(nBefore + 1, CRegDoc::GetDocuments().size());
        EXPECT_EQ(&doc, CRegDoc::GetDocuments().back());
    }
    EXPECT_EQ(nBefore, CRegDoc::GetDocuments().size());
}

TEST_F(KnDocTest, SpecialFieldTexts)
{
    CKnDoc doc;
    // An empty field name and a null one are both accepted and give an empty text.
    EXPECT_EQ("", std::string(doc.GetSpecialFieldText("", nullptr)));
    EXPECT_EQ("", std::string(doc.GetSpecialFieldText(nullptr, nullptr)));
}

} // namespace
