#include "tests/storage/reg_test_types.h"

IMPLEMENT_DYNCREATE(CTestRecord, CEnt)

void BuildTestConfig(CEntConfig& config, BOOL bTokeniseName)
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
    if (bTokeniseName)
        config.m_tokenisedFields.Add(a_str_name);
    config.m_nameField = a_str_name;
    config.FinishFieldLists();
}

CTestRegister::CTestRegister(BOOL bTokeniseName)
{
    BuildTestConfig(config, bTokeniseName);
    list.push_back(&reg);
    reg.SetRegisterList(&list);
    CTestRecord* pPrototype = new CTestRecord;
    reg.Init(&config, RUNTIME_CLASS(CTestRecord), pPrototype, 0);
}

CTestRegister::~CTestRegister()
{
    reg.Clear();
}

CTestRecord* CTestRegister::NewRecord() const
{
    CTestRecord* p = new CTestRecord;
    p->SetConfig(&config);
    p->ResetValues();
    return p;
}

DWORD CTestRegister::Add(const char* pszName, int nCount)
{
    CTestRecord* p = NewRecord();
    p->SetTextField(a_str_name, pszName);
    if (nCount != 1000000000)
        p->SetIntField(g_int_u1, nCount);
    return reg.AddRecord(p);
}

namespace {

void RecordCorruption(const char* pszText)
{
    CCorruptionRecorder::Texts().push_back(pszText);
}

}  // namespace

CCorruptionRecorder::CCorruptionRecorder() : m_pfnOld(g_pfnReportDataCorruption)
{
    Texts().clear();
    g_pfnReportDataCorruption = RecordCorruption;
}

CCorruptionRecorder::~CCorruptionRecorder()
{
    g_pfnReportDataCorruption = m_pfnOld;
}

std::vector<std::string>& CCorruptionRecorder::Texts()
{
    static std::vector<std::string> texts;
    return texts;
}
