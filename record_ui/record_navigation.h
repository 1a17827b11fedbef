// Going to a record, updating it, and repainting before many records go: what a record's
// commands ask of the document that shows its register. The record engine's document
// (CRegDocBase) knows nothing of views; the database document is also this, and the
// commands find it from a record's register (Of).
#pragma once

#include "platform/core/afx.h"

class CRegDocBase;

class CRecordNavigation {
public:
    virtual ~CRecordNavigation() = default;

    // Shows the record in its register's view; FALSE when nothing showed it.
    virtual BOOL GotoEnt(int nRegister, DWORD nRecord) = 0;
    // The record's details sheet; after a confirmed edit the views are brought up to date
    // and the record goes into the history. TRUE when the database then holds unsaved
    // record changes.
    virtual BOOL UpdateEnt(int nRegister, DWORD nRecord) = 0;
    // Before many records are deleted: the active view repaints.
    virtual void RepaintActiveView() = 0;

    // The navigation of a register's document; null when it has none (a document of the
    // engine alone, as in its tests).
    static CRecordNavigation* Of(CRegDocBase* pDoc);
};
