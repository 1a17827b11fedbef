// Databases of named animals in files, as the tests of saving read and write them: the
// number of animals in a file tells which save made it.
#pragma once

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"

#include <gtest/gtest.h>

#include <string>

inline void AddNamedAnimals(CKnDoc& doc, int nAnimals, const char* pszPrefix)
{
    for (int i = 0; i < nAnimals; ++i) {
        CEnt* pEnt = doc.GetAnimals().CreateRecordObject();
        pEnt->SetTextField(a_str_name, CString(pszPrefix) + " " + char('A' + i % 26) + char('A' + i / 26 % 26));
        doc.GetAnimals().AddRecord(pEnt);
    }
    doc.SetModifiedFlag(TRUE);
}

inline int AnimalsIn(const std::string& path)
{
    CKnDoc reader;
    reader.SetImportSourceMode(TRUE);
    if (!reader.OnOpenDocument(path.c_str()))
        return -1;
    return reader.GetAnimals().GetAllocationMap().GetCount();
}

// Opened as the program opens a file: the document reads it, then takes its name.
inline BOOL OpenAsTheProgramDoes(CKnDoc& doc, const std::string& path)
{
    if (!doc.OnOpenDocument(path.c_str()))
        return FALSE;
    doc.SetPathName(path.c_str(), FALSE);
    return TRUE;
}

// A database of `nAnimals` animals written at the path, as another copy's save leaves it.
inline void WriteAnimalsTo(const std::string& path, int nAnimals, const char* pszPrefix)
{
    CBoxScript boxes;
    CKnDoc maker;
    ASSERT_TRUE(StartEmptyDatabase(maker));
    AddNamedAnimals(maker, nAnimals, pszPrefix);
    ASSERT_TRUE(maker.OnSaveDocument(path.c_str()));
}
