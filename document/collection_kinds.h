// Which class keeps each collection of configuration objects of a database. A database
// always holds the same collections in the same order, because the file stores them by
// position: the document's printer/paper configurations and text styles (then the
// contact titles, which CKnDoc makes itself), and in each register its text-file export
// layouts, document form templates, document forms and text-file import layouts.
//
// The kinds live in the layers above the document (text output, forms, import and
// export), which install their collection classes here at start-up. Until a kind is
// installed its place is kept by a plain collection of the same hash size, which stores
// and reads the same bytes.
#pragma once

#include "platform/core/win_types.h"

class CRegDocConfigObjectMapMgr;
class CRegConfigObjectMapMgr;

enum EDocCollection : int {
    DOC_COLLECTION_PRINTER_CONFIGS = 0,
    DOC_COLLECTION_TEXT_STYLES = 1,
    // CRegDoc's own collections; CKnDoc adds the contact titles after them.
    REG_DOC_COLLECTION_COUNT = 2,
};

enum ERegCollection : int {
    REG_COLLECTION_EXPORT_LAYOUTS = 0,
    REG_COLLECTION_FORM_TEMPLATES = 1,
    REG_COLLECTION_FORMS = 2,
    REG_COLLECTION_IMPORT_LAYOUTS = 3,
    REG_COLLECTION_COUNT = 4,
};

class CCollectionKinds {
public:
    typedef CRegDocConfigObjectMapMgr* (*DocCreator)();
    // The register's position (0 contacts, 1 animals) picks the register's kinds.
    typedef CRegConfigObjectMapMgr* (*RegCreator)(int nRegister);

    static void SetDocCreator(EDocCollection nCollection, DocCreator pfnCreate);
    static void SetRegCreator(ERegCollection nCollection, RegCreator pfnCreate);

    // A layer above has installed the kind's class (a plain collection only keeps its
    // place and has nothing to show).
    static BOOL IsRegKindInstalled(ERegCollection nCollection);

    // A new collection of the kind (the installed class, else a plain one).
    static CRegDocConfigObjectMapMgr* CreateDocCollection(EDocCollection nCollection);
    static CRegConfigObjectMapMgr* CreateRegCollection(ERegCollection nCollection, int nRegister);
};
