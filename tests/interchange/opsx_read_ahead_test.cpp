// The interchange (OPSX) file read ahead on a thread of its own gives what the reader
// gives reading it in place: the same records in the same order with the same values,
// lines and bytes read, the same error after the same records, the records before the
// cut of a file cut short; a stop midway ends the thread. Through the import engine the
// database stored after a run with the thread is the one stored after a run without.
#include "tests/interchange/import_test_support.h"

#include "interchange/import_opsx_dlg.h"
#include "interchange/opsx_ids.h"
#include "interchange/opsx_read_ahead.h"
#include "interchange/opsx_reader.h"
#include "platform/core/system_time.h"
#include "ui/progress_wnd.h"

#include <dirent.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char kReadAheadHead[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
                              "<opsg version='2' source='kennora'><definition/><data>";

// One answer of a reading, with its record's values as texts.
struct ReadAheadStep {
    int nResult = 0;
    std::string error;
    int nRegister = -1;
    std::vector<std::string> values; // "link/field=text", in the record's order
    int nLine = 0;
    ULONGLONG nBytes = 0;

    bool operator==(const ReadAheadStep&) const = default;
};

template <class Source>
ReadAheadStep NextStep(Source& source)
{
    ReadAheadStep step;
    CString strError;
    step.nResult = source.ReadNext(strError);
    step.error = strError.GetString();
    if (step.nResult == COpsxReader::READ_RECORD) {
        std::unique_ptr<CImportOPSXCachedRecord> pRecord = source.TakeRecord();
        step.nRegister = pRecord->GetRegisterPosition();
        for (INT_PTR i = 0; i < pRecord->GetCount(); ++i)
            step.values.push_back(std::to_string(int(pRecord->GetLinkField(i))) + "/" +
                                  std::to_string(int(pRecord->GetValue(i)->GetField())) + "=" +
                                  pRecord->GetValue(i)->GetCanonicalText().GetString());
    }
    step.nLine = source.GetLineNumber();
    step.nBytes = source.GetBytesRead();
    return step;
}

// Every answer up to the end, and one more (what comes after the end or an error).
template <class Source>
std::vector<ReadAheadStep> AllSteps(Source& source)
{
    std::vector<ReadAheadStep> steps;
    do
        steps.push_back(NextStep(source));
    while (steps.back().nResult != COpsxReader::READ_END);
    steps.push_back(NextStep(source));
    return steps;
}

std::unique_ptr<COpsxReader> OpenReaderOnBytes(CKnDoc& doc, const std::string& bytes, BOOL bContacts = TRUE)
{
    auto pReader = std::make_unique<COpsxReader>(doc, bContacts, nullptr);
    pReader->OpenBytes(bytes.data(), bytes.size());
    return pReader;
}

std::string AnimalRecordText(int nNumber)
{
    return "<record><f fid='500'>Animal " + std::to_string(nNumber) + "</f><f fid='502'>" +
           std::to_string(nNumber % 2) + "</f></record>\r\n";
}

// Generated files: animals and contacts with values of every type (some unreadable),
// groups, notes with line ends, encoded characters, line feeds anywhere between
// elements, and, for some seeds, a file cut short or broken somewhere. Records named
// once each (bNamed) leave the engine nothing to ask.
std::string GeneratedOpsxFile(unsigned nSeed, bool bNamed = false)
{
    std::mt19937 random(nSeed);
    auto chance = [&](int nPercent) { return int(random() % 100) < nPercent; };
    auto blank = [&] { return chance(30) ? std::string("\n") : std::string(); };
    const char* const texts[] = {"Rex", "Bella &amp; Co", "Caf\xE9", "  padded  ", "one&#013;two", "", "\xA4uro"};
    const char* const dates[] = {"20030512", "19991231", "00000000", "2003-05", "nonsense", "20030230"};
    auto text = [&] { return std::string(texts[random() % std::size(texts)]); };
    std::string file = kReadAheadHead;
    for (int nTable = 1; nTable <= 2; ++nTable) {
        file += "<t tid='" + std::to_string(nTable) + "'>" + blank();
        const int nRecords = int(random() % 40);
        for (int i = 0; i < nRecords; ++i) {
            file += "<record>" + blank();
            if (bNamed) {
                const std::string number = std::to_string(nTable * 1000 + i);
                file += nTable == 1 ? "<f fid='500'>Animal " + number + "</f>"
                                    : "<f fid='204'>Jones" + number + "</f><f fid='203'>Ann</f>";
            }
            const int nValues = int(random() % 8);
            for (int v = 0; v < nValues; ++v) {
                // Named records take no names, links or contacts from their values.
                const unsigned kNamedKinds[] = {1, 2, 3, 6, 7};
                switch (bNamed ? kNamedKinds[random() % std::size(kNamedKinds)] : random() % 9) {
                    case 0: file += "<f fid='500'>" + text() + std::to_string(i) + "</f>"; break;
                    case 1: file += "<f fid='509'>" + std::string(dates[random() % std::size(dates)]) + "</f>"; break;
                    case 2: file += "<f fid='502'>" + std::to_string(random() % 3) + "</f>"; break;
                    case 3: file += "<f fid='804'>" + text() + "\n" + text() + "</f>"; break;
                    case 4:
                        file += "<g><f fid='631'>Mrs</f><f fid='632'>" + text() + "</f><f fid='633'>Smith</f></g>";
                        break;
                    case 5: file += "<f fid='204'>" + text() + "Jones</f><f fid='206'>" + text() + "</f>"; break;
                    case 6: file += "<f fid='31' format='$%a.%b'>$" + std::to_string(random() % 500) + ".25</f>"; break;
                    case 7: file += "<f fid='41'>" + std::to_string(int(random() % 2000) - 1000) + "</f>"; break;
                    default: file += "<f fid='201'>Dr " + text() + " Brown</f>"; break;
                }
                file += blank();
            }
            file += "</record>" + blank();
        }
        file += "</t>";
    }
    file += "</data></opsg>\r\n";
    if (nSeed % 4 == 1)
        file.resize(random() % file.size());
    else if (nSeed % 4 == 2)
        file.insert(random() % file.size(), "</broken>");
    return file;
}

class OpsxReadAhead : public ImportTest {
protected:
    void TearDown() override
    {
        AfxClearTestClock();
        ImportTest::TearDown();
    }
};

TEST_F(OpsxReadAhead, GivesWhatTheReaderGivesInPlaceWhateverTheRoomAhead)
{
    std::string manyRecords = std::string(kReadAheadHead) + "<t tid='1'>";
    for (int i = 0; i < 600; ++i)
        manyRecords += AnimalRecordText(i);
    manyRecords += "</t></data></opsg>";
    const std::string twoRecords = AnimalRecordText(1) + AnimalRecordText(2);
    struct Case {
        const char* pszName;
        std::string bytes;
        BOOL bContacts;
    };
    std::vector<Case> cases = {
        {"empty", "", TRUE},
        {"many records", manyRecords, TRUE},
        {"contacts skipped",
         std::string(kReadAheadHead) + "<t tid='2'><record><f fid='204'>Smith</f></record></t><t tid='1'>" +
             twoRecords + "</t></data></opsg>",
         FALSE},
        {"malformed after two records",
         std::string(kReadAheadHead) + "<t tid='1'>" + twoRecords + "<record><f fid='500'>Rex</g></record>", TRUE},
        {"cut inside the third record", std::string(kReadAheadHead) + "<t tid='1'>" + twoRecords + "<record><f fid='5",
         TRUE},
        {"record ended within a field",
         std::string(kReadAheadHead) + "<t tid='1'>" + twoRecords +
             "<record><f fid='500'><record/></f></record></t></data></opsg>",
         TRUE},
        {"huge item",
         std::string(kReadAheadHead) + "<t tid='1'>" + twoRecords + "<x a='" +
             std::string(COpsxReader::MAX_ITEM_BYTES + 1024, 'a') + "'/>" + twoRecords,
         TRUE},
        {"unsupported version", "<opsg version='1'><data><t tid='1'>" + twoRecords, TRUE},
    };
    for (unsigned nSeed = 0; nSeed < 24; ++nSeed)
        cases.push_back({"generated", GeneratedOpsxFile(nSeed), nSeed % 3 != 0});

    for (size_t nCase = 0; nCase < cases.size(); ++nCase) {
        const Case& test = cases[nCase];
        SCOPED_TRACE(std::string(test.pszName) + " #" + std::to_string(nCase));
        std::unique_ptr<COpsxReader> pInPlace = OpenReaderOnBytes(Doc(), test.bytes, test.bContacts);
        const std::vector<ReadAheadStep> expected = AllSteps(*pInPlace);
        for (const size_t nCapacity : {size_t(0), size_t(1), size_t(2), size_t(7), COpsxReadAhead::DEFAULT_CAPACITY}) {
            SCOPED_TRACE("room for " + std::to_string(nCapacity));
            COpsxReadAhead readAhead(OpenReaderOnBytes(Doc(), test.bytes, test.bContacts), nCapacity);
            EXPECT_EQ(expected, AllSteps(readAhead));
        }
    }
}

// The reading threads of this process.
int ReadingThreadCount()
{
    int nThreads = 0;
    if (DIR* pTasks = ::opendir("/proc/self/task")) {
        while (const dirent* pEntry = ::readdir(pTasks)) {
            if (pEntry->d_name[0] == '.')
                continue;
            std::string name;
            std::getline(std::ifstream(std::string("/proc/self/task/") + pEntry->d_name + "/comm"), name);
            nThreads += name == COpsxReadAhead::THREAD_NAME ? 1 : 0;
        }
        ::closedir(pTasks);
    }
    return nThreads;
}

TEST_F(OpsxReadAhead, AStopMidwayEndsTheThreadAndTheReading)
{
    std::string bytes = std::string(kReadAheadHead) + "<t tid='1'>";
    for (int i = 0; i < 2000; ++i)
        bytes += AnimalRecordText(i);
    bytes += "</t></data></opsg>";
    struct Case {
        const char* pszName;
        int nTaken; // records taken before the stop
        bool bStopByDestructor;
    };
    const Case cases[] = {
        {"before the first record", 0, false},
        {"after ten records", 10, false},
        {"left to the destructor with the queue full", 10, true},
        {"after all but one", 1999, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        auto pReadAhead = std::make_unique<COpsxReadAhead>(OpenReaderOnBytes(Doc(), bytes), 3);
        std::unique_ptr<COpsxReader> pInPlace = OpenReaderOnBytes(Doc(), bytes);
        for (int i = 0; i < test.nTaken; ++i)
            ASSERT_EQ(NextStep(*pInPlace), NextStep(*pReadAhead));
        if (test.nTaken > 0 && test.nTaken < 1000) {
            EXPECT_EQ(1, ReadingThreadCount()) << "waiting for room in the queue";
        }
        if (test.bStopByDestructor) {
            pReadAhead.reset();
        } else {
            pReadAhead->Stop();
            CString strError;
            EXPECT_EQ(COpsxReader::READ_END, pReadAhead->ReadNext(strError));
            EXPECT_EQ(nullptr, pReadAhead->TakeRecord());
            pReadAhead->Stop();
        }
        EXPECT_EQ(0, ReadingThreadCount());
    }
}

// ---- through the import engine

// An import that cancels its automatic run, or fails, when the engine asks for a record.
// The dialog's run reads the dialog's own source through this one, which cancels or
// fails at a record.
class CCancellingOpsxImport : public CImportOPSXDlg, public CImportSource {
public:
    using CImportOPSXDlg::GetRun;

    explicit CCancellingOpsxImport(CKnDoc* pDoc) : CImportOPSXDlg(pDoc) { GetRun().SetSource(this); }

    CString OpenSource(LPCTSTR pszFileName) override { return m_source.OpenSource(pszFileName); }
    void CloseSource(LPCTSTR pszFileName) override { m_source.CloseSource(pszFileName); }
    int GetPercentRead() override { return m_source.GetPercentRead(); }
    BOOL ReadNextRecord(BOOL& bError) override
    {
        ++m_nAsked;
        if (m_nAsked == m_nCancelAt && GetAddAllProgress() != nullptr)
            GetAddAllProgress()->m_button.SendMessage(BM_CLICK, 0, 0);
        if (m_nAsked == m_nThrowAt)
            throw std::runtime_error("the engine failed");
        return m_source.ReadNextRecord(bError);
    }

    int m_nCancelAt = 0; // 0: never
    int m_nThrowAt = 0;  // 0: never
    int m_nAsked = 0;
};

struct EngineOutcome {
    CImportRun::ERunOutcome nOutcome;
    std::string error;
    Bytes stored;

    bool operator==(const EngineOutcome&) const = default;
};

EngineOutcome ImportWithReadAhead(const std::string& path, size_t nRecordsAhead, int nCancelAt)
{
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    CCancellingOpsxImport dialog(pTarget.get());
    dialog.Create(IDD_IMPORT_OPSX, nullptr);
    dialog.m_options.m_strFileName = path.c_str();
    dialog.m_options.m_nImportContacts = 1;
    dialog.m_options.m_nIncludeCountryInAddress = 1;
    dialog.m_options.m_strDefaultCountry = "Wales";
    dialog.m_source.m_nRecordsReadAhead = nRecordsAhead;
    dialog.m_nCancelAt = nCancelAt;
    dialog.GetRun().m_bAutomatic = TRUE;
    dialog.GetRun().m_bShowSummary = FALSE;
    dialog.UpdateData(FALSE);
    dialog.RunImport();
    EngineOutcome outcome{dialog.GetRun().GetRunOutcome(), dialog.m_source.m_strLastError.GetString(),
                          StoreDocument(*pTarget)};
    dialog.DestroyWindow();
    return outcome;
}

TEST_F(OpsxReadAhead, TheEngineStoresWhatItStoresReadingInPlace)
{
    std::string manyRecords = std::string(kReadAheadHead) + "<t tid='1'>";
    for (int i = 0; i < 700; ++i)
        manyRecords += AnimalRecordText(i);
    manyRecords += "</t></data></opsg>";
    struct Case {
        const char* pszName;
        std::string bytes;
        int nCancelAt;
        bool bCompletes;
    };
    std::vector<Case> cases = {
        {"many records", manyRecords, 0, true},
        {"cancelled midway", manyRecords, 300, false},
        // The records read before the break are kept, as those of a file cut short.
        {"broken after records",
         std::string(kReadAheadHead) + "<t tid='1'>" + AnimalRecordText(1) + "<record><f fid='500'>Rex</g>", 0, true},
        // A cancel takes back every record, the break unread.
        {"broken after records, cancelled before the break", manyRecords.substr(0, manyRecords.size() / 2) + "</g>",
         300, false},
        {"cut short", manyRecords.substr(0, manyRecords.size() / 2), 0, true},
    };
    for (unsigned nSeed = 0; nSeed < 8; ++nSeed) {
        // Seeds 1 and 2 of every four cut the file short or break it, anywhere.
        const bool bWhole = nSeed % 4 == 0 || nSeed % 4 == 3;
        cases.push_back({bWhole ? "generated" : "generated, cut or broken", GeneratedOpsxFile(nSeed, true), 0, bWhole});
    }
    const std::string path = ScratchPath("opsx_read_ahead.xml");
    // The records' stamps of creation are the same in every run.
    AfxSetTestClock(1'700'000'000);
    for (size_t nCase = 0; nCase < cases.size(); ++nCase) {
        const Case& test = cases[nCase];
        SCOPED_TRACE(std::string(test.pszName) + " #" + std::to_string(nCase));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << test.bytes;
        CBoxScript boxes;
        const EngineOutcome inPlace = ImportWithReadAhead(path, 0, test.nCancelAt);
        if (test.bCompletes) {
            EXPECT_EQ(CImportRun::RUN_COMPLETED, inPlace.nOutcome);
        } else if (std::string(test.pszName) != "generated, cut or broken") {
            EXPECT_EQ(CImportRun::RUN_STAYED_OPEN, inPlace.nOutcome);
        }
        const size_t nBoxes = boxes.texts.size();
        for (const size_t nRecordsAhead : {size_t(1), COpsxReadAhead::DEFAULT_CAPACITY}) {
            SCOPED_TRACE("room for " + std::to_string(nRecordsAhead));
            EXPECT_TRUE(inPlace == ImportWithReadAhead(path, nRecordsAhead, test.nCancelAt));
        }
        ASSERT_EQ(3 * nBoxes, boxes.texts.size());
        for (size_t i = nBoxes; i < boxes.texts.size(); ++i)
            EXPECT_EQ(boxes.texts[i % nBoxes], boxes.texts[i]) << "the same messages each time";
    }
}

TEST_F(OpsxReadAhead, ARunLeftByAnExceptionLeavesNoReadingThread)
{
    std::string bytes = std::string(kReadAheadHead) + "<t tid='1'>";
    for (int i = 0; i < 2000; ++i)
        bytes += AnimalRecordText(i);
    bytes += "</t></data></opsg>";
    const std::string path = ScratchPath("opsx_read_ahead_failing.xml");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    CBoxScript boxes;
    std::unique_ptr<CKnDoc> pTarget = NewDatabase();
    CCancellingOpsxImport dialog(pTarget.get());
    dialog.Create(IDD_IMPORT_OPSX, nullptr);
    dialog.m_options.m_strFileName = path.c_str();
    dialog.m_nThrowAt = 1;
    dialog.GetRun().m_bAutomatic = TRUE;
    dialog.UpdateData(FALSE);
    EXPECT_THROW(dialog.RunImport(), std::runtime_error);
    EXPECT_EQ(0, ReadingThreadCount()) << "while the dialog stays";
    dialog.DestroyWindow();
}

} // namespace
