// The record cache and the edit cycle: limits, trimming, new records and edits kept,
// released and committed, and the record lists behind them.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "storage/cluster.h"
#include "storage/reg_change_period.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets the cache preference and the machine level for one test.
class CCachePreferences {
public:
    CCachePreferences(int nPreference, int nLevel)
        : m_nOldPreference(CEntConfig::s_nMaxCacheSizePreference), m_nOldLevel(CEntConfig::s_nMachinePowerLevel)
    {
        CEntConfig::s_nMaxCacheSizePreference = nPreference;
        CEntConfig::s_nMachinePowerLevel = nLevel;
    }
    ~CCachePreferences()
    {
        CEntConfig::s_nMaxCacheSizePreference = m_nOldPreference;
        CEntConfig::s_nMachinePowerLevel = m_nOldLevel;
    }

private:
    int m_nOldPreference;
    int m_nOldLevel;
};

} // namespace

TEST(RecordCache, LimitsComeFromThePreferenceElseTheMachine)
{
    const struct {
        int nPreference, nLevel, nLimit, nTarget;
    } cases[] = {
        {3, 4, 3000, 1500}, {250, 0, 250000, 125000}, {0, 0, 1000, 500},    {0, 1, 1000, 500},
        {0, 2, 5000, 2500}, {0, 3, 10000, 5000},      {0, 4, 20000, 10000}, {-1, 3, 10000, 5000},
    };
    for (const auto& c : cases) {
        CCachePreferences preferences(c.nPreference, c.nLevel);
        int nLimit = 0, nTarget = 0;
        CReg::GetCacheLimits(nLimit, nTarget);
        EXPECT_EQ(nLimit, c.nLimit) << c.nPreference << " " << c.nLevel;
        EXPECT_EQ(nTarget, c.nTarget) << c.nPreference << " " << c.nLevel;
        CReg reg;
        EXPECT_EQ(reg.GetCacheLimit(), c.nLimit);
    }
}

TEST(RecordCache, UnchangedRecordsGoFirstAndChangedClustersAreRepackedSecond)
{
    CCachePreferences preferences(3, 0);
    CTestRegister t;
    GenerateRecords(t, 3200);
    int nLimit = 0, nTarget = 0;
    CReg::GetCacheLimits(nLimit, nTarget);
    t.reg.SetCacheLimits(nLimit, nTarget);
    for (int k = 0; k < 100; ++k)
        t.reg.GetCluster(k)->Repack(t.reg.GetAllocationMap().GetWord(k));
    // Cluster 0 is changed in all 32 entries and is the least recently used.
    for (DWORD n = 0; n < 32; ++n)
        t.reg.GetEnt(n)->MarkModified();
    for (DWORD n = 32; n < 3200; ++n)
        t.reg.GetEnt(n);
    ASSERT_EQ(t.reg.GetUnpackedCount(), 3200);
    t.reg.TrimRecordCache();
    // Clusters are released whole: the walk stops within one cluster of the target.
    EXPECT_LE(t.reg.GetUnpackedCount(), 1500);
    EXPECT_GT(t.reg.GetUnpackedCount(), 1500 - 32);
    // The first pass left the changed cluster alone.
    EXPECT_NE(t.reg.PeekEnt(0), nullptr);
    EXPECT_EQ(t.reg.GetCluster(0)->GetChangedMask(), 0xFFFFFFFFu);

    // When every record is changed, the second pass packs the oldest clusters. Using an
    // unpacked record does not make it younger; unpacking one does.
    DWORD nLastUnpacked = 0;
    for (DWORD n = 0; n < 3200; ++n) {
        if (t.reg.PeekEnt(n) == nullptr)
            nLastUnpacked = n;
    }
    for (DWORD n = 0; n < 3200; ++n)
        t.reg.GetEnt(n)->MarkModified();
    ASSERT_EQ(t.reg.GetUnpackedCount(), 3200);
    t.reg.TrimRecordCache();
    EXPECT_LE(t.reg.GetUnpackedCount(), 1500);
    EXPECT_EQ(t.reg.PeekEnt(0), nullptr);
    EXPECT_EQ(t.reg.GetCluster(0)->GetChangedMask(), 0u);
    EXPECT_NE(t.reg.PeekEnt(nLastUnpacked), nullptr);
    EXPECT_EQ(t.reg.PeekEnt(3199), nullptr);
    // Packed and read again, the values are kept.
    EXPECT_EQ(t.reg.GetEnt(70)->GetIntFieldOr(g_int_u1, -9), (70 * 7919) % 5000 - 1000);
}

TEST(RecordCache, AnOpenChangeKeepsTheCacheUnlessForcedAndNeverDropsRecordsInUse)
{
    CTestDatabase db(2000);
    CReg& reg = db.Animals();
    reg.SetCacheLimits(100, 50);
    db.doc.BeginChange(0);
    CEnt* pEdited = reg.LoadEntForEdit(5);
    pEdited->SetIntField(g_int_u1, 7);
    reg.CommitEditedEnt(pEdited);
    CEnt* pOpen = reg.LoadEntForEdit(900);
    for (DWORD n = 0; n < 2000; ++n)
        reg.GetEnt(n);
    reg.TrimRecordCache();
    EXPECT_EQ(reg.GetUnpackedCount(), 2000);
    reg.TrimRecordCache(TRUE);
    EXPECT_LE(reg.GetUnpackedCount(), 100);
    // The record under edit and the updated one (whose pre-change values the period
    // needs) stay in memory.
    EXPECT_EQ(reg.PeekEnt(900), pOpen);
    EXPECT_EQ(reg.PeekEnt(5), pEdited);
    reg.ReleaseEditedEnt(pOpen);
    db.doc.EndChange(TRUE);
    EXPECT_EQ(reg.GetEnt(5)->GetIntFieldOr(g_int_u1, -1), 7);
}

// A period that adds and updates far more records than the cache holds, its records
// packed as it goes (as an import trims the cache) and its commit trimming as it goes,
// stores exactly what the same period stores when nothing is trimmed before the commit,
// back references and indexes included.
TEST(RecordCache, ALargePeriodTrimmedAsItGoesStoresWhatAnUntrimmedOneStores)
{
    std::vector<Bytes> stored;
    std::vector<int> unpackedAfter;
    for (const bool bTrim : {true, false}) {
        CTestDatabase db(600);
        db.AddIndexes();
        db.EnterBackReferences();
        CReg& reg = db.Animals();
        reg.SetCacheLimits(100, 50);
        db.doc.BeginChange(0);
        for (int i = 0; i < 2000; ++i) {
            CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
            pNew->SetTextField(a_str_name, ("Added " + std::to_string(i)).c_str());
            pNew->SetRefField(a_refanimal_father, DWORD((i * 7) % 600));
            reg.InsertEnt(pNew);
            if (bTrim && i % 101 == 0)
                reg.TrimRecordCache(TRUE);
        }
        for (DWORD n = 1; n < 600; n += 2) {
            CEnt* pCopy = reg.LoadEntForEdit(n);
            pCopy->SetTextField(a_str_name, ("Renamed " + std::to_string(n)).c_str());
            pCopy->SetRefField(a_refanimal_father, (n * 13) % 600 < n ? (n * 13) % 600 : 0);
            reg.CommitEditedEnt(pCopy);
            if (bTrim && n % 101 == 0)
                reg.TrimRecordCache(TRUE);
        }
        db.doc.EndChange(TRUE);
        unpackedAfter.push_back(reg.GetUnpackedCount());
        stored.push_back(db.Store(reg));
    }
    EXPECT_LE(unpackedAfter[0], 100);
    EXPECT_EQ(stored[0], stored[1]);
}

TEST(EditCycle, ReleasingAnEditPutsTheEarlierObjectBack)
{
    CTestDatabase db(40);
    CReg& reg = db.Animals();
    CEnt* pOriginal = reg.GetEnt(12);
    const CString strName = pOriginal->GetTextField(a_str_name);
    CEnt* pCopy = reg.LoadEntForEdit(12);
    ASSERT_NE(pCopy, pOriginal);
    EXPECT_EQ(reg.GetEnt(12), pCopy);
    EXPECT_TRUE(pCopy->IsTrackingChanges());
    pCopy->SetTextField(a_str_name, "Changed");
    EXPECT_EQ(reg.GetUnderEditList().GetCount(), 1);
    reg.ReleaseEditedEnt(pCopy);
    EXPECT_EQ(reg.GetEnt(12), pOriginal);
    EXPECT_EQ(reg.GetEnt(12)->GetTextField(a_str_name), strName);
    EXPECT_EQ(reg.GetUnderEditList().GetCount(), 0);
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedList().GetCount(), 0);
}

TEST(EditCycle, TwoEditsInAPeriodKeepOnePreChangeVersion)
{
    CTestDatabase db(40);
    CReg& reg = db.Animals();
    db.doc.BeginChange(0);
    for (int nRound = 0; nRound < 2; ++nRound) {
        CEnt* pCopy = reg.LoadEntForEdit(3);
        pCopy->SetIntField(g_int_u1, 100 + nRound);
        reg.CommitEditedEnt(pCopy);
    }
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedList().GetCount(), 1);
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedToNotifyList().GetCount(), 1);
    ASSERT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemoryCount(), 1);
    // The version is the record as it was before the first edit.
    EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemory(0)->GetIntFieldOr(g_int_u1, 0),
              (3 * 7919) % 5000 - 1000);
    // The pre-change values stay those of the first edit.
    EXPECT_EQ(reg.GetEnt(3)->GetIntFieldOr(g_int_u1, 0, VALUES_ALTERNATE), (3 * 7919) % 5000 - 1000);
    EXPECT_EQ(reg.GetChangePeriod().GetChangeCounter(), 2);
    EXPECT_EQ(db.doc.GetChangeCount(), 1);
    db.doc.EndChange(TRUE);
    EXPECT_EQ(reg.GetEnt(3)->GetIntFieldOr(g_int_u1, 0), 101);
    EXPECT_EQ(db.doc.GetChangeCount(), 0);
}

// The copy under edit answers the record's values before the edit as its pre-change
// values, and keeps them when it is stored, whether the version stays in memory or is
// paged; a released edit puts the record back as it was, and a revert restores every
// record exactly.
TEST(EditCycle, TheCopyKeepsTheValuesBeforeTheEditWhereverTheVersionGoes)
{
    const struct {
        const char* pszCase;
        int nCacheLimit;
        BOOL bStore;
        BOOL bSecondEdit;
    } cases[] = {
        {"released", 100, FALSE, FALSE},
        {"stored, version in memory", 100, TRUE, FALSE},
        {"stored, version paged", 0, TRUE, FALSE},
        {"stored twice, version in memory", 100, TRUE, TRUE},
        {"stored twice, version paged", 0, TRUE, TRUE},
        {"stored, then released", 0, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        CTestDatabase db(200);
        CReg& reg = db.Animals();
        const Bytes before = db.Store(reg);
        reg.SetCacheLimits(c.nCacheLimit, c.nCacheLimit);
        const std::vector<DWORD> numbers = {3, 4, 40, 41, 150};
        std::vector<CString> names;
        std::vector<int> counts;
        for (const DWORD n : numbers) {
            names.push_back(reg.GetEnt(n)->GetTextField(a_str_name));
            counts.push_back(reg.GetEnt(n)->GetIntFieldOr(g_int_u1, -1));
        }
        db.doc.BeginChange(0);
        for (size_t i = 0; i < numbers.size(); ++i) {
            for (int nEdit = 0; nEdit < (c.bSecondEdit ? 2 : 1); ++nEdit) {
                CEnt* pCopy = reg.LoadEntForEdit(numbers[i]);
                pCopy->SetTextField(a_str_name, "Edited");
                pCopy->SetIntField(g_int_u1, 5000 + nEdit);
                EXPECT_EQ(pCopy->GetTextField(a_str_name, VALUES_ALTERNATE), names[i]) << c.pszCase;
                EXPECT_EQ(pCopy->GetIntFieldOr(g_int_u1, -1, VALUES_ALTERNATE), counts[i]) << c.pszCase;
                const BOOL bStore = c.bStore && !(nEdit == 1 && std::string(c.pszCase) == "stored, then released");
                reg.StoreOrReleaseEditedEnt(pCopy, bStore);
                CEnt* pNow = reg.GetEnt(numbers[i]);
                EXPECT_EQ(pNow->GetTextField(a_str_name), bStore || nEdit == 1 ? CString("Edited") : names[i])
                    << c.pszCase;
                EXPECT_EQ(pNow->GetIntFieldOr(g_int_u1, -1, VALUES_ALTERNATE), counts[i]) << c.pszCase;
            }
        }
        EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemoryCount() +
                      reg.GetChangePeriod().GetPreChangeVersions().GetPagedCount(),
                  c.bStore ? int(numbers.size()) : 0)
            << c.pszCase;
        EXPECT_TRUE(db.doc.EndChange(FALSE)) << c.pszCase;
        EXPECT_EQ(db.Store(reg), before) << c.pszCase;
    }
}

// Whether two values read the same: both not set, or both set and equal.
bool PreChangeValuesAgree(const CFieldVal* pOne, const CFieldVal* pOther)
{
    const bool bOneSet = pOne != nullptr && pOne->IsSet();
    const bool bOtherSet = pOther != nullptr && pOther->IsSet();
    return bOneSet == bOtherSet && (!bOneSet || pOne->IsEqual(pOther));
}

// Generated edits of record n, from a seed: fields of every kind set, set to what they
// hold, cleared and set where nothing was.
void ApplyGeneratedEdit(CEnt& ent, DWORD nSeed)
{
    DWORD nState = nSeed * 2654435761u + 12345u;
    auto next = [&nState](DWORD nRange) {
        nState = nState * 1103515245u + 12345u;
        return (nState >> 16) % nRange;
    };
    const int nChanges = 1 + int(next(4));
    for (int i = 0; i < nChanges; ++i) {
        switch (next(12)) {
            case 0: ent.SetTextField(a_str_name, "Edited " + ent.GetTextField(a_str_name)); break;
            case 1: ent.SetTextField(a_str_name, ent.GetTextField(a_str_name)); break;
            case 2: ent.SetTextField(g_str_u1, next(2) ? "new notes" : ""); break;
            case 3: ent.SetIntField(g_int_u1, int(next(9000)) - 4000); break;
            case 4: ent.SetFieldMissing(g_int_u1); break;
            case 5:
                ent.SetDateField(a_date_birth, CDate(2000 + int(next(20)), 1 + int(next(12)), 1 + int(next(28))));
                break;
            case 6: ent.SetFieldMissing(a_date_birth); break;
            case 7: ent.SetRefField(a_refanimal_father, next(60)); break;
            case 8: ent.SetRefField(a_refanimal_mother, next(60)); break;
            case 9: {
                CCurrencyAmount amount;
                amount = next(100000);
                amount.m_bHasValue = TRUE;
                ent.SetCurrencyField(g_currency_u1, amount);
                break;
            }
            case 10: ent.SetBOOLField(static_cast<EField>(g_flag_u1 + int(next(5))), BOOL(next(2))); break;
            default: ent.SetFieldMissing(static_cast<EField>(g_flag_u1 + int(next(5)))); break;
        }
    }
}

// Generated edits over records of varied values (some with no values at all, some
// changed since they were packed), edited once or twice, released or stored, with the
// versions in memory, paged or both, many records or a few: the copy that takes its
// original's values over answers every field as a plain clone taken before the period
// does, its values before the edit are those the record had when it was loaded for the
// edit (after a first edit, the values it stored), the history lines name exactly the
// fields whose values differ from it, the indexes by name hold every record in order, and a revert gives back the register a
// database never changed stores.
TEST(EditCycle, TakenOverValuesAnswerEveryFieldAsAPlainCloneBeforeThePeriod)
{
    const struct {
        int nCacheLimit;
        BOOL bCommit;
        DWORD nStride; // every record edited, or every 13th
    } cases[] = {{1000, TRUE, 1}, {0, TRUE, 1},   {25, TRUE, 1},    {1000, FALSE, 1},
                 {0, FALSE, 1},   {25, FALSE, 1}, {1000, TRUE, 13}, {0, TRUE, 13}};
    constexpr int kGenerated = 160;
    // The same records, packed, then some cleared and some changed again in memory.
    auto prepare = [](CTestDatabase& db) {
        CReg& reg = db.Animals();
        db.Store(reg);
        for (DWORD n = 0; n < DWORD(kGenerated); n += 7) {
            reg.GetEnt(n)->ResetValues();
            reg.GetEnt(n)->MarkModified();
        }
        for (DWORD n = 3; n < DWORD(kGenerated); n += 11) {
            reg.GetEnt(n)->SetTextField(g_str_u1, "changed since packed");
            reg.GetEnt(n)->MarkModified();
        }
    };
    for (const auto& c : cases) {
        CReg::s_bMaintainHistoryField = c.bCommit;
        CTestDatabase db(kGenerated);
        CTestDatabase untouched(kGenerated);
        CReg& reg = db.Animals();
        prepare(db);
        prepare(untouched);
        // The indexes keyed by the records' own names follow a commit; a revert is
        // compared with the stored bytes of a database without them.
        if (c.bCommit)
            db.AddIndexes();
        reg.SetCacheLimits(c.nCacheLimit, c.nCacheLimit);
        const CEntConfig& config = *reg.GetEnt(0)->GetConfig();
        std::vector<std::unique_ptr<CEnt>> plain;
        for (DWORD n = 0; n < DWORD(kGenerated); ++n)
            plain.emplace_back(reg.GetEnt(n)->Clone());
        db.doc.BeginChange(0);
        for (DWORD n = 0; n < DWORD(kGenerated); n += c.nStride) {
            const int nEdits = n % 5 == 2 ? 2 : 1;
            for (int nEdit = 0; nEdit < nEdits; ++nEdit) {
                // The values before this edit: after the first one, those it stored.
                const std::unique_ptr<CEnt> pBeforeEdit(reg.GetEnt(n)->Clone());
                CEnt* pCopy = reg.LoadEntForEdit(n);
                ApplyGeneratedEdit(*pCopy, n * 3 + DWORD(nEdit));
                for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
                    const EField nField = config.GetFieldAtSlot(nSlot);
                    EXPECT_TRUE(PreChangeValuesAgree(pCopy->FindFieldVal(nField, VALUES_ALTERNATE),
                                                     plain[n]->FindFieldVal(nField)))
                        << "record " << n << " edit " << nEdit << " slot " << nSlot;
                    EXPECT_TRUE(PreChangeValuesAgree(pCopy->FindFieldVal(nField, VALUES_BEFORE_EDIT),
                                                     pBeforeEdit->FindFieldVal(nField)))
                        << "before the edit: record " << n << " edit " << nEdit << " slot " << nSlot;
                }
                reg.StoreOrReleaseEditedEnt(pCopy, (n + DWORD(nEdit)) % 6 != 4);
                // Stored or released, the record reads no before-edit values of its own.
                const CEnt* pNow = reg.GetEnt(n);
                for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
                    const EField nField = config.GetFieldAtSlot(nSlot);
                    EXPECT_EQ(pNow->FindFieldVal(nField, VALUES_BEFORE_EDIT), pNow->FindFieldVal(nField))
                        << "after the edit: record " << n << " edit " << nEdit << " slot " << nSlot;
                }
            }
        }
        std::vector<std::vector<std::string>> expectedLines(kGenerated);
        for (DWORD n = 0; n < DWORD(kGenerated); ++n) {
            CEnt* pNow = reg.GetEnt(n);
            for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
                const EField nField = config.GetFieldAtSlot(nSlot);
                const CFieldVal* pBefore = plain[n]->FindFieldVal(nField);
                const CFieldVal* pAfter = pNow->FindFieldVal(nField);
                EXPECT_TRUE(PreChangeValuesAgree(pNow->FindFieldVal(nField, VALUES_ALTERNATE), pBefore))
                    << "record " << n << " slot " << nSlot;
                if (nField == g_strmulti_history || PreChangeValuesAgree(pAfter, pBefore))
                    continue;
                const bool bSetBefore = pBefore != nullptr && pBefore->IsSet();
                const bool bSetAfter = pAfter != nullptr && pAfter->IsSet();
                const char* pszWord = !bSetBefore ? " added" : (!bSetAfter ? " deleted" : " updated");
                expectedLines[n].push_back(std::string(": ") + LPCTSTR(reg.GetFieldShortLabel(nField)) + pszWord);
            }
        }
        EXPECT_TRUE(db.doc.EndChange(c.bCommit)) << c.nCacheLimit;
        if (!c.bCommit) {
            EXPECT_EQ(db.Store(reg), untouched.Store(untouched.Animals())) << c.nCacheLimit;
            continue;
        }
        for (DWORD n = 0; n < DWORD(kGenerated); ++n) {
            const CString strHistory = reg.GetEnt(n)->GetTextField(g_strmulti_history);
            int nLines = strHistory.IsEmpty() ? 0 : 1;
            for (int i = 0; i < strHistory.GetLength(); ++i)
                nLines += strHistory[i] == '\n';
            EXPECT_EQ(nLines, int(expectedLines[n].size())) << "record " << n << ": " << LPCTSTR(strHistory);
            for (const std::string& strLine : expectedLines[n])
                EXPECT_NE(strHistory.Find(strLine.c_str()), -1) << "record " << n << strLine;
        }
        for (const char* pszIndex : {"d-uniq", "s-a-all-byname"})
            EXPECT_TRUE(IndexIsSound(reg, *reg.FindIndexByName(pszIndex))) << c.nCacheLimit << " " << c.nStride;
    }
    CReg::s_bMaintainHistoryField = FALSE;
}

// A copy under edit keeps only the values it changes apart; made whole (its values
// reset) or cloned, it still answers every field's value from before the period, and a
// release and a revert give back what was there.
TEST(EditCycle, ACopyMadeWholeOrClonedKeepsThePreChangeValues)
{
    for (const bool bRelease : {true, false}) {
        CTestDatabase db(60);
        CReg& reg = db.Animals();
        const Bytes before = db.Store(reg);
        const CEntConfig& config = *reg.GetEnt(0)->GetConfig();
        const std::unique_ptr<CEnt> pPlain(reg.GetEnt(21)->Clone());
        db.doc.BeginChange(0);
        CEnt* pCopy = reg.LoadEntForEdit(21);
        pCopy->SetTextField(a_str_name, "Edited");
        pCopy->SetFieldMissing(a_date_birth);
        pCopy->SetIntField(g_int_u1, 77);
        const std::unique_ptr<CEnt> pClone(pCopy->Clone());
        // A second change of a field keeps the value it had before the first.
        pCopy->SetTextField(a_str_name, "Edited again");
        pCopy->ResetValues();
        pCopy->SetTextField(g_str_u1, "notes after the reset");
        for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
            const EField nField = config.GetFieldAtSlot(nSlot);
            const CFieldVal* pBefore = pPlain->FindFieldVal(nField);
            EXPECT_TRUE(PreChangeValuesAgree(pCopy->FindFieldVal(nField, VALUES_ALTERNATE), pBefore)) << nSlot;
            EXPECT_TRUE(PreChangeValuesAgree(pClone->FindFieldVal(nField, VALUES_ALTERNATE), pBefore)) << nSlot;
        }
        EXPECT_EQ(pClone->GetTextField(a_str_name), "Edited");
        EXPECT_EQ(pClone->GetIntFieldOr(g_int_u1, -1), 77);
        EXPECT_TRUE(pCopy->IsFieldMissing(a_str_name));
        reg.StoreOrReleaseEditedEnt(pCopy, !bRelease);
        if (bRelease) {
            for (int nSlot = 0; nSlot < config.GetFieldCount(); ++nSlot) {
                const EField nField = config.GetFieldAtSlot(nSlot);
                EXPECT_TRUE(PreChangeValuesAgree(reg.GetEnt(21)->FindFieldVal(nField), pPlain->FindFieldVal(nField)))
                    << nSlot;
            }
        }
        EXPECT_TRUE(db.doc.EndChange(FALSE));
        EXPECT_EQ(db.Store(reg), before) << bRelease;
    }
}

TEST(EditCycle, ARecordAddedInThePeriodKeepsNoVersion)
{
    CTestDatabase db(40);
    CReg& reg = db.Animals();
    db.doc.BeginChange(0);
    CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
    ASSERT_NE(pNew, nullptr);
    pNew->SetTextField(a_str_name, "Newcomer");
    const DWORD n = DWORD(pNew->GetRecordNumber());
    EXPECT_EQ(reg.GetNewNumbersList().GetCount(), 1);
    reg.InsertEnt(pNew);
    EXPECT_EQ(reg.GetNewNumbersList().GetCount(), 0);
    CEnt* pCopy = reg.LoadEntForEdit(n);
    EXPECT_EQ(pCopy->GetAlternateValueCount(), 0);
    pCopy->SetIntField(g_int_u1, 5);
    reg.CommitEditedEnt(pCopy);
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedList().GetCount(), 0);
    EXPECT_EQ(reg.GetChangePeriod().GetUpdatedToNotifyList().GetCount(), 0);
    EXPECT_EQ(reg.GetChangePeriod().GetAddedList().GetCount(), 1);
    EXPECT_EQ(reg.GetChangePeriod().GetPreChangeVersions().GetInMemoryCount(), 0);
    EXPECT_TRUE(db.doc.IsModified());
    db.doc.EndChange(TRUE);
    EXPECT_EQ(reg.GetEnt(n)->GetTextField(a_str_name), "Newcomer");
}

TEST(EditCycle, DiscardingANewRecordFreesItsNumberForTheNextOne)
{
    CTestDatabase db(40);
    CReg& reg = db.Animals();
    CEnt* pFirst = reg.AddNewEnt(nullptr, nullptr);
    const DWORD n = DWORD(pFirst->GetRecordNumber());
    EXPECT_TRUE(reg.IsAllocated(n));
    reg.DiscardEnt(pFirst);
    EXPECT_FALSE(reg.IsAllocated(n));
    EXPECT_EQ(reg.PeekEnt(n), nullptr);
    CEnt* pSecond = reg.AddNewEnt(nullptr, nullptr);
    EXPECT_EQ(DWORD(pSecond->GetRecordNumber()), n);
    reg.StoreOrDiscardNewEnt(pSecond, FALSE);
    EXPECT_EQ(reg.GetAllocationMap().GetCount(), 40);
}

TEST(EditCycle, ANewRecordFromATemplateCopiesItsValuesButNotItsIncomingLinks)
{
    CTestDatabase db(40);
    CReg& reg = db.Animals();
    // Record 1 is the father of records 2 and 3.
    reg.GetEnt(2)->UpdateLinkedBackrefs(1);
    reg.GetEnt(3)->UpdateLinkedBackrefs(1);
    const CEnt* pTemplate = reg.GetEnt(1);
    ASSERT_EQ(pTemplate->GetBackrefCount(), 2);
    CEnt* pCopy = reg.AddNewEnt(pTemplate, nullptr);
    EXPECT_EQ(pCopy->GetTextField(a_str_name), pTemplate->GetTextField(a_str_name));
    EXPECT_EQ(pCopy->GetRefField(a_refanimal_father), pTemplate->GetRefField(a_refanimal_father));
    EXPECT_EQ(pCopy->GetBackrefCount(), 0);
    EXPECT_EQ(pCopy->GetBackrefEntryCount(), 0);
    EXPECT_NE(pCopy->GetRecordNumber(), pTemplate->GetRecordNumber());
    reg.DiscardEnt(pCopy);
}

TEST(EditCycle, AFullRegisterHandsOutNoRecord)
{
    CTestDatabase db;
    CReg& reg = db.Animals();
    CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = 0; n < REG_MAP_NUMBERS; ++n)
        map.Add(n);
    CString strError;
    EXPECT_EQ(reg.AddNewEnt(nullptr, nullptr, &strError), nullptr);
    EXPECT_FALSE(strError.IsEmpty());
    EXPECT_EQ(reg.GetNewNumbersList().GetCount(), 0);
    map.Reset(TRUE);
}

TEST(EditCycle, CommittingUpdatesTheImmediateIndexesAtOnceAndTheDeferredOnesAtTheEnd)
{
    CTestDatabase db(300);
    db.AddIndexes();
    CReg& reg = db.Animals();
    CRegIndex* pUnique = reg.FindIndexByName("d-uniq");
    CRegIndex* pByName = reg.FindIndexByName("s-a-all-byname");
    const std::vector<DWORD> before = IndexEntries(*pByName);
    db.doc.BeginChange(0);
    CEnt* pCopy = reg.LoadEntForEdit(10);
    pCopy->SetTextField(a_str_name, "AAAA first of all");
    reg.CommitEditedEnt(pCopy);
    EXPECT_EQ(pUnique->GetEntNo(0), 10u);
    EXPECT_TRUE(IndexIsSound(reg, *pUnique));
    // The deferred index waits for the end of the period.
    EXPECT_EQ(IndexEntries(*pByName), before);
    db.doc.EndChange(TRUE);
    EXPECT_EQ(pByName->GetEntNo(0), 10u);
    EXPECT_TRUE(IndexIsSound(reg, *pByName));
    EXPECT_TRUE(IndexIsSound(reg, *pUnique));
}

TEST(RecordLists, ShortListsStayInArrivalOrderAndLongOnesSortWhenTheTailGrows)
{
    CSmartEntNoArray list;
    for (DWORD n = 128; n > 0; --n)
        list.Add(n * 3);
    list.Sort(TRUE);
    EXPECT_FALSE(list.IsSorted());
    EXPECT_EQ(list.GetAt(0), 384u);
    list.Add(1);
    list.Sort(FALSE);
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(list.GetAt(0), 1u);
    EXPECT_EQ(list.GetAt(128), 384u);
    // A sorted list takes additions into its tail until 1,500 of them wait.
    for (DWORD n = 0; n < 1500; ++n)
        list.Add(1000 + n);
    list.Sort(FALSE);
    EXPECT_EQ(list.GetTail().size(), 1500u);
    EXPECT_GE(list.Find(2000), 129);
    list.Add(5);
    list.Sort(FALSE);
    EXPECT_EQ(list.GetTail().size(), 0u);
    EXPECT_EQ(list.GetAt(2), 5u);
    for (int i = 1; i < list.GetCount(); ++i)
        ASSERT_LE(list.GetAt(i - 1), list.GetAt(i));
}

// A record stored while another one is still under edit with a new name (a parent
// changed from the sheet of its offspring): the immediate index finds the places of both
// by the names they are indexed under, so that it holds every record once and in order
// after the store, the end of the outer edit and the end of the period, whichever way
// each goes.
TEST(EditCycle, ARecordStoredWhileAnotherIsRenamedUnderEditKeepsTheIndexSound)
{
    const struct {
        const char* pszOuterName; // null: the outer record is opened but left as it was
        const char* pszInnerName;
        BOOL bStoreOuter;
        BOOL bCommit;
    } cases[] = {
        {"AAAA outer", "AAAB inner", FALSE, FALSE}, {"AAAA outer", "AAAB inner", TRUE, TRUE},
        {"ZZZZ outer", "AAAB inner", FALSE, TRUE},  {"AAAA outer", "ZZZZ inner", TRUE, FALSE},
        {"MMMM outer", "MMMN inner", FALSE, FALSE}, {nullptr, "AAAB inner", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszOuterName != nullptr ? c.pszOuterName : "-") + " / " + c.pszInnerName);
        CTestDatabase db(300);
        db.AddIndexes();
        CReg& reg = db.Animals();
        const CRegIndex& unique = *reg.FindIndexByName("d-uniq");
        // The outer record stands where every search of the index looks first.
        const DWORD nOuter = unique.GetEntNo(unique.GetCount() / 2);
        ASSERT_NE(nOuter, 7u);
        db.doc.BeginChange(0);
        CEnt* pOuter = reg.LoadEntForEdit(nOuter);
        if (c.pszOuterName != nullptr)
            pOuter->SetTextField(a_str_name, c.pszOuterName);
        CEnt* pInner = reg.LoadEntForEdit(7);
        pInner->SetTextField(a_str_name, c.pszInnerName);
        reg.StoreOrReleaseEditedEnt(pInner, TRUE);
        const std::vector<DWORD> entries = IndexEntries(unique);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), 7u), 1) << "the inner record stored";
        reg.StoreOrReleaseEditedEnt(pOuter, c.bStoreOuter);
        EXPECT_TRUE(IndexIsSound(reg, unique)) << "the outer edit ended";
        db.doc.EndChange(c.bCommit);
        for (const char* pszIndex : {"d-uniq", "s-a-all-byname"})
            EXPECT_TRUE(IndexIsSound(reg, *reg.FindIndexByName(pszIndex))) << pszIndex << " after the period";
    }
}
