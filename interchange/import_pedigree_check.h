// CImportPedigreeCheck: the pedigree faults an import run brings into a register of
// animals, listed with the run's errors and warnings in the words of the database's own
// pedigree checks, naming the animals:
// - an animal named as its own sire or dam: the import never makes that link (the animal
//   keeps the parent it had), and says so in the words that refuse such a parent when one
//   is chosen by hand, "An animal cannot be its own sire or dam.", also when the run
//   changed nothing else;
// - one animal named as both the sire and the dam of another (the parent sex check's
//   finding, "refers to it as sire and dam");
// - a female named as sire, or a male as dam (the same check's finding, "refers to it as
//   sire");
// - ancestry that loops back on itself (the circularity check's finding, one line per
//   loop, for the first animal of the run on it).
// Only the animals whose sire or dam the run set are looked at, after the run's changes
// are committed, so a fault the database held before the import is not reported again.
#pragma once

#include "fields/field_ids.h"
#include "platform/core/afx.h"

#include <utility>
#include <vector>

class CRegDocBase;

class CImportPedigreeCheck {
public:
    // Circularity is looked for this many generations back (the deepest the database's
    // check offers).
    static constexpr int GENERATIONS = 32;

    void Clear();
    // The run set a link of the record.
    void NoteLinked(int nRegister, DWORD nRecord);
    // The run left out the record's link to itself (listed whether or not the record
    // changed).
    void NoteOwnLink(int nRegister, DWORD nRecord, EField nLink);
    // The faults, each as a line marked "E" for the errors and warnings list; called once
    // the run's changes are committed.
    void Report(CRegDocBase& doc, CStringArray& lines) const;

private:
    // By register, the sex of every parent of an animal the run linked, indexed by record
    // number: read once in record-number order, where looking at the animals in the order
    // the run linked them would read their parents from all over the register.
    std::vector<std::vector<BYTE>> ReadParentSexes(CRegDocBase& doc) const;

    struct COwnLink {
        int nRegister;
        DWORD nRecord;
        EField nLink;
    };

    // In the order the run set them.
    std::vector<std::pair<int, DWORD>> m_linked;
    // By register, a flag for each record number noted (a bit each: a run of a million
    // records notes most of them).
    std::vector<std::vector<bool>> m_noted;
    std::vector<COwnLink> m_ownLinks;
};
