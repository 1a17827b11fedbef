#include "records/record_types.h"

#include "document/document_hooks.h"
#include "record_ui/record_commands.h"
#include "records/animal_ent_ui.h"
#include "records/contact_ent_ui.h"
#include "records/ent_configs.h"
#include "records/multiple_entry_op_dlg.h"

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
    DefineRecordDictionaries(pszDefaultMissingAs);
    GetDocumentFormsLayer().AddContactBuiltInForms(GetEntConfig(FALSE));
    GetDocumentFormsLayer().AddAnimalBuiltInForms(GetEntConfig(TRUE));
}
