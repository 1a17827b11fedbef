// The ancestors of an animal as a pedigree chart or the ancestors page sees them: the
// parents of each ancestor read once from the records into two maps (which the page
// changes as ancestors are chosen), the children those maps make known, and walks over
// them that count how often each ancestor occurs, in the whole pedigree or on both the
// sire's and the dam's side.
#pragma once

#include "platform/core/afx.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class CReg;

class CAncestorEntryData {
public:
    CAncestorEntryData() = default;

    // The register, and the animal: its record number (NO_RECORD for a chart, whose
    // parents are set here) with its father and mother.
    void SetRegister(CReg* pRegister) { m_pRegister = pRegister; }
    void SetAnimal(DWORD nRecord, DWORD nFather, DWORD nMother);
    // No register, no animal, nothing known.
    void Reset();
    CReg* GetRegister() const { return m_pRegister; }
    DWORD GetAnimal() const { return m_nRecord; }

    // Reads the stored parents of the record and of its ancestors up to the generations
    // (none below 1) into the maps.
    void LoadKnownParents(DWORD nRecord, int nGenerations);
    DWORD GetKnownFather(DWORD nRecord) const;
    DWORD GetKnownMother(DWORD nRecord) const;
    // Whether the map holds the parent (NO_RECORD: known to be absent), and which.
    BOOL FindKnownFather(DWORD nRecord, DWORD& nFather) const;
    BOOL FindKnownMother(DWORD nRecord, DWORD& nMother) const;
    void SetKnownFather(DWORD nRecord, DWORD nFather) { m_fathers[nRecord] = nFather; }
    void SetKnownMother(DWORD nRecord, DWORD nMother) { m_mothers[nRecord] = nMother; }

    // The children known from the maps, over four generations from the animal.
    void RebuildChildren();
    // The record's descendants known from the children, nearest first, each once.
    void CollectDescendants(DWORD nRecord, std::vector<DWORD>& descendants) const;

    // What a walk meets: the child, its ancestor, the ancestor's depth (0 for the
    // animal's parents), whether it was reached as a father, whether the walk is on the
    // animal's sire's side, and the path down to the child (bit i: a father at depth i).
    using CVisitor =
        std::function<void(DWORD nChild, DWORD nAncestor, int nDepth, BOOL bAsFather, BOOL bSireSide, DWORD dwPath)>;
    // Ancestors of up to the generations, depth first, fathers first; an ancestor that
    // is the child or stands on the path already is passed over, so loops end.
    void WalkAncestors(int nGenerations, const CVisitor& visit) const;

    // Ancestor -> number of places it takes within the generations.
    void GetAncestorOccurrences(int nGenerations, std::map<DWORD, int>& occurrences) const;
    // The same for ancestors met on both the sire's and the dam's side.
    void GetCommonAncestorOccurrences(int nGenerations, std::map<DWORD, int>& occurrences) const;

private:
    CReg* m_pRegister = nullptr;
    DWORD m_nRecord = 0x100000;
    DWORD m_nFather = 0x100000;
    DWORD m_nMother = 0x100000;
    std::unordered_map<DWORD, DWORD> m_fathers;
    std::unordered_map<DWORD, DWORD> m_mothers;
    std::unordered_map<DWORD, std::vector<DWORD>> m_children;
};
