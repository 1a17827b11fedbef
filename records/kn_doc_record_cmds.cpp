#include "records/kn_doc_record_cmds.h"

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ent_litter_mates_dlg.h"
#include "records/ents_dlg.h"
#include "storage/ent.h"

void CKnDocAddLitterCmd::Execute()
{
    CKnDoc* pDoc = m_pTarget;
    CReg& animals = pDoc->GetAnimals();
    CRegDocHistoryElt place;
    const DWORD nSelected =
        pDoc->GetActivePlace(place) && place.m_nRegister == animals.GetRegisterPosition() ? place.m_nRecord : NO_RECORD;
    // Parents made new from the dialog are kept only when the dialog is confirmed.
    pDoc->BeginTransaction(0);
    CAddLitterDlg dialog(&animals);
    if (nSelected != NO_RECORD && animals.IsAllocated(nSelected)) {
        const CEnt* pSelected = animals.GetEnt(nSelected);
        if (pSelected != nullptr && !pSelected->IsFieldMissing(a_flag_male))
            (pSelected->GetBOOLField(a_flag_male) ? dialog.m_nFather : dialog.m_nMother) = nSelected;
    }
    if (dialog.DoModal() != IDOK) {
        pDoc->EndTransaction(FALSE);
        return;
    }
    pDoc->EndTransaction(TRUE);
    CAnimalEntLitterMatesDlg litter(&animals, dialog.m_nFather, dialog.m_nMother, dialog.m_dateOfBirth);
    litter.DoModal();
    pDoc->UpdateAllViewsAndRecordHistory();
}

void CKnDocContactsCmd::Execute()
{
    CEntsWithUniqueIndexDlg dialog(IDD_BREEDERS_OWNERS, nullptr, &m_pTarget->GetContacts());
    dialog.DoModal();
    // The contacts changed, not the forms: the trees of forms stay as they are.
    m_pTarget->UpdateAllViewsAndRecordHistory(1);
}
