/*
 * Cross-casts a document to its navigation side, which needs CRegDocBase complete.
 */
#include "record_ui/record_navigation.h"

#include "storage/reg_doc_base.h"

CRecordNavigation* CRecordNavigation::Of(CRegDocBase* pDoc) { return dynamic_cast<CRecordNavigation*>(pDoc); }
