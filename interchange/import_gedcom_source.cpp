#include "interchange/import_gedcom_source.h"

#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/field_val.h"
#include "foundation/progress_report.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "interchange/import_field_list.h"
#include "storage/reg.h"

namespace {

// The first reading of a large file, which finds the parents, says how far it is.
const char kReadingFile[] = "Reading the file";
const char kReadingFileNote[] = "Please wait";
constexpr int kLinesPerReport = 1000;

// Orders names as the database tells animals apart: ignoring case and accents.
struct CNameLess {
    bool operator()(const CString& a, const CString& b) const { return CompareIgnoringAccentsAndCase(a, b) < 0; }
};

// A NAME value as a record's name: without the slashes around the surname, trimmed.
CString NameOfValue(const CString& strValue)
{
    CString strName = strValue;
    strName.Remove('/');
    return strName.Trim();
}

void MakeFixedItem(CImportTextItem& item, CReg& animals, EField nField, EField nLink)
{
    item.m_nField = nField;
    item.m_nLinkField = nLink;
    item.SetPrototype(animals.GetConfig()->NewFieldVal(nLink != field_none ? nLink : nField));
    if (item.GetPrototype() != nullptr)
        item.m_strParameters = item.GetPrototype()->GetDefaultText();
}

} // namespace

CImportGedcomSource::CImportGedcomSource(CReg& animals) : m_animals(animals)
{
    MakeFixedItem(m_sireItem, animals, a_refanimal_father, a_str_name);
    MakeFixedItem(m_damItem, animals, a_refanimal_mother, a_str_name);
    MakeFixedItem(m_nameItem, animals, a_str_name, field_none);
    MakeFixedItem(m_sexItem, animals, a_flag_male, field_none);
    // The sex arrives as the program's letter for a female or a male animal.
    m_sexItem.m_strParameters = ExpandTermsText("~FemaleAnimalLetter~") + ":" + ExpandTermsText("~MaleAnimalLetter~");
}

CImportGedcomSource::~CImportGedcomSource() = default;

void CImportGedcomSource::BuildTagFieldList(CFieldArray& fields, const CReg& animals)
{
    BuildImportFieldList(fields, animals);
    for (EField nFixed : {a_str_name, a_flag_male, a_refanimal_father, a_refanimal_mother}) {
        const int nAt = fields.Find(nFixed);
        if (nAt >= 0)
            fields.RemoveAt(nAt);
    }
}

CString CImportGedcomSource::Find(const std::map<CString, CString>& map, const CString& strKey)
{
    const auto found = map.find(strKey);
    return found != map.end() ? found->second : CString();
}

CString CImportGedcomSource::OpenSource(LPCTSTR pszFileName)
{
    m_nSkipped = 0;
    CString strError;
    if (!m_reader.Open(pszFileName, strError, m_nPieceBytes))
        return strError;

    CReg& animals = m_animals;
    CFieldArray allowed;
    BuildTagFieldList(allowed, animals);
    m_tagItems.clear();
    for (INT_PTR i = 0; i < m_options.m_items.GetSize(); ++i) {
        std::unique_ptr<CImportTextItem> pItem = CImportTextItem::FromString(m_options.m_items[i], animals, allowed);
        if (pItem == nullptr) {
            m_reader.Close();
            return "Invalid import field";
        }
        m_tagItems.push_back(std::move(pItem));
    }
    BuildTagSteps();

    std::vector<std::pair<CString, int>> individuals;
    const BOOL bScanned = ScanFamilies(individuals);
    if (bScanned)
        m_reader.ReadToEnd();
    const CString strReadError = m_reader.GetReadError();
    if (!bScanned || !strReadError.IsEmpty()) {
        m_reader.Close();
        // A cancel needs no message.
        GetRun()->m_bSourceErrorShown = strReadError.IsEmpty();
        return strReadError.IsEmpty() ? CString("Cancelled") : strReadError;
    }
    CStringArray notes;
    m_reader.AddReplacementNotes(notes);
    for (INT_PTR i = 0; i < notes.GetSize(); ++i)
        GetRun()->AddRunWarning(notes[i]);
    NameIndividualsApart(individuals);
    m_reader.Rewind();
    m_strPendingId.Empty();
    return CString();
}

void CImportGedcomSource::CloseSource(LPCTSTR) { m_reader.Close(); }

bool CImportGedcomSource::CStepLess::operator()(const std::pair<int, CString>& a,
                                                const std::pair<int, CString>& b) const
{
    if (a.first != b.first)
        return a.first < b.first;
    return a.second.CompareNoCase(b.second) < 0;
}

void CImportGedcomSource::BuildTagSteps()
{
    m_tagSteps.clear();
    m_stepItems.clear();
    for (const auto& pItem : m_tagItems) {
        int nStep = -1;
        int nStart = 0;
        for (;;) {
            const int nBar = pItem->m_strTag.Find('|', nStart);
            const CString strTag =
                pItem->m_strTag.Mid(nStart, nBar < 0 ? pItem->m_strTag.GetLength() - nStart : nBar - nStart);
            const auto [found, bNew] = m_tagSteps.emplace(std::make_pair(nStep, strTag), int(m_stepItems.size()));
            if (bNew)
                m_stepItems.push_back(nullptr);
            nStep = found->second;
            if (nBar < 0)
                break;
            nStart = nBar + 1;
        }
        // Of two columns of one path, the first fills its field.
        if (m_stepItems[size_t(nStep)] == nullptr)
            m_stepItems[size_t(nStep)] = pItem.get();
    }
}

int CImportGedcomSource::NextStep(int nParentStep, const CString& strTag) const
{
    if (nParentStep == kNoStep)
        return kNoStep;
    const auto found = m_tagSteps.find(std::make_pair(nParentStep, strTag));
    return found != m_tagSteps.end() ? found->second : kNoStep;
}

BOOL CImportGedcomSource::ScanFamilies(std::vector<std::pair<CString, int>>& individuals)
{
    // Each opening starts afresh: maps kept from an earlier file would link wrong parents.
    m_childToFather.clear();
    m_childToMother.clear();
    m_idToName.clear();
    // A file of more than a piece takes a while to read: the scan says how far it is.
    CImportDecisions& decisions = GetRun()->GetDecisions();
    CProgressReport* pProgress = nullptr;
    if (m_reader.GetFileBytes() > ULONGLONG(m_nPieceBytes)) {
        decisions.ShowImportProgress(kReadingFile, kReadingFileNote, TRUE);
        pProgress = decisions.GetImportProgressReport();
        if (pProgress != nullptr)
            pProgress->SetRange(0, 100);
    }
    BOOL bInFamily = FALSE;
    BOOL bInIndividual = FALSE;
    CString strIndividual;
    CString strHusband;
    CString strWife;
    std::vector<CString> children;
    const auto enterFamily = [&]() {
        if (!bInFamily)
            return;
        for (const CString& strChild : children) {
            if (!strHusband.IsEmpty())
                m_childToFather[strChild] = strHusband;
            if (!strWife.IsEmpty())
                m_childToMother[strChild] = strWife;
        }
    };
    CGedcomReader::CLine line;
    m_reader.Rewind();
    BOOL bCancelled = FALSE;
    for (int nLines = 1; !bCancelled && m_reader.ReadLine(line); ++nLines) {
        if (pProgress != nullptr && nLines % kLinesPerReport == 0) {
            pProgress->SetPos(m_reader.GetPercentRead());
            bCancelled = pProgress->IsCancelled();
        }
        if (line.nLevel == 0) {
            enterFamily();
            bInFamily = line.strValue == "FAM";
            strHusband.Empty();
            strWife.Empty();
            children.clear();
            bInIndividual = !bInFamily && line.strValue == "INDI";
            strIndividual = line.strTag;
            if (bInIndividual)
                individuals.emplace_back(strIndividual, line.nLineNumber);
            continue;
        }
        if (line.nLevel != 1)
            continue;
        if (bInFamily) {
            if (line.strTag == "HUSB")
                strHusband = line.strValue;
            else if (line.strTag == "WIFE")
                strWife = line.strValue;
            else if (line.strTag == "CHIL")
                children.push_back(line.strValue);
        } else if (bInIndividual && line.strTag == "NAME") {
            m_idToName[strIndividual] = NameOfValue(line.strValue);
        }
    }
    enterFamily();
    if (pProgress != nullptr && !bCancelled)
        pProgress->SetPos(100);
    if (m_reader.GetFileBytes() > ULONGLONG(m_nPieceBytes))
        decisions.CloseImportProgress();
    return !bCancelled;
}

void CImportGedcomSource::NameIndividualsApart(const std::vector<std::pair<CString, int>>& individuals)
{
    // Animal names are unique in a database, which finds an animal by its name ignoring
    // case and accents: a second individual of such a name would be merged into the
    // first and take its parents. It keeps its own record under its name followed by its
    // id, and the list of warnings says so.
    m_renamed.clear();
    std::map<CString, CString, CNameLess> firstOfName; // name -> id
    for (const auto& [strId, nLine] : individuals) {
        const auto found = m_idToName.find(strId);
        if (found == m_idToName.end() || found->second.IsEmpty() || m_renamed.count(strId) > 0)
            continue;
        const auto [first, bNew] = firstOfName.emplace(found->second, strId);
        if (bNew || first->second == strId)
            continue;
        CString strBareId = strId;
        strBareId.Remove('@');
        CString strNewName = found->second + " (" + strBareId + ")";
        for (int nMore = 2; firstOfName.count(strNewName) > 0; ++nMore)
            strNewName.Format("%s (%s %d)", found->second.GetString(), strBareId.GetString(), nMore);
        firstOfName.emplace(strNewName, strId);
        CString strNote;
        strNote.Format("Individual %s (line %d) has the same name as individual %s, '%s': it was imported as '%s'.",
                       strId.GetString(), nLine, first->second.GetString(), found->second.GetString(),
                       strNewName.GetString());
        GetRun()->AddRunWarning(strNote);
        found->second = strNewName;
        m_renamed[strId] = strNewName;
    }
}

BOOL CImportGedcomSource::Decode(CImportTextItem& item, const CString& strText, BOOL& bCancel)
{
    if (item.GetPrototype() == nullptr)
        return TRUE;
    return GetRun()->DecodeImportItem(item.m_nField, item.m_nLinkField, item.m_strParameters, *item.GetPrototype(),
                                      strText, bCancel) ||
           !bCancel;
}

CString CImportGedcomSource::GetRecordPlace() const
{
    CString strPlace;
    strPlace.Format("Individual %s (line %d)", m_strRecordId.GetString(), m_nRecordLine);
    return strPlace;
}

BOOL CImportGedcomSource::ReadNextRecord(BOOL& bError)
{
    bError = FALSE;
    CGedcomReader::CLine line;
    for (;;) {
        if (m_strPendingId.IsEmpty()) {
            BOOL bFound = FALSE;
            while (!bFound && m_reader.ReadLine(line))
                if (line.nLevel == 0 && line.strValue == "INDI") {
                    m_strPendingId = line.strTag;
                    m_nPendingLine = line.nLineNumber;
                    bFound = TRUE;
                }
            if (!bFound)
                return FALSE;
        }
        const CString strId = m_strPendingId;
        const int nRecordLine = m_nPendingLine;
        m_strPendingId.Empty();

        CString strName;
        int nSex = -1; // 0 female, 1 male
        int nPreviousLevel = 0;
        // The step of the line before at each level down to it.
        std::vector<int> steps;
        std::vector<std::pair<CImportTextItem*, CString>> values;
        CString strProblem;
        while (m_reader.ReadLine(line)) {
            if (line.nLevel == 0) {
                if (line.strValue == "INDI") {
                    m_strPendingId = line.strTag;
                    m_nPendingLine = line.nLineNumber;
                }
                break;
            }
            if (!strProblem.IsEmpty())
                continue; // the rest of a record that is skipped
            if (line.nLevel > nPreviousLevel + 1) {
                strProblem.Format("Error in GEDCOM input: a level %d line followed a level %d line (line %d, "
                                  "individual %s). The individual's record was skipped.",
                                  line.nLevel, nPreviousLevel, line.nLineNumber, strId.GetString());
                continue;
            }
            nPreviousLevel = line.nLevel;
            const int nStep = NextStep(line.nLevel == 1 ? -1 : steps[size_t(line.nLevel - 2)], line.strTag);
            steps.resize(size_t(line.nLevel));
            steps.back() = nStep;
            CImportTextItem* pMatch = nStep >= 0 ? m_stepItems[size_t(nStep)] : nullptr;
            if (pMatch != nullptr) {
                values.emplace_back(pMatch, line.strValue);
            } else if (line.nLevel == 1 && line.strTag == "NAME") {
                strName = NameOfValue(line.strValue);
            } else if (line.nLevel == 1 && line.strTag == "SEX") {
                // Some programs write continuation lines under SEX: the letter is the
                // first line.
                CString strSex = line.strValue.SpanExcluding("\n");
                strSex.Trim();
                if (strSex == "M")
                    nSex = 1;
                else if (strSex == "F")
                    nSex = 0;
            }
        }
        if (!strName.IsEmpty() && m_renamed.count(strId) > 0)
            strName = m_renamed[strId];
        if (strProblem.IsEmpty() && strName.IsEmpty())
            strProblem.Format("NAME tag not found (line %d, individual %s). The individual's record was skipped.",
                              nRecordLine, strId.GetString());
        if (!strProblem.IsEmpty()) {
            // One broken record must not lose every record after it.
            GetRun()->AddRunWarning(strProblem);
            ++m_nSkipped;
            continue;
        }

        BOOL bCancel = FALSE;
        m_strRecordId = strId;
        m_nRecordLine = nRecordLine;
        for (const auto& [pItem, strValue] : values)
            if (!Decode(*pItem, strValue, bCancel))
                return FALSE;
        if (!Decode(m_nameItem, strName, bCancel))
            return FALSE;
        if (nSex >= 0 &&
            !Decode(m_sexItem, ExpandTermsText(nSex == 1 ? "~MaleAnimalLetter~" : "~FemaleAnimalLetter~"), bCancel))
            return FALSE;
        const CString strFatherName = NameOf(FatherOf(strId));
        if (!strFatherName.IsEmpty() && !Decode(m_sireItem, strFatherName, bCancel))
            return FALSE;
        const CString strMotherName = NameOf(MotherOf(strId));
        if (!strMotherName.IsEmpty() && !Decode(m_damItem, strMotherName, bCancel))
            return FALSE;
        return TRUE;
    }
}

void CImportGedcomSource::AddClosingRunMessages()
{
    if (m_nSkipped == 0)
        return;
    CString strNote;
    strNote.Format("%d individual record%s could not be read (see above); every other record was imported.", m_nSkipped,
                   m_nSkipped == 1 ? "" : "s");
    GetRun()->AddRunWarning(strNote);
}
