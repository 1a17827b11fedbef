/*
 * Supplies the printer/paper part of a database's configuration collections: its wording, its two
 * built-in entries, its list dialog and the repair of entries whose printer cannot be used.
 * Entries are stored as text under their name, so each operation loads a CPrinterConfig from the
 * map, works on that object and writes text back with SetObject. Whether a printer works is found
 * by asking the printer data cache to set it up.
 */
#include "render/printer_config_map_mgr.h"

#include "document/config_object_kind.h"
#include "document/reg_doc.h"
#include "render/printer_config.h"
#include "render/printer_config_dlg.h"
#include "render/printer_data_cache.h"

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CPrinterConfigMapMgr, CRegDocConfigObjectMapMgr)

namespace {

// An entry that loads is left as it is, so a user's changes to a built-in configuration survive.
// The replacement has empty printer names, which means the system default printer.
void AddStandardConfig(CConfigObjectMapMgr& collection, const char* name, int orientation)
{
    CPrinterConfig stored;
    if (stored.LoadFromMap(collection.GetTexts(), name))
        return;
    CPrinterConfig config;
    config.m_nOrientation = orientation;
    // A fixed orientation keeps each built-in entry true to its name; the editor greys both
    // orientation buttons.
    config.m_bOrientationSelectable = FALSE;
    collection.SetObject(name, config.SaveToString(), config.m_nObjectValue);
}

} // namespace

CPrinterConfigMapMgr::CPrinterConfigMapMgr()
{
    m_strKindName = "Printer/Paper Configuration";
    m_strKindNamePlural = "Printer/Paper Configurations";
    m_strHelpText =
        "A 'printer/paper configuration' describes a collection of printer settings: the name of a printer connected "
        "to your computer, its printer settings (paper size, tray, etc.), print margins, and paper orientation "
        "(portrait or landscape).\r\n\r\nThis list of standard configurations may be ~customised~ by selecting "
        "'Printer/Paper Configurations' from the Configure menu.";
    InstallConfigObjectKind<CPrinterConfig>(*this);
}

void CPrinterConfigMapMgr::AddBuiltInObjects(CObject*)
{
    AddStandardConfig(*this, PRINTER_CONFIG_DEFAULT_PORTRAIT, 0);
    AddStandardConfig(*this, PRINTER_CONFIG_DEFAULT_LANDSCAPE, 1);
}

// Replaces the contents of the list. The names must be the same ones that AddBuiltInObjects
// writes.
void CPrinterConfigMapMgr::GetInternalNames(CStringArray& names) const
{
    names.RemoveAll();
    names.Add(PRINTER_CONFIG_DEFAULT_PORTRAIT);
    names.Add(PRINTER_CONFIG_DEFAULT_LANDSCAPE);
}

CConfigObjectsDlg* CPrinterConfigMapMgr::CreateObjectsDlg(CWnd* parent, CObject* owner)
{
    // The cast gives a null document when the owner is not a CRegDoc. The dialog is allocated here
    // and this manager keeps no pointer to it.
    auto* dialog = new CPrinterConfigsDlg(dynamic_cast<CRegDoc*>(owner), parent);
    dialog->m_strKindName = m_strKindName;
    dialog->m_strKindNamePlural = m_strKindNamePlural;
    dialog->m_strHelpText = m_strHelpText;
    return dialog;
}

void CPrinterConfigMapMgr::ResetUnusableObjects(CStringArray& names)
{
    // In name order, so that the user reads a stable list.
    std::vector<std::string> sorted;
    // All names are gathered before any entry is rewritten, so that SetObject does not alter the
    // map during the walk.
    POSITION pos = GetTexts().GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        GetTexts().GetNextAssoc(pos, strName, strText);
        sorted.emplace_back(LPCTSTR(strName));
    }
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        // A fresh object for each name, because a failed load keeps the fields read so far.
        // Entries that do not load are skipped.
        CPrinterConfig config;
        if (!config.LoadFromMap(GetTexts(), name.c_str()))
            continue;
        CString strError;
        CPrinterData* pData = GetPrinterData(config, 0, strError);
        ReleasePrinterData(pData);
        // Only a failure that comes with an error text leads to a reset.
        if (pData != nullptr || strError.IsEmpty())
            continue;
        // The printer names, settings record, margins and calibration are not carried over, since
        // they belonged to the printer that failed.
        CPrinterConfig reset;
        reset.Reset();
        reset.m_nOrientation = config.m_nOrientation;
        reset.m_bOrientationSelectable = config.m_bOrientationSelectable;
        reset.m_strLabelPaperName = config.m_strLabelPaperName;
        SetObject(name.c_str(), reset.SaveToString(), reset.m_nObjectValue);
        // Names are appended and the list is not cleared first, so the caller receives exactly the
        // reset entries after whatever it already held.
        names.Add(name.c_str());
    }
}
