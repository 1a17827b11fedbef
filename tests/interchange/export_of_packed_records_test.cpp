// The exports read records still packed through decoders of their own: a generated
// database exported with every record unpacked (the records' own objects) and again with
// every record packed gives the same bytes.
#include "document/kn_doc.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_opsx_options.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/opsx_export.h"
#include "interchange/text_export_writer.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
// The generated database of the benchmarks, made small.
#include "tests/records/breeding_database.cpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string PackedExportPath(const char* pszName)
{
    return ::testing::TempDir() + "stirpex-packed-export-" + std::to_string(::getpid()) + "-" + pszName;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

CKnDoc& SmallGeneratedDatabase()
{
    static std::unique_ptr<CKnDoc> s_pDoc;
    if (s_pDoc == nullptr) {
        s_pDoc = NewEmptyDatabase();
        CBreedingDatabaseSize size;
        size.nAnimals = 1500;
        size.nContacts = 150;
        GenerateBreedingDatabase(*s_pDoc, size);
    }
    return *s_pDoc;
}

// Every record of both registers brought into the record cache and kept there.
void UnpackEveryRecord(CKnDoc& doc)
{
    for (CReg* pReg : {&doc.GetAnimals(), &doc.GetContacts()}) {
        pReg->SetCacheLimits(1000000, 1000000);
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1))
            ASSERT_NE(pReg->GetEnt(n), nullptr);
    }
}

void PackEveryRecord(CKnDoc& doc)
{
    for (CReg* pReg : {&doc.GetAnimals(), &doc.GetContacts()}) {
        int nLimit = 0;
        int nTarget = 0;
        CReg::GetCacheLimits(nLimit, nTarget);
        pReg->SetCacheLimits(0, 0);
        pReg->TrimRecordCache(TRUE);
        pReg->SetCacheLimits(nLimit, nTarget);
        ASSERT_EQ(pReg->GetUnpackedCount(), 0);
    }
}

// The file of one export, once with every record unpacked and once with every record
// packed.
void ExpectSameBytesPackedOrNot(const std::function<BOOL(const std::string&)>& exportTo)
{
    CKnDoc& doc = SmallGeneratedDatabase();
    const std::string unpackedPath = PackedExportPath("unpacked");
    const std::string packedPath = PackedExportPath("packed");
    UnpackEveryRecord(doc);
    ASSERT_TRUE(exportTo(unpackedPath));
    PackEveryRecord(doc);
    ASSERT_TRUE(exportTo(packedPath));
    const std::string unpacked = FileBytes(unpackedPath);
    const std::string packed = FileBytes(packedPath);
    EXPECT_GT(unpacked.size(), 100000u);
    EXPECT_TRUE(unpacked == packed)
        << "the exports differ from byte "
        << std::distance(unpacked.begin(),
                         std::mismatch(unpacked.begin(), unpacked.end(), packed.begin(), packed.end()).first);
    std::remove(unpackedPath.c_str());
    std::remove(packedPath.c_str());
}

TEST(ExportOfPackedRecords, TextExportLinesAreThoseOfTheUnpackedRecords)
{
    const struct {
        const char* pszName;
        std::vector<const char*> codes;
    } cases[] = {
        {"own fields", {"Name", "Title", "Sex", "DateOfBirth", "Breed", "RegNo", "Colour", "Variety"}},
        {"parents and contacts",
         {"Name", "FatherName", "MotherName", "FatherFatherName", "MotherMotherName", "BreederFullName",
          "OwnerFullName", "FatherBreederFullName"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CExportTextFileLayout layout;
        layout.m_nQuotation = CExportTextFileLayout::QUOTATION_DOUBLE;
        for (const char* pszCode : c.codes) {
            CAdornedOutputField column;
            column.SetCode(pszCode);
            layout.m_columns.Add(column.SaveToString());
        }
        ExpectSameBytesPackedOrNot([&](const std::string& path) {
            CReg& animals = SmallGeneratedDatabase().GetAnimals();
            CEntScope scope;
            scope.SetAllRecords(&animals);
            CTextExportWriter writer(animals, layout);
            return writer.WriteFile(scope, path.c_str(), nullptr, nullptr) == CTextExportWriter::DONE;
        });
    }
}

TEST(ExportOfPackedRecords, OpsxFileIsThatOfTheUnpackedRecords)
{
    ExpectSameBytesPackedOrNot([](const std::string& path) {
        CExportOPSXOptions options;
        options.m_strFileName = path.c_str();
        options.m_nIncludeContacts = 1;
        options.m_nIncludeUserFields = 1;
        CString strError;
        COpsxExport exporter(SmallGeneratedDatabase(), options);
        exporter.SetErrorSink(&strError);
        CEntScope scope;
        scope.SetAllRecords(&SmallGeneratedDatabase().GetAnimals());
        return exporter.Run(scope, nullptr);
    });
}

} // namespace
