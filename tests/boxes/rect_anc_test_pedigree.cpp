/*
 * Builds a pedigree recursively in a database document, parents before child, because each animal
 * is stored with its parents' record numbers. The sire's side goes in first; the dam's father is
 * then looked up there instead of being added again. The names that this leaves out above him are
 * filled in at the end.
 */
#include "rect_anc_test_pedigree.h"

namespace {

// The ancestor at `path`, its own ancestors added first; the dam's father is
// the sire's father.
DWORD AddAncestor(CKnDoc& doc, RectAncSamplePedigree& pedigree, const std::string& path, int depth)
{
    // Has to come before the shared lookup: at depth 1 no "FF" was added, so "MF" must end here.
    if (path.size() > static_cast<size_t>(depth))
        return NO_RECORD;
    if (path.rfind("MF", 0) == 0) {
        const std::string shared = "FF" + path.substr(2);
        pedigree.names[path] = pedigree.names[shared];
        return pedigree.records[pedigree.names[shared]];
    }
    const DWORD father = AddAncestor(doc, pedigree, path + "F", depth);
    const DWORD mother = AddAncestor(doc, pedigree, path + "M", depth);
    const std::string name = (path.empty() ? std::string("Subject") : "Dog" + path);
    const DWORD record = AddAnimal(doc, name.c_str(), path.empty() || path.back() == 'F' ? 1 : 0, father, mother);
    pedigree.records[name] = record;
    pedigree.names[path] = name;
    return record;
}

} // namespace

RectAncSamplePedigree AddRectAncSamplePedigree(CKnDoc& doc, int depth)
{
    RectAncSamplePedigree pedigree;
    // the sire's side first, so that the dam's father can be the sire's
    std::string order[] = {"F", "M"};
    DWORD parents[2] = {NO_RECORD, NO_RECORD};
    for (int side = 0; side < 2; ++side)
        parents[side] = AddAncestor(doc, pedigree, order[side], depth);
    pedigree.subject = AddAnimal(doc, "Subject", 1, parents[0], parents[1]);
    pedigree.records["Subject"] = pedigree.subject;
    std::map<std::string, std::string> shared;
    // At depth 3, "FFM" gives "MFM" the name "DogFFM", which the recursion left out by returning
    // at "MF".
    for (const auto& entry : pedigree.names)
        if (entry.first.rfind("FF", 0) == 0)
            shared["MF" + entry.first.substr(2)] = entry.second;
    pedigree.names.insert(shared.begin(), shared.end());
    return pedigree;
}
