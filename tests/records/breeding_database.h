// A generated breeders' database for tests and benchmarks: contacts (breeders with their
// kennel affixes, owners, vets) and animals in about ten generations of litters, each
// litter born to a dam of the generation before and a sire of one of the two generations
// before, popular sires used more often, named after their breeder's affix, owned by
// their breeder or sold on; some animals without a father or mother, some birth dates
// with only the month and year or the year, some without one. The same sizes and seed
// always make the same database.
#pragma once

#include "platform/core/core.h"

#include <memory>

class CKnDoc;

struct CBreedingDatabaseSize {
    int nAnimals = 100000;
    int nContacts = 10000;
    unsigned nSeed = 1;
};

// What the generator made, for checking its shape.
struct CBreedingDatabaseSummary {
    int nGenerations = 0;
    int nLitters = 0;
    int nBreeders = 0;
    int nWithoutFather = 0;
    int nWithoutMother = 0;
    int nPartialBirthDates = 0; // month and year, or the year only
    int nWithoutBirthDate = 0;
};

// Fills the empty, set-up database with the contacts and then the animals, each in one
// bulk transaction, and answers what it made. The record types must be defined.
CBreedingDatabaseSummary GenerateBreedingDatabase(CKnDoc& doc, const CBreedingDatabaseSize& size = {});

// A new, empty database with the program's terms and record types, as a new file
// starts (the terms and types are set up on the first call).
std::unique_ptr<CKnDoc> NewEmptyDatabase();
