// Helpers of the pedigree tests: published pedigrees read from the shared test data,
// stored as animals of a database, and an independent reference coefficient computed
// from the additive relationships of the pedigree cut at a depth.
#pragma once

#include "records/animal_reg_transient_state.h"
#include "tests/records/records_test_util.h"
#include "tests/support/source_folders.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Parents are named by id, so the order of rows matters where they are stored: StorePedigree finds
// a parent only among the rows before. ReferenceCoefficient reads all rows first and takes them in
// any order.
struct PedigreeRow {
    std::string id;
    std::string sire; // empty: unknown
    std::string dam;
};

struct PublishedPedigree {
    std::vector<PedigreeRow> rows;
    // Ids without a published value have no entry, so look them up with find; operator[] would add
    // a false 0.
    std::map<std::string, double> coefficients; // where published
};

inline std::string PedigreeDataPath(const char* pszFile)
{
    return std::string(TestSharedDir()) + "/testdata/pedigree/" + pszFile;
}

// One comma anywhere makes the line comma separated, and an empty field then keeps its place: "X,
// ,D" gives "X", "" and "D". Split at blanks, a line cannot show an empty field, so an unknown
// parent has to be written as 0 or NA.
inline std::vector<std::string> SplitPedigreeLine(const std::string& line)
{
    std::vector<std::string> parts;
    std::string part;
    const bool bCommas = line.find(',') != std::string::npos;
    std::istringstream in(line);
    if (bCommas) {
        while (std::getline(in, part, ',')) {
            const size_t nFirst = part.find_first_not_of(" \t\r");
            const size_t nLast = part.find_last_not_of(" \t\r");
            parts.push_back(nFirst == std::string::npos ? std::string() : part.substr(nFirst, nLast - nFirst + 1));
        }
        // getline returns no field after a final comma, so "A,B," would give two parts and be
        // skipped as too short. With a carriage return at the end, the loop has already added the
        // empty third part.
        if (!line.empty() && line.back() == ',')
            parts.emplace_back();
    } else {
        while (in >> part)
            parts.push_back(part);
    }
    return parts;
}

inline std::string ParentOrNone(const std::string& text) { return text == "0" || text == "NA" ? std::string() : text; }

// A ".ped" file (id sire dam, "#" comments) or a ".csv" file with a header line and an
// optional fourth column of coefficients.
inline PublishedPedigree ReadPublishedPedigree(const char* pszFile)
{
    PublishedPedigree pedigree;
    std::ifstream in(PedigreeDataPath(pszFile));
    EXPECT_TRUE(in.good()) << pszFile;
    const bool bCsv = std::string(pszFile).ends_with(".csv");
    bool bHeaderSeen = !bCsv;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (!bHeaderSeen) {
            bHeaderSeen = true;
            continue;
        }
        const std::vector<std::string> parts = SplitPedigreeLine(line);
        if (parts.size() < 3)
            continue;
        pedigree.rows.push_back({parts[0], ParentOrNone(parts[1]), ParentOrNone(parts[2])});
        // std::stod throws on text that is not a number, so an unknown coefficient has to be left
        // empty in the file.
        if (parts.size() >= 4 && !parts[3].empty())
            pedigree.coefficients[parts[0]] = std::stod(parts[3]);
    }
    return pedigree;
}

// "id F" lines.
inline std::map<std::string, double> ReadPublishedCoefficients(const char* pszFile)
{
    std::map<std::string, double> coefficients;
    std::ifstream in(PedigreeDataPath(pszFile));
    EXPECT_TRUE(in.good()) << pszFile;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id;
        double dValue = 0;
        if (fields >> id >> dValue)
            coefficients[id] = dValue;
    }
    return coefficients;
}

// The pedigree's animals stored in one bulk change, parents first as the files list
// them; sires male and dams female. The record number of each id.
inline std::map<std::string, DWORD> StorePedigree(CKnDoc& doc, const std::vector<PedigreeRow>& rows)
{
    // Collected before anything is stored, because a parent's row comes before the rows that show
    // whether it is a sire or a dam.
    std::set<std::string> sires;
    std::set<std::string> dams;
    for (const PedigreeRow& row : rows) {
        sires.insert(row.sire);
        dams.insert(row.dam);
    }
    std::map<std::string, DWORD> records;
    CReg& reg = doc.GetAnimals();
    doc.BeginTransaction(1);
    for (const PedigreeRow& row : rows) {
        CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr);
        pEnt->SetTextField(a_str_name, row.id.c_str());
        const bool bSire = sires.count(row.id) != 0;
        const bool bDam = dams.count(row.id) != 0;
        // An animal used in both roles, as in a mating of S with S, or in neither keeps the sex
        // AddNewEnt gave it.
        if (bSire != bDam)
            pEnt->SetBOOLField(a_flag_male, bSire);
        // at() throws if the parent has no earlier row, so a misordered file fails here instead of
        // losing a link.
        if (!row.sire.empty())
            pEnt->SetRefField(a_refanimal_father, records.at(row.sire));
        if (!row.dam.empty())
            pEnt->SetRefField(a_refanimal_mother, records.at(row.dam));
        records[row.id] = DWORD(pEnt->GetRecordNumber());
        reg.InsertEnt(pEnt);
    }
    doc.EndTransaction(TRUE);
    return records;
}

inline CAnimalRegTransientState& AnimalState(CKnDoc& doc)
{
    return *static_cast<CAnimalRegTransientState*>(doc.GetAnimals().GetTransientState());
}

// Wright's coefficient of the animal from the additive relationships of its pedigree cut
// at the depth: an ancestor whose nearest place is that many generations back counts as
// a founder, and those further back are left out.
class ReferenceCoefficient {
public:
    explicit ReferenceCoefficient(const std::vector<PedigreeRow>& rows)
    {
        for (const PedigreeRow& row : rows)
            m_parents[row.id] = {row.sire, row.dam};
    }

    double Compute(const std::string& id, int nDepth)
    {
        // Distances, ranks and relationships hold for one animal and one depth only; kept values
        // would mix differently cut pedigrees.
        m_distance.clear();
        m_memo.clear();
        m_rank.clear();
        m_nRanked = 0;
        std::vector<std::string> queue{id};
        m_distance[id] = 0;
        // Breadth first, so the first distance an ancestor gets is its smallest. Each id enters
        // the queue once, which also ends the search on circular ancestry.
        for (size_t n = 0; n < queue.size(); ++n) {
            const std::string x = queue[n];
            if (m_distance[x] >= nDepth)
                continue;
            for (const std::string& p : {Sire(x), Dam(x)}) {
                if (!p.empty() && m_distance.count(p) == 0) {
                    m_distance[p] = m_distance[x] + 1;
                    queue.push_back(p);
                }
            }
        }
        m_nDepth = nDepth;
        Rank(id);
        const std::string s = CutSire(id);
        const std::string d = CutDam(id);
        return s.empty() || d.empty() ? 0.0 : Relationship(s, d) / 2;
    }

private:
    std::string Sire(const std::string& x) const
    {
        const auto it = m_parents.find(x);
        return it != m_parents.end() ? it->second.first : std::string();
    }
    std::string Dam(const std::string& x) const
    {
        const auto it = m_parents.find(x);
        return it != m_parents.end() ? it->second.second : std::string();
    }
    // At depth 2 a grandparent has distance 2 and shows no parents, but one that is also a parent
    // has distance 1 and keeps them. A parent returned here has a distance itself, so at() finds
    // it in later calls.
    std::string CutSire(const std::string& x) const { return m_distance.at(x) < m_nDepth ? Sire(x) : std::string(); }
    std::string CutDam(const std::string& x) const { return m_distance.at(x) < m_nDepth ? Dam(x) : std::string(); }

    // Parents ranked below their offspring.
    void Rank(const std::string& x)
    {
        if (m_rank.count(x) != 0)
            return;
        // The mark is set before the parents are visited, so that a loop cannot recurse without
        // end; the final rank follows once both parents have theirs.
        m_rank[x] = -1;
        for (const std::string& p : {CutSire(x), CutDam(x)}) {
            if (!p.empty())
                Rank(p);
        }
        m_rank[x] = ++m_nRanked;
    }

    // For full sibs B and Z of unrelated founders S and D, B is related to S and to D by 0.5 each,
    // so B and Z by (0.5 + 0.5) / 2 = 0.5, and their offspring's coefficient is 0.25.
    double Relationship(const std::string& a, const std::string& b)
    {
        if (a.empty() || b.empty())
            return 0;
        // The relationship is symmetric, so both orders of a pair share one entry.
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        const auto found = m_memo.find(key);
        if (found != m_memo.end())
            return found->second;
        double dValue = 0;
        // An animal's relationship to itself is 1 plus its own inbreeding: 1 for a founder, 1.5
        // for the offspring of S mated with S.
        if (a == b)
            dValue = 1 + Relationship(CutSire(a), CutDam(a)) / 2;
        else {
            // Only the younger may be replaced by its parents, since the older can be its
            // ancestor. For founder S and its offspring Z by an unrelated dam, replacing Z gives
            // (1 + 0) / 2 = 0.5; replacing S would give 0.
            const std::string& older = m_rank.at(a) < m_rank.at(b) ? a : b;
            const std::string& younger = m_rank.at(a) < m_rank.at(b) ? b : a;
            dValue = (Relationship(older, CutSire(younger)) + Relationship(older, CutDam(younger))) / 2;
        }
        m_memo[key] = dValue;
        return dValue;
    }

    std::map<std::string, std::pair<std::string, std::string>> m_parents;
    std::map<std::string, int> m_distance;
    std::map<std::string, int> m_rank;
    std::map<std::pair<std::string, std::string>, double> m_memo;
    int m_nDepth = 20;
    int m_nRanked = 0;
};
