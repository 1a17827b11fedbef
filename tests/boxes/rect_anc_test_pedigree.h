// A sample pedigree for the pedigree chart's tests: a full pedigree of the
// depth asked for whose sire and dam are half-siblings by one sire, so that
// the shared grandsire and all his ancestors appear twice.
#pragma once

#include "tests/records/records_test_util.h"

#include <map>
#include <string>

struct RectAncSamplePedigree {
    DWORD subject = NO_RECORD;
    // Each animal's record number by its name; the names are one word.
    std::map<std::string, DWORD> records;
    // The name of each ancestor by its path of F and M letters from the subject.
    std::map<std::string, std::string> names;
};

// The sample pedigree of `depth` generations of ancestors in the database.
RectAncSamplePedigree AddRectAncSamplePedigree(CKnDoc& doc, int depth);
