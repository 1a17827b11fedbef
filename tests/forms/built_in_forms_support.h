// What the forms tests that need the program's built-in forms share: the record types
// with the animal register's built-in forms, as the program's start-up defines them, and
// the names of a form's boxes.
#pragma once

#include "fields/ent_config.h"
#include "forms/doc_form.h"
#include "forms/form_template.h"
#include "forms/forms_layer.h"
#include "render/output_layer.h"
#include "tests/records/records_test_util.h"

#include <string>
#include <vector>

// The output and forms layers and the record types, the animal register's built-in forms
// included: another suite of the same test program may have defined the record types
// before the forms layer was installed, and then they are added here, once.
inline void DefineRecordTypesWithBuiltInForms()
{
    InstallOutputLayer();
    InstallFormsLayer();
    DefineRecordTypesForTests();
    if (FindFormTemplate(&GetEntConfig(TRUE), 0, "Pedigree") == nullptr)
        AddAnimalBuiltInForms(GetEntConfig(TRUE));
}

// The names of a form's boxes, in the form's order.
inline std::vector<std::string> BoxNamesOf(const CDocForm& form)
{
    std::vector<std::string> names;
    for (int i = 0; i < form.GetBoxCount(); ++i)
        names.emplace_back(form.GetBox(i)->m_data.m_strName.GetString());
    return names;
}
