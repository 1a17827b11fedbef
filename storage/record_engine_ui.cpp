#include "storage/record_engine_ui.h"

namespace {

CRecordEngineUi*& InstalledUi()
{
    static CRecordEngineUi* pUi = nullptr;
    return pUi;
}

} // namespace

CRecordEngineUi* InstallRecordEngineUi(CRecordEngineUi* pUi)
{
    CRecordEngineUi* pPrevious = InstalledUi();
    InstalledUi() = pUi;
    return pPrevious;
}

CRecordEngineUi& GetRecordEngineUi()
{
    static CRecordEngineUi standIn;
    CRecordEngineUi* pUi = InstalledUi();
    return pUi != nullptr ? *pUi : standIn;
}
