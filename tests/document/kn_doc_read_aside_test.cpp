// Opening a database reads its file into a document of its own and only then replaces the
// database open: the windows see the database left until the read is over, and the
// database taken over is the same, byte for byte on saving, as one read in place.
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "fields/saved_search.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A database that reads its file in place, as every open did before: the reference the
// read aside is held against.
class CReadInPlaceDoc : public CKnDoc {
public:
    std::unique_ptr<CRegDoc> CreateReadTarget() const override { return nullptr; }
};

// What the database open showed while a file was being read.
struct CSeenDuringRead {
    bool bReadAside = false;
    int nOpenAnimals = -1;
    int nViewUpdates = -1;
};

// A database whose reading notes what the database open (s_pOpen) and its view showed
// at the start and at the end of the read.
class CWatchedReadDoc : public CKnDoc {
    DECLARE_DYNCREATE(CWatchedReadDoc)
public:
    static CWatchedReadDoc* s_pOpen;
    static CUpdateCountingView* s_pView;
    static std::vector<CSeenDuringRead> s_seen;

protected:
    void ReadDatabase(CArchive& ar, CDatabaseReadFindings& findings) override
    {
        Note();
        CKnDoc::ReadDatabase(ar, findings);
        Note();
    }

private:
    void Note() const
    {
        s_seen.push_back({this != s_pOpen, s_pOpen->GetAnimals().GetAllocationMap().GetCount(), s_pView->m_nUpdates});
    }
};
IMPLEMENT_DYNCREATE(CWatchedReadDoc, CKnDoc)
CWatchedReadDoc* CWatchedReadDoc::s_pOpen = nullptr;
CUpdateCountingView* CWatchedReadDoc::s_pView = nullptr;
std::vector<CSeenDuringRead> CWatchedReadDoc::s_seen;

class KnDocReadAsideTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_folder = ScratchPath(("read-aside-" + std::to_string(++nFolder)).c_str());
        ::mkdir(m_folder.c_str(), 0700);
    }
    void TearDown() override
    {
        for (const std::string& path : m_written)
            ::unlink(path.c_str());
        ::rmdir(m_folder.c_str());
    }

    std::string PathOf(const char* pszName)
    {
        m_written.push_back(m_folder + "/" + pszName);
        return m_written.back();
    }

    // A new database of named animals and contacts.
    static void MakeDatabase(CKnDoc& doc, int nAnimals, const char* pszPrefix)
    {
        ASSERT_TRUE(StartEmptyDatabase(doc));
        for (int i = 0; i < nAnimals; ++i) {
            CEnt* pEnt = doc.GetAnimals().CreateRecordObject();
            pEnt->SetTextField(a_str_name, CString(pszPrefix) + char('A' + i % 26));
            doc.GetAnimals().AddRecord(pEnt);
        }
        CEnt* pContact = doc.GetContacts().CreateRecordObject();
        pContact->SetTextField(c_str_country, CString(pszPrefix) + "land");
        doc.GetContacts().AddRecord(pContact);
        doc.SetModifiedFlag(TRUE);
    }

    // A database with something of its own in every part the file holds that a test can
    // set: a part that the open forgot to take over would come out as after a clearing.
    static void MakeRichDatabase(CKnDoc& doc)
    {
        MakeDatabase(doc, 40, "Rich ");
        doc.SetFlags(CRegDoc::FLAG_NO_OLD_BUILD_INFO);
        doc.GetNamedValues().SetAt("Kennel", "Hilltop");
        doc.SetHasOwnTerminology(TRUE);
        doc.GetContactTitles()->SetObject("Ch.", "Champion", 3);
        doc.GetTextStyles()->SetObject("Heading", "bold", 1);
        for (CReg* pReg : {&doc.GetContacts(), &doc.GetAnimals()}) {
            pReg->SetSetting("ReadAsideTest", "kept");
            pReg->SetSimpleSearchQuery("Rich");
            auto* pSearch = new CSavedSearch;
            pSearch->m_strName = "Everyone";
            pReg->GetSavedSearches().Add(pSearch);
            static_cast<CConfigObjectMapMgr*>(pReg->GetCollection(0))->SetObject("Layout", "columns", 2);
        }
    }

    std::string m_folder;
    std::vector<std::string> m_written;
};

// Each part of the database file reaches the database open: opened over another
// database, the rich one saves the same bytes whether it was read aside and taken over or
// read in place, and the same as when it is opened alone.
TEST_F(KnDocReadAsideTest, ADatabaseReadAsideSavesTheSameBytesAsOneReadInPlace)
{
    CBoxScript boxes;
    const std::string rich = PathOf("Rich.gzk");
    const std::string other = PathOf("Other.gzk");
    {
        CKnDoc doc;
        MakeRichDatabase(doc);
        ASSERT_TRUE(doc.OnSaveDocument(rich.c_str()));
        CKnDoc left;
        MakeDatabase(left, 3, "Other ");
        left.GetNamedValues().SetAt("Kennel", "Valley");
        left.GetContactTitles()->SetObject("Gr.", "Grand", 1);
        ASSERT_TRUE(left.OnSaveDocument(other.c_str()));
    }
    const std::string readAside = PathOf("ReadAside.gzk");
    const std::string readInPlace = PathOf("ReadInPlace.gzk");
    {
        CKnDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(other.c_str()));
        ASSERT_TRUE(doc.OnOpenDocument(rich.c_str()));
        EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 40);
        CString strKennel;
        EXPECT_TRUE(doc.GetNamedValues().Lookup("Kennel", strKennel));
        EXPECT_EQ(strKennel, "Hilltop");
        EXPECT_FALSE(doc.GetContactTitles()->HasObject("Gr."));
        ASSERT_TRUE(doc.OnSaveDocument(readAside.c_str()));
    }
    {
        CReadInPlaceDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(other.c_str()));
        ASSERT_TRUE(doc.OnOpenDocument(rich.c_str()));
        ASSERT_TRUE(doc.OnSaveDocument(readInPlace.c_str()));
    }
    const std::string openedAlone = PathOf("OpenedAlone.gzk");
    {
        CKnDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(rich.c_str()));
        ASSERT_TRUE(doc.OnSaveDocument(openedAlone.c_str()));
    }
    const std::string aside = ReadFileText(readAside);
    EXPECT_GT(aside.size(), 1000u);
    EXPECT_TRUE(aside == ReadFileText(readInPlace)) << "the database read aside saves other bytes";
    EXPECT_TRUE(aside == ReadFileText(openedAlone)) << "opened over another database it saves other bytes";
    // The database taken over is whole: it opens again as it was.
    CKnDoc again;
    ASSERT_TRUE(again.OnOpenDocument(readAside.c_str()));
    EXPECT_EQ(again.GetAnimals().GetAllocationMap().GetCount(), 40);
    EXPECT_EQ(again.GetAnimals().GetSetting("ReadAsideTest"), "kept");
    EXPECT_EQ(again.GetContacts().GetSavedSearches().GetSize(), 1);
    EXPECT_TRUE(again.GetContactTitles()->HasObject("Ch."));
    EXPECT_TRUE(again.HasOwnTerminology());
    EXPECT_EQ(again.GetFlags(), CRegDoc::FLAG_NO_OLD_BUILD_INFO);
}

// While the file is read, the database open and its windows stay as they were: the read
// goes into another document, and the view is told when the database is replaced (a good
// file) or emptied (a file cut short: as before, the failure leaves an empty, untitled
// database, shown again once it is set up as a new one).
TEST_F(KnDocReadAsideTest, TheDatabaseOpenIsUntouchedUntilTheReadIsOver)
{
    CBoxScript boxes;
    const std::string first = PathOf("First.gzk");
    const std::string second = PathOf("Second.gzk");
    const std::string cut = PathOf("Cut.gzk");
    {
        CKnDoc doc;
        MakeDatabase(doc, 3, "First ");
        ASSERT_TRUE(doc.OnSaveDocument(first.c_str()));
        CKnDoc next;
        MakeDatabase(next, 5, "Second ");
        ASSERT_TRUE(next.OnSaveDocument(second.c_str()));
    }
    const std::string good = ReadFileText(second);
    WriteFileText(cut, good.substr(0, good.size() / 2));

    CWatchedReadDoc doc;
    doc.m_bAutoDelete = FALSE;
    CUpdateCountingView view;
    doc.AddView(&view);
    CWatchedReadDoc::s_pOpen = &doc;
    CWatchedReadDoc::s_pView = &view;
    ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
    ASSERT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 3);

    struct Case {
        const char* pszName;
        const std::string& path;
        BOOL bOpens;
        size_t nNotes;
        int nAnimalsAfter;
        int nViewUpdates;
    };
    const Case cases[] = {
        {"a good file replaces the database", second, TRUE, 2, 5, 1},
        {"a file cut short empties it", cut, FALSE, 1, 0, 2},
    };
    int nAnimalsBefore = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CWatchedReadDoc::s_seen.clear();
        view.m_nUpdates = 0;
        const size_t nBoxes = boxes.texts.size();
        EXPECT_EQ(doc.OnOpenDocument(c.path.c_str()), c.bOpens);
        ASSERT_EQ(CWatchedReadDoc::s_seen.size(), c.nNotes);
        for (const CSeenDuringRead& seen : CWatchedReadDoc::s_seen) {
            EXPECT_TRUE(seen.bReadAside);
            EXPECT_EQ(seen.nOpenAnimals, nAnimalsBefore);
            EXPECT_EQ(seen.nViewUpdates, 0);
        }
        EXPECT_EQ(view.m_nUpdates, c.nViewUpdates);
        EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), c.nAnimalsAfter);
        EXPECT_EQ(boxes.texts.size() > nBoxes, !c.bOpens) << "only the failure is reported";
        nAnimalsBefore = c.nAnimalsAfter;
    }
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    doc.RemoveView(&view);
}

} // namespace
