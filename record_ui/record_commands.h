// The record commands that ask the user: a record edited in its "%s Details" sheet, a
// new record made in its sheet (blank, from preset values or based on another record),
// the "Details" and "New" of a link field's controls, and the removal of one record or
// of many with their incoming links explained. Each drives the register through its
// edit API (change periods, LoadEntForEdit, StoreOrReleaseEditedEnt, AddNewEnt,
// StoreOrDiscardNewEnt, DeleteEnt); the record engine itself asks nothing.
#pragma once

#include "platform/core/afx.h"

#include <memory>

class CEnt;
class CEntScope;
class CFieldValArray;
class CReg;
class CRegDocBase;
class CRegDocBatchUpdate;
class CRegIndex;
class CWnd;

// Creates a new record (a copy of the template without its incoming links, or filled
// from the preset values), runs its edit sheet and stores it when the user confirms,
// inside a change period of kind 0. The batch holder receives a batch of record
// changes when it is empty; the caller ends it once its views show the record.
BOOL NewEntFromTemplate(CReg& reg, const CEnt* pTemplate, const CFieldValArray* pPresets, DWORD dwSheetFlags,
                        LPARAM lSheetArg, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD* pnNewRecord = nullptr);
// An editable copy of the record with the update-time texts applied, run in its
// "%s Details" sheet; bChanged tells whether it is to be stored (null when the record
// cannot be edited).
CEnt* RunDetailsSheet(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg, LPCTSTR pszSubtitle,
                      BOOL& bChanged);
// Edits an existing record in its "%s Details" sheet inside a change period of kind
// 0; the record is stored when the sheet was confirmed with a change (or the
// update-time text settings changed a field). TRUE when the database then holds
// records added or updated since the last save. The batch holder receives a batch
// of record changes when it is empty.
BOOL ShowRecordDetails(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg,
                       std::unique_ptr<CRegDocBatchUpdate>& pBatch, LPCTSTR pszSubtitle = nullptr);
// A record's update command as the document runs it: its details sheet; after a
// confirmed edit the views are brought up to date and the record goes into the
// history. TRUE when the database then holds unsaved record changes.
BOOL UpdateRecordInDocument(CRegDocBase& doc, int nRegister, DWORD nRecord);
// The "Details" of a link field's controls: the linked record's sheet, inside the
// change already open; TRUE when the record was stored (the controls showing it then
// refresh their text). A beep when there is no linked record.
BOOL ShowLinkedRecordDetails(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPCTSTR pszSubtitle);
// The "New" of a link field's controls: a new blank record edited in its sheet and
// stored when confirmed; TRUE with its number then, for the controls to link to it.
// A register that cannot make one says why.
BOOL AddLinkedRecord(CReg& reg, DWORD dwAdapterArg, DWORD dwSheetFlags, LPCTSTR pszSubtitle, DWORD& nNewRecord);
// Asks, explains the record's incoming links, lets the user move them to another
// record, and deletes it. TRUE when it was deleted (the batch holder then holds the
// batch of the deletion).
BOOL RemoveEnt(CReg& reg, CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD nRecord);
// Deletes the records the user chooses in "Delete Multiple Records" over the index.
BOOL DeleteEnts(CReg& reg, CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, CRegIndex* pIndex, LPARAM lArg1,
                LPARAM lArg2);
// Appends the sentence on associated records that go with a deletion of the
// register's records and the final question.
void AppendAssociatedDeleteWarning(const CReg& reg, CString& strMessage);

// How DeleteEnts asks which records go: "Delete Multiple Records" over the index, a
// dialog of the record types, which install it with them (DefineRecordTypes; tests put
// their own choice here); FALSE on Cancel.
extern BOOL (*g_pfnChooseRecordsToDelete)(CWnd* pParent, CRegIndex* pIndex, LPARAM lArg1, LPARAM lArg2,
                                          CEntScope& scope);
