/*
 * Two static tables of creator functions, indexed by collection number, decide which class a new
 * collection gets. The setters fill the slots, and the Create functions call the slot's function
 * or build a plain collection when the slot is null. A kind must be installed before its
 * collection is created, since a collection already made is not replaced.
 */
#include "document/collection_kinds.h"

#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"

namespace {

// Null before any constructor of a static object runs, so a setter called that early is not
// overwritten later.
CCollectionKinds::DocCreator s_docCreators[REG_DOC_COLLECTION_COUNT] = {};
CCollectionKinds::RegCreator s_regCreators[REG_COLLECTION_COUNT] = {};

} // namespace

void CCollectionKinds::SetDocCreator(EDocCollection nCollection, DocCreator pfnCreate)
{
    // A number outside the table is ignored without notice; a null function puts the plain
    // collection back.
    if (nCollection >= 0 && nCollection < REG_DOC_COLLECTION_COUNT)
        s_docCreators[nCollection] = pfnCreate;
}

void CCollectionKinds::SetRegCreator(ERegCollection nCollection, RegCreator pfnCreate)
{
    if (nCollection >= 0 && nCollection < REG_COLLECTION_COUNT)
        s_regCreators[nCollection] = pfnCreate;
}

BOOL CCollectionKinds::IsRegKindInstalled(ERegCollection nCollection)
{
    return nCollection >= 0 && nCollection < REG_COLLECTION_COUNT && s_regCreators[nCollection] != nullptr;
}

CRegDocConfigObjectMapMgr* CCollectionKinds::CreateDocCollection(EDocCollection nCollection)
{
    if (nCollection >= 0 && nCollection < REG_DOC_COLLECTION_COUNT && s_docCreators[nCollection] != nullptr)
        return s_docCreators[nCollection]();
    return new CRegDocConfigObjectMapMgr;
}

CRegConfigObjectMapMgr* CCollectionKinds::CreateRegCollection(ERegCollection nCollection, int nRegister)
{
    if (nCollection >= 0 && nCollection < REG_COLLECTION_COUNT && s_regCreators[nCollection] != nullptr)
        return s_regCreators[nCollection](nRegister);
    // Form templates are many (every built-in style of every template), hence the
    // larger table.
    return new CRegConfigObjectMapMgr(nCollection == REG_COLLECTION_FORM_TEMPLATES
                                          ? CConfigObjectMapMgr::TEMPLATE_HASH_SIZE
                                          : CConfigObjectMapMgr::DEFAULT_HASH_SIZE);
}
