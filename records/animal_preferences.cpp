/*
 * Holds the single shared set of preferences, created with its defaults on first use; callers get
 * a reference, so a change is seen everywhere.
 */
#include "records/animal_preferences.h"

CAnimalPreferences& GetAnimalPreferences()
{
    static CAnimalPreferences s_preferences;
    return s_preferences;
}
