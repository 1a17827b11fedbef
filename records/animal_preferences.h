// The program preferences that the animal register's pedigree and similarity work reads,
// with their defaults; the preferences loader sets them from the user's settings.
#pragma once

#include "platform/core/win_types.h"

struct CAnimalPreferences {
    // "InbreedingGens": generations of a coefficient shown without its own count.
    int nInbreedingGenerations = 10;
    // "SimilarityThreshold": the score (percent) a similar name must exceed.
    int nSimilarityThreshold = 85;
    // "UseNameSimilarityCache": keep each animal's name signature between searches.
    BOOL bUseNameSimilarityCache = TRUE;
    // "AutoSimilarityCheckOnAddOrUpdateAnimal": look for similar names after each add
    // or update in the record view.
    BOOL bAutoSimilarityCheck = FALSE;
};

CAnimalPreferences& GetAnimalPreferences();
