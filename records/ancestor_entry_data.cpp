/*
 * Keeps a working copy of parent links and answers pedigree questions from it. LoadKnownParents
 * fills the father and mother maps from the register; the walks and counts then read only those
 * maps, so a parent changed there counts at once. The children map is derived from them and does
 * not follow changes: RebuildChildren must run again before CollectDescendants can see them. Loops
 * in the links are tolerated throughout, by a generation limit, a set of seen records or a check
 * of the current path.
 */
#include "records/ancestor_entry_data.h"

#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

namespace {

// Starting sizes to save rehashing, not limits.
constexpr size_t kMapBuckets = 5003;
constexpr size_t kSetBuckets = 10007;
// How far the children are worked out from the animal: the page's four generations.
constexpr int kChildGenerations = 4;

// Turns whatever is stored into a usable record number or NO_RECORD: a stored -1, a value of
// NO_RECORD or above and an empty field all come back as NO_RECORD.
DWORD StoredLink(CReg* pRegister, DWORD nRecord, EField nField)
{
    if (pRegister == nullptr || nRecord >= NO_RECORD)
        return NO_RECORD;
    CRegFieldValGetter getter;
    getter.Fetch(pRegister, nRecord, nField);
    const int nValue = getter.GetValueOr(int(NO_RECORD));
    return nValue >= 0 && DWORD(nValue) < NO_RECORD ? DWORD(nValue) : NO_RECORD;
}

DWORD Lookup(const std::unordered_map<DWORD, DWORD>& map, DWORD nRecord)
{
    const auto it = map.find(nRecord);
    return it != map.end() ? it->second : NO_RECORD;
}

// Unlike Lookup, tells a record not in the map (FALSE, nParent untouched) from one whose parent is
// known to be absent (TRUE, NO_RECORD).
BOOL Find(const std::unordered_map<DWORD, DWORD>& map, DWORD nRecord, DWORD& nParent)
{
    const auto it = map.find(nRecord);
    if (it == map.end())
        return FALSE;
    nParent = it->second;
    return TRUE;
}

} // namespace

// Entries already in the maps stay; Reset drops them. The two parents given here are used by
// WalkAncestors only when nRecord is NO_RECORD; otherwise it takes the parents from the maps.
void CAncestorEntryData::SetAnimal(DWORD nRecord, DWORD nFather, DWORD nMother)
{
    m_nRecord = nRecord;
    m_nFather = nFather;
    m_nMother = nMother;
    if (m_fathers.empty())
        m_fathers.reserve(kMapBuckets);
    if (m_mothers.empty())
        m_mothers.reserve(kMapBuckets);
}

void CAncestorEntryData::Reset()
{
    m_pRegister = nullptr;
    m_nRecord = m_nFather = m_nMother = NO_RECORD;
    m_fathers.clear();
    m_mothers.clear();
    m_children.clear();
}

BOOL CAncestorEntryData::FindKnownFather(DWORD nRecord, DWORD& nFather) const
{
    return Find(m_fathers, nRecord, nFather);
}

BOOL CAncestorEntryData::FindKnownMother(DWORD nRecord, DWORD& nMother) const
{
    return Find(m_mothers, nRecord, nMother);
}

void CAncestorEntryData::RebuildChildren()
{
    m_children.clear();
    if (m_children.bucket_count() < kMapBuckets)
        m_children.reserve(kMapBuckets);
    std::vector<DWORD> generation{m_nRecord};
    // Climbs one generation per round, from at most 1, 2, 4 and then 8 children, so it ends even
    // when the links form a loop.
    for (int n = 0; n < kChildGenerations && !generation.empty(); ++n) {
        std::vector<DWORD> parents;
        for (DWORD nChild : generation) {
            for (DWORD nParent : {GetKnownFather(nChild), GetKnownMother(nChild)}) {
                if (nParent >= NO_RECORD)
                    continue;
                std::vector<DWORD>& children = m_children[nParent];
                // An ancestor found in two places is worked through twice in the next round; this
                // test keeps it from being listed twice under its own parents.
                if (std::find(children.begin(), children.end(), nChild) == children.end())
                    children.push_back(nChild);
                parents.push_back(nParent);
            }
        }
        generation.swap(parents);
    }
}

void CAncestorEntryData::CollectDescendants(DWORD nRecord, std::vector<DWORD>& descendants) const
{
    descendants.clear();
    std::unordered_set<DWORD> seen(kSetBuckets);
    // A queue gives the nearest-first order: children are all taken before grandchildren. The
    // starting record is not marked as seen, so it is listed only if a loop leads back to it.
    std::deque<DWORD> waiting{nRecord};
    while (!waiting.empty()) {
        const auto it = m_children.find(waiting.front());
        waiting.pop_front();
        if (it == m_children.end())
            continue;
        for (DWORD nChild : it->second)
            if (seen.insert(nChild).second) {
                descendants.push_back(nChild);
                waiting.push_back(nChild);
            }
    }
}

void CAncestorEntryData::LoadKnownParents(DWORD nRecord, int nGenerations)
{
    if (nGenerations < 1 || nRecord >= NO_RECORD)
        return;
    // A record already in the map is not read again, so a parent chosen by SetKnownFather survives
    // a later load. An absent parent is stored too, as NO_RECORD.
    if (m_fathers.find(nRecord) == m_fathers.end())
        m_fathers[nRecord] = StoredLink(m_pRegister, nRecord, a_refanimal_father);
    const DWORD nFather = m_fathers[nRecord];
    // Goes on even when the father was already known, as his own parents may not be loaded yet.
    // With nGenerations 2 this reads the parents and grandparents; the falling count ends any
    // loop.
    if (nGenerations >= 2 && nFather != NO_RECORD)
        LoadKnownParents(nFather, nGenerations - 1);
    if (m_mothers.find(nRecord) == m_mothers.end())
        m_mothers[nRecord] = StoredLink(m_pRegister, nRecord, a_refanimal_mother);
    const DWORD nMother = m_mothers[nRecord];
    if (nGenerations >= 2 && nMother != NO_RECORD)
        LoadKnownParents(nMother, nGenerations - 1);
}

DWORD CAncestorEntryData::GetKnownFather(DWORD nRecord) const { return Lookup(m_fathers, nRecord); }

DWORD CAncestorEntryData::GetKnownMother(DWORD nRecord) const { return Lookup(m_mothers, nRecord); }

void CAncestorEntryData::WalkAncestors(int nGenerations, const CVisitor& visit) const
{
    if (nGenerations < 1)
        return;
    struct CFrame {
        DWORD nChild;
        DWORD nAncestor;
        int nDepth;
        BOOL bAsFather;
        BOOL bSireSide;
        DWORD dwPath; // to the child
    };
    const DWORD nFather = m_nRecord == NO_RECORD ? m_nFather : GetKnownFather(m_nRecord);
    const DWORD nMother = m_nRecord == NO_RECORD ? m_nMother : GetKnownMother(m_nRecord);
    std::vector<DWORD> path(size_t(nGenerations) + 1, NO_RECORD);
    std::vector<CFrame> waiting;
    // The last frame pushed is the first taken, so the mother goes in before the father to have
    // his whole side visited first.
    waiting.push_back({m_nRecord, nMother, 0, FALSE, FALSE, 0});
    waiting.push_back({m_nRecord, nFather, 0, TRUE, TRUE, 0});
    while (!waiting.empty()) {
        const CFrame frame = waiting.back();
        waiting.pop_back();
        if (frame.nAncestor >= NO_RECORD || frame.nAncestor == frame.nChild || frame.nAncestor == m_nRecord)
            continue;
        // Only the entries below nDepth belong to the current line; deeper ones are left from a
        // branch already finished. An ancestor may therefore recur in separate branches, but not
        // above itself.
        if (std::find(path.begin(), path.begin() + frame.nDepth, frame.nAncestor) != path.begin() + frame.nDepth)
            continue;
        visit(frame.nChild, frame.nAncestor, frame.nDepth, frame.bAsFather, frame.bSireSide, frame.dwPath);
        path[size_t(frame.nDepth)] = frame.nAncestor;
        if (frame.nDepth >= nGenerations - 1)
            continue;
        // Adds this step for the next generation. For the father's mother's father, visit gets
        // path 1: bit 0 set for the father, bit 1 clear for his mother.
        const DWORD dwPath = frame.dwPath | (frame.bAsFather ? DWORD(1) << frame.nDepth : 0);
        waiting.push_back(
            {frame.nAncestor, GetKnownMother(frame.nAncestor), frame.nDepth + 1, FALSE, frame.bSireSide, dwPath});
        waiting.push_back(
            {frame.nAncestor, GetKnownFather(frame.nAncestor), frame.nDepth + 1, TRUE, frame.bSireSide, dwPath});
    }
}

void CAncestorEntryData::GetAncestorOccurrences(int nGenerations, std::map<DWORD, int>& occurrences) const
{
    occurrences.clear();
    WalkAncestors(nGenerations, [&](DWORD, DWORD nAncestor, int, BOOL, BOOL, DWORD) { ++occurrences[nAncestor]; });
}

void CAncestorEntryData::GetCommonAncestorOccurrences(int nGenerations, std::map<DWORD, int>& occurrences) const
{
    occurrences.clear();
    // Bit 1 marks the sire's side and bit 2 the dam's, so 3 means both. Counting needs a second
    // walk because the sides are complete only after the first. An ancestor met twice on the
    // sire's side and once on the dam's counts 3; one met twice on the sire's side alone is left
    // out.
    std::unordered_map<DWORD, int> sides;
    WalkAncestors(nGenerations, [&](DWORD, DWORD nAncestor, int, BOOL, BOOL bSireSide, DWORD) {
        sides[nAncestor] |= bSireSide ? 1 : 2;
    });
    WalkAncestors(nGenerations, [&](DWORD, DWORD nAncestor, int, BOOL, BOOL, DWORD) {
        if (sides[nAncestor] == 3)
            ++occurrences[nAncestor];
    });
}
