// Commands the database answers itself: the contact titles, the highlight of champion
// titles, the lists of contacts to send a message to or
// whose website to visit, the database's properties, the clearing of every record's
// History, and the jump to a record that a second start of the program asks for.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;
class CRegDoc;


#define KN_DOC_EMAIL_INDEX "s-c-withemailaddresses-byname"
#define KN_DOC_WEBSITE_INDEX "s-c-withwebsites-byname"

// One entry of the recently used e-mail or web addresses: "a", the contact's title,
// forenames and surname, and the address, as one compact string list. An entry that
// does not read so gives four empty texts (FALSE).
CString MakeRecentContactItem(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszAddress);
BOOL SplitRecentContactItem(LPCTSTR pszItem, CString& strTitle, CString& strForenames, CString& strSurname,
                            CString& strAddress);

class CKnDocEmailAddressesCmd : public CCmd<CKnDoc> {
public:
    CKnDocEmailAddressesCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    // Some contact has an e-mail address.
    BOOL IsEnabled() override;
    void Execute() override;
};

class CKnDocWebSitesCmd : public CCmd<CKnDoc> {
public:
    CKnDocWebSitesCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    BOOL IsEnabled() override;
    void Execute() override;
};

// The drop-down arrows of the e-mail and web-site toolbar buttons, enabled as the
// buttons are.
class CKnDocRecordBackDropDownCmd : public CKnDocEmailAddressesCmd {
public:
    using CKnDocEmailAddressesCmd::CKnDocEmailAddressesCmd;
    void Execute() override;
};

class CKnDocRecordForwardDropDownCmd : public CKnDocWebSitesCmd {
public:
    using CKnDocWebSitesCmd::CKnDocWebSitesCmd;
    void Execute() override;
};

class CRegDocDetectDatabasePropertiesCmd : public CCmd<CRegDoc> {
public:
    CRegDocDetectDatabasePropertiesCmd(CRegDoc* pDoc, UINT nId, int nKind) : CCmd<CRegDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};

class CRegDocClearHistoryFieldsCmd : public CCmd<CRegDoc> {
public:
    CRegDocClearHistoryFieldsCmd(CRegDoc* pDoc, UINT nId, int nKind) : CCmd<CRegDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};

// The jump is carried out only for a request read from a file ("@" and its path), which
// is read again each time; nothing is said when it cannot be.
class CKnDocIndirectCmdLineJumpCmd : public CCmd<CKnDoc> {
public:
    CKnDocIndirectCmdLineJumpCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override;
    // The command line's "goto" text, given by the application at start-up.
    static CString s_strJumpText;
};

// Edits a copy of the database's highlight of champion titles; a confirmed change marks
// the database changed and redraws what shows it.
class CKnDocConfigureTitleHighlightStyleCmd : public CCmd<CKnDoc> {
public:
    CKnDocConfigureTitleHighlightStyleCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};

// The organising dialog of the database's contact titles.
class CKnDocConfigureContactTitlesCmd : public CCmd<CKnDoc> {
public:
    CKnDocConfigureContactTitlesCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override;
};

// The hidden Debug menu's "Assert Document Valid": there is no separate check of the
// database to run, so it does nothing.
class CKnDocAssertCmd : public CCmd<CKnDoc> {
public:
    CKnDocAssertCmd(CKnDoc* pDoc, UINT nId, int nKind) : CCmd<CKnDoc>(pDoc, nId, nKind) {}
    void Execute() override {}
};
