/*
 * Produces the display text for one animal's inbreeding. GetInbreedingText checks that the
 * register can answer, turns the text parameters into a selector and a generation count, and has
 * the register's transient state supply the result. FormatInbreedingResult then picks the text,
 * and a failed walk takes precedence over the figures.
 */
#include "records/inbreeding_text.h"

#include "fields/ent_config.h"
#include "foundation/number_text.h"
#include "foundation/text_utilities.h"
#include "records/animal_preferences.h"
#include "records/animal_reg_transient_state.h"
#include "storage/reg.h"

#include <algorithm>

CString FormatInbreedingResult(const CICData& result, int nSelector)
{
    if (nSelector != 9) {
        CString strFailure;
        // The end of the loop is tested because its start can rightly be 0, the animal itself: a
        // loop from 0 to 3 gives "!G0-3".
        if (result.nCircularityTo >= 1)
            strFailure.Format("!G%d-%d", result.nCircularityFrom, result.nCircularityTo);
        else if (result.nTooMany != 0)
            strFailure = "!E";
        if (!strFailure.IsEmpty())
            return strFailure;
    }
    switch (nSelector) {
        // The coefficient is a fraction: 0.25 becomes 25 before the percent sign is added.
        case 0: return FormatDecimalPlaces(result.dCoefficient * 100, -g_nInbreedingPrecision) + "%";
        case 1: return FormatCountAndTotal(0, result.nGenerationsFound, -1);
        case 2: return FormatCountAndTotal(0, result.nFullGenerations, -1);
        case 3: return FormatCountAndTotal64(0, result.nPossibleAncestors, -1);
        case 4: return FormatCountAndTotal(0, result.nAncestorsFound, -1);
        case 5: return FormatCountAndTotal(0, result.nUniqueAncestors, -1);
        case 6: return FormatCountAndTotal(0, result.nCommonAncestors, -1);
        case 7: return FormatCountAndTotal(0, result.nRepeats, -1);
        // Raised to 0 first, since a negative int cast to UINT would become a huge time.
        case 8: return FormatMillisecondsAsSeconds(UINT(std::max(0, result.nMilliseconds)));
        default: return result.strText;
    }
}

CString GetInbreedingText(CReg* pRegister, DWORD nRecord, const CStringArray& params)
{
    CAnimalRegTransientState* pState =
        pRegister != nullptr ? dynamic_cast<CAnimalRegTransientState*>(pRegister->GetTransientState()) : nullptr;
    if (pState == nullptr || pState->IsModified())
        return CString();
    int nGenerations = GetAnimalPreferences().nInbreedingGenerations;
    int nAsked = 0;
    // A number out of range is moved to the nearest limit: 1 gives 2 and 50 gives 20.
    if (params.GetSize() >= 2 && ParseInt(params[1], &nAsked))
        nGenerations = std::clamp(nAsked, 2, 20);
    int nSelector = 0;
    if (params.GetSize() >= 1 && ParseInt(params[0], &nSelector))
        nSelector = std::clamp(nSelector, 0, 9);
    else
        nSelector = 0;
    const CICData result = nRecord < NO_RECORD ? pState->GetInbreeding(nRecord, nGenerations) : CICData();
    return FormatInbreedingResult(result, nSelector);
}
