#include "storage/archive_checksum.h"
#include "storage/cluster.h"
#include "tests/storage/reg_test_types.h"

#include <cstring>

namespace {

// A cluster of the test register whose buffer is nSize bytes, all in entry 0's field
// part behind a 4-byte head.
void FillCluster(CCluster& cluster, int nSize)
{
    DWORD offsets[65];
    offsets[0] = 0;
    offsets[1] = 4;
    for (int k = 2; k <= 64; ++k)
        offsets[k] = DWORD(nSize);
    Bytes data(size_t(nSize), 0x33);
    std::memset(data.data(), 0, 4);
    cluster.SetPackedForm(offsets, data.data(), nSize);
}

} // namespace

TEST(Cluster, OffsetWidthFollowsTheBufferSize)
{
    CTestRegister t;
    const struct {
        int nSize;
        BYTE nWidth;
        size_t nOffsetBytes;
    } cases[] = {{200, 0, 65}, {255, 0, 65}, {300, 1, 130}, {70000, 2, 260}};
    for (const auto& c : cases) {
        CCluster cluster(&t.reg, 0);
        FillCluster(cluster, c.nSize);
        const Bytes b = StoreToBytes([&](CArchive& ar) { cluster.Serialize(ar); });
        EXPECT_EQ(b[0], 0x07);
        EXPECT_EQ(b[1], 0xFD);
        EXPECT_EQ(b[4], c.nWidth);
        EXPECT_EQ(b.size(), 4 + 1 + c.nOffsetBytes + 2 + 10 + size_t(c.nSize));
        CCluster back(&t.reg, 0);
        ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
        EXPECT_EQ(back.GetOffset(64), DWORD(c.nSize));
        EXPECT_EQ(back.GetOffset(1), 4u);
    }
}

TEST(Cluster, DamagedBlocks)
{
    CTestRegister t;
    CCluster cluster(&t.reg, 0);
    FillCluster(cluster, 300);
    const Bytes good = StoreToBytes([&](CArchive& ar) { cluster.Serialize(ar); });
    CCluster back(&t.reg, 0);
    auto load = [&](const Bytes& b) { return TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }); };

    Bytes b = good;
    PutWord(b, 0, 0xFD08);
    EXPECT_EQ(load(b).id, IDS_CLUSTER_EXPECTED);
    b = good;
    PutWord(b, 2, 2);
    EXPECT_EQ(load(b).code, 2);
    b = good;
    b[4] = 3;
    EXPECT_EQ(load(b).code, 6);
    EXPECT_EQ(load(Bytes(good.begin(), good.begin() + 40)).code, 4); // offsets cut short
    b = good;
    b[10] ^= 1;
    EXPECT_EQ(load(b).code, 7); // offsets checksum
    b = good;
    b[good.size() - 5] ^= 1;
    EXPECT_EQ(load(b).code, 19); // buffer checksum
    b = good;
    PutWord(b, 4 + 1 + 130 + 2, 0xFD03);
    EXPECT_EQ(load(b).code, 15);

    // Offsets that are in order but do not end at the buffer's size.
    const Bytes bad = StoreToBytes([&](CArchive& ar) {
        ArWriteWord(ar, 0xFD07);
        ArWriteWord(ar, 1);
        CChecksumScopeGuard scope(ar);
        ArWriteByte(ar, 0);
        for (int k = 0; k < 65; ++k)
            ArWriteByte(ar, BYTE(k == 64 ? 9 : 0));
        scope.Close();
        ArWriteWord(ar, 0xFD04);
        ArWriteWord(ar, 0);
        CChecksumScopeGuard inner(ar);
        ArWriteDWord(ar, 8);
        ArWriteBytes(ar, "12345678", 8);
        inner.Close();
    });
    const ReadOutcome r = load(bad);
    EXPECT_EQ(r.id, IDS_INVALID_CLUSTER);
    EXPECT_EQ(r.code, 8);
    EXPECT_EQ(r.text, "Corrupt file (invalid cluster)");
    EXPECT_EQ(back.GetBuffer().GetLength(), 0);
    SweepDamage(good, [&](CArchive& ar) { back.Serialize(ar); });
}

TEST(Cluster, DamagedHeadReportsAndStillTakesTheSlot)
{
    CTestRegister t;
    t.reg.GetAllocationMap().Add(0);
    CCluster cluster(&t.reg, 0);
    DWORD offsets[65];
    offsets[0] = 0;
    offsets[1] = 6;
    for (int k = 2; k <= 64; ++k)
        offsets[k] = 8;
    const BYTE data[8] = {1, 0, 0, 0, 0, 0, 0x81, 0};
    cluster.SetPackedForm(offsets, data, 8);
    CCorruptionRecorder recorder;
    EXPECT_FALSE(cluster.UnpackEntry(0, TRUE));
    ASSERT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_EQ(CCorruptionRecorder::Texts()[0], "Data corruption error (unpacking entry - insufficient data)");
    ASSERT_NE(cluster.GetSlot(0), nullptr);
    EXPECT_EQ(cluster.GetSlot(0)->GetBackrefEntryCount(), 0);
    EXPECT_TRUE(cluster.GetSlot(0)->IsFieldMissing(a_str_name));
    EXPECT_EQ(t.reg.GetUnpackedCount(), 1);
    // The record is reported once: read again, it is quiet.
    cluster.Clear();
    cluster.SetPackedForm(offsets, data, 8);
    EXPECT_FALSE(cluster.UnpackEntry(0, TRUE));
    EXPECT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_TRUE(t.reg.IsDamaged(0));
    // A sound head over a bad field part reports the other text; silently without the flag.
    CTestRegister second;
    second.reg.GetAllocationMap().Add(0);
    CCluster other(&second.reg, 0);
    offsets[1] = 4;
    other.SetPackedForm(offsets, data, 8);
    EXPECT_FALSE(other.UnpackEntry(0, FALSE));
    EXPECT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_FALSE(second.reg.IsDamaged(0));
    other.Clear();
    other.SetPackedForm(offsets, data, 8);
    EXPECT_FALSE(other.UnpackEntry(0, TRUE));
    EXPECT_EQ(CCorruptionRecorder::Texts().back(), "Data corruption error (unpacking entry)");
    CDWordArray slots;
    slots.Add(1);
    CTestRegister third;
    third.reg.GetAllocationMap().Add(0);
    CCluster counted(&third.reg, 0);
    offsets[1] = 6;
    counted.SetPackedForm(offsets, data, 8);
    EXPECT_EQ(counted.CountBackrefs(0, slots), -1);
    EXPECT_EQ(CCorruptionRecorder::Texts().back(), "Data corruption error (determining backref count)");
    EXPECT_TRUE(third.reg.IsDamaged(0));
}

TEST(Cluster, RepackPacksChangedEntriesAndEmptiesFreedOnes)
{
    CTestRegister t;
    const DWORD a = t.Add("Alpha", 1);
    const DWORD b = t.Add("Beta", 2);
    t.Add("Gamma", 3);
    CCluster* pCluster = t.reg.GetCluster(0);
    ASSERT_NE(pCluster, nullptr);
    EXPECT_EQ(pCluster->GetChangedMask(), 7u);
    pCluster->GetSlot(int(a))->AddBackrefEntry(MakeBackrefEntry(2, 0, 1));
    pCluster->Repack(7);
    EXPECT_EQ(pCluster->GetChangedMask(), 0u);
    EXPECT_EQ(pCluster->GetUnpackedCount(), 0);
    EXPECT_EQ(t.reg.GetUnpackedCount(), 0);
    EXPECT_EQ(t.reg.CacheHead(), nullptr);
    EXPECT_EQ(pCluster->GetOffset(1) - pCluster->GetOffset(0), 8u); // count and one back reference
    CDWordArray slots;
    slots.Add(1);
    EXPECT_EQ(pCluster->CountBackrefs(0, slots), 1);
    EXPECT_EQ(t.reg.GetEnt(b)->GetIntFieldOr(g_int_u1, 0), 2);
    EXPECT_EQ(t.reg.GetEnt(a)->GetTextField(a_str_name), "Alpha");
    EXPECT_EQ(t.reg.GetEnt(a)->GetBackrefEntryCount(), 1);

    // Unchanged: bytes untouched, objects released.
    const Bytes before(pCluster->GetBuffer().GetData(),
                       pCluster->GetBuffer().GetData() + pCluster->GetBuffer().GetLength());
    pCluster->Repack(7);
    EXPECT_EQ(
        Bytes(pCluster->GetBuffer().GetData(), pCluster->GetBuffer().GetData() + pCluster->GetBuffer().GetLength()),
        before);
    EXPECT_EQ(pCluster->GetUnpackedCount(), 0);

    // A word without entry 1's bit drops it, even though it held bytes.
    t.reg.GetEnt(a);
    pCluster->MarkChanged(0);
    pCluster->Repack(5);
    EXPECT_EQ(pCluster->GetOffset(2), pCluster->GetOffset(3));
    EXPECT_EQ(pCluster->GetOffset(3), pCluster->GetOffset(4));
    EXPECT_TRUE(pCluster->IsValid());
}

// A record of the test register that packs itself as another record type: its packed
// form does not read back as a record of the register.
class CForeignTypeRecord : public CTestRecord {
public:
    const CEntConfig* GetConfig() const override
    {
        static const CEntConfig* pForeign = [] {
            auto* pConfig = new CEntConfig;
            BuildTestConfig(*pConfig);
            pConfig->m_entityType = 0x8F;
            return pConfig;
        }();
        return pForeign;
    }
};

// A store checks that every record it packs reads back: one that does not is reported
// as damaged, and its cluster keeps the records and bytes it had, so nothing in memory
// is lost; the next store of the sound records goes through.
TEST(Cluster, AStoreKeepsARecordThatDoesNotReadBack)
{
    CTestRegister t;
    const DWORD nSound = t.Add("Sound", 4);
    CCluster* pCluster = t.reg.GetCluster(0);
    ASSERT_NE(pCluster, nullptr);
    pCluster->Repack(t.reg.GetAllocationMap().GetWord(0));
    const DWORD nForeign = t.reg.AddRecord(new CForeignTypeRecord);
    ASSERT_NE(nForeign, NO_RECORD);
    const Bytes before(pCluster->GetBuffer().GetData(),
                       pCluster->GetBuffer().GetData() + pCluster->GetBuffer().GetLength());
    CCorruptionRecorder recorder;
    EXPECT_FALSE(pCluster->Repack(t.reg.GetAllocationMap().GetWord(0), TRUE));
    ASSERT_EQ(CCorruptionRecorder::Texts().size(), 1u);
    EXPECT_EQ(CCorruptionRecorder::Texts()[0], "Data corruption error (unpacking entry)");
    EXPECT_NE(pCluster->GetChangedMask(), 0u);
    EXPECT_NE(t.reg.PeekEnt(nForeign), nullptr);
    EXPECT_EQ(
        Bytes(pCluster->GetBuffer().GetData(), pCluster->GetBuffer().GetData() + pCluster->GetBuffer().GetLength()),
        before);
    // Without the check the same records pack, as the cache does between stores.
    t.reg.DeleteEnt(nForeign, NO_RECORD);
    CCorruptionRecorder::Texts().clear();
    EXPECT_TRUE(pCluster->Repack(t.reg.GetAllocationMap().GetWord(0), TRUE));
    EXPECT_TRUE(CCorruptionRecorder::Texts().empty());
    EXPECT_EQ(t.reg.GetEnt(nSound)->GetIntFieldOr(g_int_u1, 0), 4);
}

// While a catcher lives the reports are kept (the first text), not shown; catchers nest
// and each hands the reports back to what was there before it.
TEST(Cluster, CorruptionReportsAreCaughtWhileACatcherLives)
{
    CCorruptionRecorder recorder;
    {
        CDataCorruptionCatcher outer;
        ReportDataCorruption(DATA_CORRUPTION_UNPACKING_FIELD);
        {
            CDataCorruptionCatcher inner;
            EXPECT_FALSE(inner.HasCaught());
            ReportDataCorruption(DATA_CORRUPTION_UNPACKING_ENTRY);
            ReportDataCorruption(DATA_CORRUPTION_BACKREF_COUNT);
            EXPECT_EQ(inner.GetFirstText(), DATA_CORRUPTION_UNPACKING_ENTRY);
        }
        ReportDataCorruption(DATA_CORRUPTION_BACKREF_COUNT);
        EXPECT_TRUE(outer.HasCaught());
        EXPECT_EQ(outer.GetFirstText(), DATA_CORRUPTION_UNPACKING_FIELD);
    }
    EXPECT_TRUE(CCorruptionRecorder::Texts().empty());
    ReportDataCorruption(DATA_CORRUPTION_UNPACKING_FIELD);
    EXPECT_EQ(CCorruptionRecorder::Texts().size(), 1u);
}

TEST(Cluster, ReleaseUnchangedKeepsChangedAndTakenOutEntries)
{
    CTestRegister t;
    for (int i = 0; i < 4; ++i)
        t.Add("Rec", i);
    CCluster* pCluster = t.reg.GetCluster(0);
    pCluster->Repack(0xF);
    t.reg.GetEnt(0);
    t.reg.GetEnt(1);
    t.reg.GetEnt(2);
    delete pCluster->DetachEntry(2);
    pCluster->MarkChanged(1);
    EXPECT_EQ(t.reg.GetUnpackedCount(), 2);
    pCluster->ReleaseUnchanged();
    EXPECT_EQ(t.reg.GetUnpackedCount(), 1);
    EXPECT_EQ(pCluster->GetSlot(0), nullptr);
    EXPECT_FALSE(pCluster->IsUnpacked(0));
    EXPECT_NE(pCluster->GetSlot(1), nullptr);
    EXPECT_TRUE(pCluster->IsUnpacked(2));
    CTestRecord* pNew = t.NewRecord();
    pNew->SetTextField(a_str_name, "Replacement");
    CEnt* pOld = pCluster->ReplaceEntry(1, pNew);
    ASSERT_NE(pOld, nullptr);
    delete pOld;
    EXPECT_EQ(t.reg.GetEnt(1)->GetTextField(a_str_name), "Replacement");
}
