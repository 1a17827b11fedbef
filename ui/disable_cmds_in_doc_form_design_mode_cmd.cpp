/*
 * Keeps the design-mode flag, the one command manager that reads it, and the table of command ids
 * it governs. The manager is built by a function-local static, which the reference at namespace
 * scope triggers during static initialization. The ids go in separately through
 * AddDesignModeDisabledCommandIds; setting the flag afterwards changes the answer for them
 * together, without touching the table.
 */
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

BOOL g_bDocFormDesignMode = FALSE;

// The id is not looked at: one flag answers for whichever command the manager is asked about.
BOOL CDisableCmdsInDocFormDesignModeCmd::IsEnabled(UINT) { return !g_bDocFormDesignMode; }

CDisableCmdsInDocFormDesignModeCmd& GetDesignModeCmdUIManager()
{
    // Built on the first call, so a global in another source file that asks for it earlier still
    // gets a constructed object.
    static CDisableCmdsInDocFormDesignModeCmd manager;
    return manager;
}

namespace {

// The commands that must wait while a form is designed; the design-mode
// switch itself (33154) is not among them.
const UINT kDesignModeDisabledIds[] = {
    90,    33003, 33004, 33005, 33006, 33007, 33008, 33009, 33010, 33011, 33012, 33013, 33014, 33015, 33016, 33017,
    33018, 33019, 33020, 33021, 33022, 33023, 33024, 33025, 33026, 33038, 33039, 33040, 33041, 33042, 33043, 33044,
    33045, 33046, 33047, 33048, 33049, 33051, 33052, 33053, 33054, 33055, 33056, 33057, 33058, 33059, 33060, 33061,
    33062, 33063, 33064, 33065, 33066, 33067, 33068, 33069, 33070, 33071, 33072, 33073, 33074, 33075, 33076, 33077,
    33089, 33090, 33091, 33092, 33093, 33094, 33095, 33096, 33097, 33098, 33099, 33100, 33102, 33103, 33104, 33111,
    33112, 33113, 33115, 33116, 33117, 33118, 33119, 33120, 33121, 33122, 33123, 33124, 33125, 33126, 33127, 33128,
    33130, 33132, 33133, 33135, 33136, 33138, 33140, 33141, 33153, 33156, 33157, 33158, 33159, 33160, 33161, 33162,
    33166, 33167, 33180, 33182, 33184, 33189, 33190, 33191, 33192, 33205, 33207, 33210, 33211, 33212, 33214, 33215,
    33216, 33217, 33218, 33220, 33221, 33222, 33223, 33224, 33225, 33226, 33228, 33229, 33230, 33231, 33232, 33233,
    33234, 33235, 33236, 33237, 33238, 33239, 33241, 33242, 33243, 33244, 33245, 33246, 33277, 33278, 33279, 33281,
    33282, 33283, 33284, 34462, 34463, 34464, 34465, 34466, 34467, 34468, 34469, 34470, 34471, 34472, 34476, 34477,
    34478, 34479, 34480, 34482, 34483, 35012, 35013, 35014, 35016, 35018, 35287, 35331, 35333, 35334, 35336, 35337,
    35338, 35339, 57600, 57601, 57603, 57604, 57616, 57617, 57618, 57619, 57620, 57621, 57622, 57623, 57624, 57625,
    57626, 57627, 57628, 57629, 57630, 57631, 57665, 0,
};

// Built before start-up, like the other program-wide objects.
const CDisableCmdsInDocFormDesignModeCmd& g_designModeManager = GetDesignModeCmdUIManager();

} // namespace

// Hands out the static table itself, without a count; readers have to stop at the closing 0.
const UINT* GetDesignModeDisabledCommandIds() { return kDesignModeDisabledIds; }

// No count is passed here either, so a new id must stand before the closing 0.
void AddDesignModeDisabledCommandIds() { GetDesignModeCmdUIManager().AddIds(kDesignModeDisabledIds); }
