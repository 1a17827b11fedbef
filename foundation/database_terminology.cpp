#include "foundation/database_terminology.h"

#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "ui/message_box.h"

void ApplyDatabaseTerminology(const CNamedStringMap& map)
{
    if (map.IsEmpty())
        return;
    BOOL asked = FALSE, changed = FALSE;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString token, value;
        map.GetNextAssoc(pos, token, value);
        CString defaultValue;
        const CNamedStringMap* pDefaults = GetDefaultTerminologyMap();
        BOOL hasDefault = pDefaults != nullptr && pDefaults->Lookup(token, defaultValue);
        if (hasDefault && defaultValue == value)
            continue;
        int index = FindDefinedTerm(token);
        if (index < 0 || g_aTermValues[index] == value)
            continue;
        if (!asked) {
            asked = TRUE;
            if (!AskYesNo(nullptr, 0,
                          "This database contains updated terminology - e.g. the term '%s' is redefined as '%s'.\n\n"
                          "Do you want to accept these terminology changes ?",
                          hasDefault ? static_cast<const char*>(defaultValue) : "", static_cast<const char*>(value)))
                return;
        }
        g_aTermValues[index] = value;
        changed = TRUE;
    }
    if (!changed)
        return;
    ReapplyDefinedTerms();
    SaveUserTerminology();
    CString note = ExpandTermsText("Please note that some terminology changes will not take full effect until the next "
                                   "time you restart ~AppName~.");
    ShowInfo(nullptr, 0, "%s", static_cast<const char*>(note));
}
