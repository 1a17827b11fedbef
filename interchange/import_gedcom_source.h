// CImportGedcomSource: the GEDCOM import's reader. Every INDI record becomes one imported
// animal: its NAME (slashes removed) and SEX give name and sex, the FAM records give sire
// and dam, and tag columns (CImportTextItem with a tag path such as BIRT|DATE) fill
// further fields. It holds the import's options, which the database's settings keep.
//
// The file is read a piece at a time, twice, and never held whole. Parents are found
// through the file's own ids: a first reading (which shows its progress on a large file)
// maps each child's id to its father's and mother's ids and each individual's id to its
// name; the maps belong to one opening of the source. Names are unique among animals, and the database finds an
// animal by its name ignoring case and accents, so an individual whose name an earlier
// individual of the file has by that comparison ("José" after "Jose") is imported as
// "<name> (<id>)", never merged into its namesake. A record that cannot be imported (no
// name, a level that jumps by more than one) is skipped and named with its id and line
// in the run's errors and warnings, shown at the end; the records after it are still
// imported.
#pragma once

#include "interchange/gedcom_reader.h"
#include "interchange/import_gedcom_options.h"
#include "interchange/import_run.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_item.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CFieldArray;
class CKnDoc;
class CReg;

class CImportGedcomSource : public CImportSource {
public:
    // The import into the database's animals, with the options the database keeps
    // (import_gedcom_source_settings.cpp).
    explicit CImportGedcomSource(CKnDoc& doc);
    // The import into the animals, with the default options, which no settings keep.
    explicit CImportGedcomSource(CReg& animals);
    ~CImportGedcomSource() override;

    // Keeps the options in the database's settings (when it has a database's).
    void SaveOptions();
    // The animals' fields a tag column may fill: the importable ones but name, sex, sire
    // and dam, which every individual brings.
    static void BuildTagFieldList(CFieldArray& fields, const CReg& animals);

    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    int GetPercentRead() override { return m_reader.GetPercentRead(); }
    void AddClosingRunMessages() override;
    CImportOptions* GetOptions() override { return &m_options; }
    int GetRegisterIndex() const override { return 1; }
    CString GetMessagesCaption() const override { return "GEDCOM Import"; }
    // The individual read last, by its id and line.
    CString GetRecordPlace() const override;

    // The father's, mother's id of a child and the name of an individual after opening
    // ("" when the file gives none).
    CString FatherOf(const CString& strChild) const { return Find(m_childToFather, strChild); }
    CString MotherOf(const CString& strChild) const { return Find(m_childToMother, strChild); }
    CString NameOf(const CString& strId) const { return Find(m_idToName, strId); }

    CImportGedcomOptions m_options;
    // The bytes of the file read at a time.
    size_t m_nPieceBytes = CImportTextFile::PIECE_BYTES;

private:
    static CString Find(const std::map<CString, CString>& map, const CString& strKey);
    // The first reading of the file: the parents of each child, the name of each
    // individual, and the individuals in file order with their lines. FALSE when the
    // user cancelled it.
    BOOL ScanFamilies(std::vector<std::pair<CString, int>>& individuals);
    void NameIndividualsApart(const std::vector<std::pair<CString, int>>& individuals);
    // Decodes the text into the item; FALSE when the user cancelled the import.
    BOOL Decode(CImportTextItem& item, const CString& strText, BOOL& bCancel);

    CReg& m_animals;
    // The database whose settings keep the options; null when none do.
    CKnDoc* m_pDocument = nullptr;
    CGedcomReader m_reader;
    std::map<CString, CString> m_childToFather;
    std::map<CString, CString> m_childToMother;
    std::map<CString, CString> m_idToName;
    // Individuals imported under their name and id, apart from a namesake.
    std::map<CString, CString> m_renamed;
    CString m_strPendingId;
    int m_nPendingLine = 0;
    // The individual whose values are being decoded.
    CString m_strRecordId;
    int m_nRecordLine = 0;
    CImportTextItem m_sireItem;
    CImportTextItem m_damItem;
    CImportTextItem m_nameItem;
    CImportTextItem m_sexItem;
    std::vector<std::unique_ptr<CImportTextItem>> m_tagItems;
    // The tag columns' paths as steps from a level to the next: a line's step is found
    // from its parent line's, so a line costs the same however deep it lies. The root is
    // step -1; a line under no column's path has none (kNoStep).
    static constexpr int kNoStep = -2;
    struct CStepLess {
        bool operator()(const std::pair<int, CString>& a, const std::pair<int, CString>& b) const;
    };
    void BuildTagSteps();
    int NextStep(int nParentStep, const CString& strTag) const;
    std::map<std::pair<int, CString>, int, CStepLess> m_tagSteps; // (parent step, tag) -> step
    std::vector<CImportTextItem*> m_stepItems;                    // the first column whose path ends at a step
    int m_nSkipped = 0;
};
