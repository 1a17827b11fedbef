#include "interchange/import_pedigree_check.h"

#include "fields/ent_config.h"
#include "records/animal_parents.h"
#include "records/animal_reg_transient_state.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <algorithm>

namespace {

// The register's pedigree table, when the register is one of animals in use.
CAnimalRegTransientState* PedigreeOf(CRegDocBase& doc, int nRegister, DWORD nRecord)
{
    if (nRegister < 0 || nRegister >= doc.GetRegCount())
        return nullptr;
    CReg* pReg = doc.GetReg(nRegister);
    if (pReg == nullptr || !pReg->GetAllocationMap().Contains(nRecord))
        return nullptr;
    return dynamic_cast<CAnimalRegTransientState*>(pReg->GetTransientState());
}

CString LinkWord(CReg& reg, EField nLink)
{
    const CEntConfig* pConfig = reg.GetConfig();
    return pConfig != nullptr ? pConfig->GetLinkWord(nLink) : CString();
}

// The circularity check's one-line description, without the blanks its line breaks left.
CString Tidied(CString strReport)
{
    strReport.Replace("->  ", "-> ");
    return strReport.Trim();
}

} // namespace

void CImportPedigreeCheck::Clear()
{
    m_linked.clear();
    m_linked.shrink_to_fit();
    m_noted.clear();
    m_ownLinks.clear();
}

void CImportPedigreeCheck::NoteLinked(int nRegister, DWORD nRecord)
{
    if (nRegister < 0 || nRecord == NO_RECORD)
        return;
    if (size_t(nRegister) >= m_noted.size())
        m_noted.resize(size_t(nRegister) + 1);
    std::vector<bool>& noted = m_noted[size_t(nRegister)];
    if (nRecord >= noted.size())
        noted.resize(std::max<size_t>(size_t(nRecord) + 1, noted.size() * 2));
    if (noted[nRecord])
        return;
    noted[nRecord] = true;
    m_linked.emplace_back(nRegister, nRecord);
}

void CImportPedigreeCheck::NoteOwnLink(int nRegister, DWORD nRecord, EField nLink)
{
    for (const COwnLink& own : m_ownLinks)
        if (own.nRegister == nRegister && own.nRecord == nRecord && own.nLink == nLink)
            return;
    m_ownLinks.push_back({nRegister, nRecord, nLink});
}

std::vector<std::vector<BYTE>> CImportPedigreeCheck::ReadParentSexes(CRegDocBase& doc) const
{
    std::vector<std::vector<BYTE>> sexes(m_noted.size());
    for (const auto& [nRegister, nRecord] : m_linked) {
        CAnimalRegTransientState* pPedigree = PedigreeOf(doc, nRegister, nRecord);
        if (pPedigree == nullptr)
            continue;
        const DWORD nFather = pPedigree->GetFather(nRecord);
        const DWORD nMother = pPedigree->GetMother(nRecord);
        // An animal named as both parents is described from its record.
        if (nFather != NO_RECORD && nFather == nMother)
            continue;
        std::vector<BYTE>& table = sexes[size_t(nRegister)];
        for (const DWORD nParent : {nFather, nMother}) {
            if (nParent == NO_RECORD)
                continue;
            if (nParent >= table.size())
                table.resize(size_t(doc.GetReg(nRegister)->GetAllocationMap().GetHighestNumber()) + 1);
            if (nParent < table.size())
                table[nParent] = CAnimalRegTransientState::SEX_WANTED;
        }
    }
    for (size_t r = 0; r < sexes.size(); ++r) {
        if (sexes[r].empty())
            continue;
        if (auto* pPedigree = dynamic_cast<CAnimalRegTransientState*>(doc.GetReg(int(r))->GetTransientState()))
            pPedigree->ReadSexes(sexes[r]);
    }
    return sexes;
}

void CImportPedigreeCheck::Report(CRegDocBase& doc, CStringArray& lines) const
{
    for (const COwnLink& own : m_ownLinks) {
        if (PedigreeOf(doc, own.nRegister, own.nRecord) == nullptr)
            continue;
        CReg& reg = *doc.GetReg(own.nRegister);
        const CString strLink = LinkWord(reg, own.nLink);
        CString strLine;
        strLine.Format("E'%s' refers to itself as %s. %s The %s link to itself was not imported.",
                       reg.GetRecordName(own.nRecord).GetString(), strLink.GetString(),
                       DescribeAnimalParentsCheck(ANIMAL_PARENTS_OWN_PARENT).GetString(), strLink.GetString());
        lines.Add(strLine);
    }
    const std::vector<std::vector<BYTE>> sexes = ReadParentSexes(doc);
    // Each loop is reported once, for the first animal of the run on it.
    std::set<std::pair<int, DWORD>> onReportedLoop;
    for (const auto& [nRegister, nRecord] : m_linked) {
        CAnimalRegTransientState* pPedigree = PedigreeOf(doc, nRegister, nRecord);
        if (pPedigree == nullptr)
            continue;
        CReg& reg = *doc.GetReg(nRegister);
        const DWORD nFather = pPedigree->GetFather(nRecord);
        if (nFather != NO_RECORD && nFather == pPedigree->GetMother(nRecord)) {
            const CString strWords = LinkWord(reg, a_refanimal_father) + " and " + LinkWord(reg, a_refanimal_mother);
            lines.Add("E" + pPedigree->DescribeParentSexConflict(nFather, nRecord, strWords));
        } else
            for (const EField nLink : {a_refanimal_father, a_refanimal_mother}) {
                const CString strWrongSex =
                    pPedigree->DescribeParentOfWrongSex(nRecord, nLink, &sexes[size_t(nRegister)]);
                if (!strWrongSex.IsEmpty())
                    lines.Add("E" + strWrongSex);
            }
        // The records a finding names were read: a run with many findings would otherwise
        // hold them all at once.
        reg.TrimRecordCache();
        // Only an animal that may be on a loop is walked: a large run links most of the
        // register, and each walk goes back through every ancestor.
        if (onReportedLoop.count({nRegister, nRecord}) > 0 || pPedigree->IsKnownLoopFree(nRecord))
            continue;
        std::vector<DWORD> loop;
        const CString strReport = pPedigree->GetCircularityReport(nRecord, GENERATIONS, &loop);
        // A loop among the ancestors only (the animal is not on it) is reported for an
        // animal on it, when the run set one of their links.
        if (strReport.IsEmpty() || loop.empty() || loop.front() != nRecord)
            continue;
        for (const DWORD nOnLoop : loop)
            onReportedLoop.emplace(nRegister, nOnLoop);
        lines.Add("E'" + reg.GetRecordName(nRecord) + "' " + Tidied(strReport));
    }
}
