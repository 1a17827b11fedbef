/*
 * Builds the registers that the storage tests run on and records the damage they report.
 * BuildTestConfig fills the dictionary, CTestRegister ties it to a register, and the generators
 * add records through NewRecord, then links and indexes. Generated values follow from the record's
 * position alone, so equal calls on empty registers give equal contents. The corruption recorder
 * keeps its reports in static lists, since the hooks are plain functions without an object.
 */
#include "tests/storage/reg_test_types.h"

#include "fields/int_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/cluster.h"
#include "storage/reg_index.h"

IMPLEMENT_DYNCREATE(CTestRecord, CEnt)

CRegTransientState* (*CTestRecord::s_pfnCreateState)(CReg*) = nullptr;

void BuildTestConfig(CEntConfig& config, BOOL bTokeniseName, BOOL bHistory)
{
    config.m_strEntityName = "Animal";
    config.m_strSingular = "animal";
    config.m_strPlural = "animals";
    config.m_entityType = 0x81;
    config.AddTextField(a_str_name, 0x53E, "Name\nName\nName\nName\n20");
    config.AddTextField(g_str_u1, 0x18E, "Notes one\nNote\nNote\nUserText1\n20");
    config.AddUserFlagFields();
    config.AddDateField(a_date_birth, 0x8E, "Date of birth\nBorn\nBorn\nBorn\n10");
    config.AddTimeField(g_tod_created, 0x8E, "Time\nTime\nTime\nTime\n6");
    config.AddCurrencyField(g_currency_u1, 0x18E, "Price\nPrice\nPrice\nPrice\n10");
    config.AddLinkField(a_refanimal_father, 0xE, "Father\nFather\nFather\nFather\n20", 0, 1, "father", 0, 1, 0);
    config.AddLinkField(a_refanimal_mother, 0xE, "Mother\nMother\nMother\nMother\n20", 0, 2, "mother", 0, 2, 0);
    config.AddIntField(g_int_u1, 0x18E, "Count\nCount\nCount\nUserCount1\n8");
    if (bHistory)
        config.AddTextField(g_strmulti_history, 0xC10000, "History\nHistory\nHistory\nHistory\n0");
    if (bTokeniseName)
        config.m_tokenisedFields.Add(a_str_name);
    config.m_nameField = a_str_name;
    // Comes last, once the fields, the tokenised list and the name field are set.
    config.FinishFieldLists();
}

CTestRegister::CTestRegister(BOOL bTokeniseName, BOOL bHistory)
{
    BuildTestConfig(config, bTokeniseName, bHistory);
    // The list holds the register itself at position 0, the register that the father and mother
    // links name. The register keeps pointers to members of this object, so the object must stay
    // where it was built.
    list.push_back(&reg);
    reg.SetRegisterList(&list);
    CTestRecord* pPrototype = new CTestRecord;
    reg.Init(&config, RUNTIME_CLASS(CTestRecord), pPrototype, 0);
}

// Members go in reverse order, the list before the register. Clearing here empties the register
// while the list and the dictionary still exist.
CTestRegister::~CTestRegister() { reg.Clear(); }

CTestRecord* CTestRegister::NewRecord() const
{
    CTestRecord* p = new CTestRecord;
    // The dictionary must be set before ResetValues, which prepares the values of the fields it
    // lists.
    p->SetConfig(&config);
    p->ResetValues();
    return p;
}

DWORD CTestRegister::Add(const char* pszName, int nCount)
{
    CTestRecord* p = NewRecord();
    p->SetTextField(a_str_name, pszName);
    // The default argument stands for no count and leaves the field missing, so that number itself
    // cannot be stored through Add.
    if (nCount != 1000000000)
        p->SetIntField(g_int_u1, nCount);
    return reg.AddRecord(p);
}

DWORD CTestRegister::AddDamagedRecord()
{
    const DWORD n = Add("Sire", 12);
    CCluster* pCluster = reg.GetCluster(0);
    // Map word 1 means that slot 0 alone is in use, so this works on an empty register, where Add
    // answers 0. Packing makes the next read decode the bytes.
    pCluster->Repack(1);
    DWORD offsets[65];
    for (int k = 0; k < 65; ++k)
        offsets[k] = pCluster->GetOffset(k);
    const BYTE* pBuffer = pCluster->GetBuffer().GetData();
    // The damage is done on a copy, which then replaces the packed form together with the
    // unchanged offsets.
    std::vector<BYTE> data(pBuffer, pBuffer + pCluster->GetBuffer().GetLength());
    data[offsets[1]] = 0x82; // another record type
    pCluster->SetPackedForm(offsets, data.data(), int(data.size()));
    return n;
}

namespace {

const char* const kWords[] = {"Blue", "Star",   "Champion", "Red",  "River", "Golden",
                              "Dawn", "Silver", "Moon",     "King", "Lady",  "Storm"};

} // namespace

void GenerateRecords(CTestRegister& t, int nRecords)
{
    // The limit lies 1000 above the number of records, so the cache is not trimmed while they are
    // made.
    t.reg.SetCacheLimits(nRecords + 1000, nRecords);
    for (int i = 0; i < nRecords; ++i) {
        CTestRecord* p = t.NewRecord();
        CString strName;
        // For i = 30 this gives "Dawn Champion 30": 30 % 12 is 6 and 30 / 12 is 2. Names first
        // repeat at i = 13968, which is 144 * 97.
        strName.Format("%s %s %d", kWords[i % 12], kWords[(i / 12) % 12], i % 97);
        p->SetTextField(a_str_name, strName);
        if (i % 3 == 0)
            p->SetTextField(g_str_u1, i % 2 ? "breeding notes" : "Imported, checked!");
        // One of five flags is set per record: i = 7 switches on the third, while an even i stores
        // an explicit No.
        p->SetBOOLField(static_cast<EField>(g_flag_u1 + i % 5), i % 2);
        // One record in four has no date. The day runs from 0 to 28 and so does not exceed the
        // length of a month.
        if (i % 4 != 1)
            p->SetDateField(a_date_birth, CDate(1990 + i % 30, 1 + i % 12, i % 29));
        p->SetTimeField(g_tod_created, CTimeOfDay(i % 1440));
        CCurrencyAmount amount;
        amount = DWORD(i * 37 % 100000);
        amount.m_bHasValue = TRUE;
        p->SetCurrencyField(g_currency_u1, amount);
        // Half the number is below i, so the father exists already: record 9 gets 4. Record 0 has
        // none. This counts on the register being empty at the start.
        if (i > 0)
            p->SetRefField(a_refanimal_father, DWORD(i / 2));
        // Counts run from -1000 to 3999; i = 1 gives 2919 - 1000 = 1919. The product fits an int
        // up to i = 271181.
        p->SetIntField(g_int_u1, (i * 7919) % 5000 - 1000);
        const DWORD n = t.reg.AddRecord(p);
        // Slot 31 fills a cluster of 32, which is then packed. A last cluster that is not full
        // stays unpacked, such as the last 6 of 70 records.
        if ((n & 31) == 31)
            t.reg.GetCluster(int(n >> 5))->Repack(t.reg.GetAllocationMap().GetWord(int(n >> 5)));
    }
}

void GenerateLinkedRecordsWithIndexes(CTestRegister& t, int nRecords, BOOL bByName)
{
    GenerateRecords(t, nRecords);
    CReg& reg = t.reg;
    // A separate pass after the records are made, so that the link targets are in place when their
    // back references are written.
    for (DWORD n = 0; n < DWORD(nRecords); ++n)
        reg.GetEnt(n)->UpdateLinkedBackrefs(1);
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntCompareData byCount;
    byCount.m_keys.Add(new CIntFieldCompareData(g_int_u1, TRUE));
    std::vector<CRegIndex*> indexes{new CRegIndex("d-uniq", nullptr, &reg, byName, all, 1, nullptr, 0, -1)};
    if (bByName)
        indexes.push_back(new CRegIndex("s-a-all-byname", "By name", &reg, byName, all));
    indexes.push_back(new CRegIndex("by-count", "By count", &reg, byCount, all));
    for (CRegIndex* pIndex : indexes) {
        reg.AddIndex(pIndex);
        pIndex->BuildFrom(nullptr);
    }
}

namespace {

void RecordCorruption(const char* pszText) { CCorruptionRecorder::Texts().push_back(pszText); }

void RecordDamagedRecord(CReg&, DWORD nRecord, const char* pszText)
{
    CCorruptionRecorder::Texts().push_back(pszText);
    CCorruptionRecorder::DamagedRecords().push_back(nRecord);
}

} // namespace

CCorruptionRecorder::CCorruptionRecorder()
{
    // The lists outlive the recorder, so reports of an earlier test are dropped here. Making a
    // second recorder also empties what the first has gathered.
    Texts().clear();
    DamagedRecords().clear();
    m_ui.reportDataCorruption = RecordCorruption;
    m_ui.reportDamagedRecord = RecordDamagedRecord;
}

std::vector<DWORD>& CCorruptionRecorder::DamagedRecords()
{
    static std::vector<DWORD> records;
    return records;
}

std::vector<std::string>& CCorruptionRecorder::Texts()
{
    static std::vector<std::string> texts;
    return texts;
}
