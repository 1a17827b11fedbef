#include "records/record_types.h"

#include "document/document_hooks.h"

#include "document/ent_configs.h"
#include "fields/field_family_support.h"
#include "record_ui/record_commands.h"
#include "records/animal_config.h"
#include "records/animal_ent_ui.h"
#include "records/contact_config.h"
#include "records/contact_ent_ui.h"
#include "records/multiple_entry_op_dlg.h"


BOOL AreRecordTypesDefined() { return GetEntConfig(TRUE).m_bFinished; }

void DefineRecordTypes(LPCTSTR pszDefaultMissingAs)
{
    // A deletion of many records asks the record types which records it takes.
    g_pfnChooseRecordsToDelete = &ChooseRecordsToDelete;
    // Their records' commands, menus and sheets.
    RegisterEntUi(RUNTIME_CLASS(CContactEnt), &MakeEntUi<CContactEntUi>);
    RegisterEntUi(RUNTIME_CLASS(CAnimalEnt), &MakeEntUi<CAnimalEntUi>);
    RegisterAnimalMenuImages();
    RegisterContactMenuImages();
    if (AreRecordTypesDefined())
        return;
    CEntConfig& contacts = GetEntConfig(FALSE);
    DefineContactConfig(contacts);
    GetDocumentFormsLayer().AddContactBuiltInForms(contacts);
    DefineAnimalConfig(GetEntConfig(TRUE), contacts, pszDefaultMissingAs);
    GetDocumentFormsLayer().AddAnimalBuiltInForms(GetEntConfig(TRUE));
    // A value shown without its register (a field code, an exported cell) still
    // speaks its field's own words: "Male", not the plain flag's "Yes".
    RegisterFieldConfig(&contacts);
    RegisterFieldConfig(&GetEntConfig(TRUE));
}
