// What the layers above the documents layer (document, records, record_ui) do for it.
// This layer sits below text output, forms with boxes, interchange and the program, so
// it reaches each of them only through that layer's interface, which the layer
// implements and installs once at start-up from its own Install function (never from a
// static initialiser). Until then, as in the tests of the layers below it, a stand-in
// answers: each function's stand-in is said with it. The program's interface is in
// document_program.h.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CConfigObject;
class CEntConfig;
class CKnDoc;
class CStringArray;
class CReg;
class CRegDoc;
class CRegDocBase;
class CRegIndex;
class CWnd;

// Text output (render).
class CDocumentOutputLayer {
public:
    virtual ~CDocumentOutputLayer() = default;
    // A new title-highlight style with a database's defaults (no attributes, pure red);
    // the document keeps one, which the file does not store. Stand-in: none.
    virtual CConfigObject* CreateTitleHighLight() { return nullptr; }
    // The brace codes of a title-highlight style. Stand-in: no codes.
    virtual CString TitleHighLightStyleText(const CConfigObject& /*highlight*/) { return CString(); }
    // The colour of a titled animal's name in the database's record lists, 0xFF000000
    // for the list's own. Stand-in: the list's own.
    virtual COLORREF TitleColour(CRegDocBase* /*pDoc*/) { return 0xFF000000; }
    // Shows a text (lines ending in CRLF) in the text display and print window with its
    // caption, title and help context. Stand-in: a message box with the caption.
    virtual void ShowTextReport(CWnd* pParent, LPCTSTR pszCaption, LPCTSTR pszTitle, const CString& strText,
                                UINT nHelpId);
    // The same window for a list offered after a question (the caption is its title
    // too). Stand-in: nothing.
    virtual void ShowPlainText(const CString& /*strCaption*/, const CString& /*strText*/, UINT /*nHelpId*/) {}
    // Shows lines of errors ("E...") and warnings ("W...") in the errors and warnings
    // list under the title, with its help id (a repair's log, an import's findings).
    // FALSE when there is no such list (the stand-in): the caller shows them its own way.
    virtual BOOL ShowErrorsAndWarnings(CRegDoc* /*pDoc*/, LPCTSTR /*pszTitle*/, UINT /*nHelpId*/,
                                       const CStringArray& /*lines*/)
    {
        return FALSE;
    }
};

// Forms with boxes.
class CDocumentFormsLayer {
public:
    virtual ~CDocumentFormsLayer() = default;
    // The text of the special field codes Date, PrintDate, Time, CurrencySymbol, Logo,
    // LogoText and LogoPath, with the field code's parameters and the output mode.
    // Stand-in: empty.
    virtual CString ExpandSpecialFieldCode(LPCTSTR /*pszName*/, const CStringArray& /*params*/, int /*nMode*/)
    {
        return CString();
    }
    // After a database was read or written and after the user renamed a register's user
    // fields, the box style configurations that list the animal register's field names
    // take them again. Stand-in: nothing.
    virtual void ReloadStyleConfigs(CReg* /*pRegister*/) {}
    // The record types' built-in form templates and forms, added as the types are
    // defined. Stand-in: none.
    virtual void AddAnimalBuiltInForms(CEntConfig& /*config*/) {}
    virtual void AddContactBuiltInForms(CEntConfig& /*config*/) {}
};

// Interchange: the imports and the export that the documents layer's commands, its
// database locator and its first use run.
class CDocumentInterchangeLayer {
public:
    virtual ~CDocumentInterchangeLayer() = default;
    // "To Kennora": the export of the animals of the index (the current record among
    // them) to the interchange file. Stand-in: nothing.
    virtual void ExportToKennora(CKnDoc* /*pDoc*/, CWnd* /*pParent*/, CRegIndex* /*pIndex*/, DWORD /*nCurrentRecord*/)
    {}
    // "From Kennora": the import of an interchange file. Stand-in: nothing.
    virtual void ImportFromKennora(CKnDoc* /*pDoc*/, CWnd* /*pParent*/) {}
    // Runs an import's dialog (an EKnDocImport) over the document; TRUE when it
    // imported. Stand-in: FALSE.
    virtual BOOL RunImport(CKnDoc* /*pDoc*/, int /*nImport*/) { return FALSE; }
    // The database locator's Import: the import from another database; TRUE when it
    // ended with OK. Stand-in: FALSE.
    virtual BOOL ImportFromDatabase(CKnDoc* /*pDoc*/, const char* /*pszPath*/, CWnd* /*pParent*/) { return FALSE; }
    // The text-file import of a new database for a register (0 contacts, 1 animals);
    // TRUE when it ended with OK. Stand-in: FALSE.
    virtual BOOL ImportTextOnNewDatabase(CKnDoc* /*pDoc*/, int /*nRegister*/) { return FALSE; }
};

// Installs the layer's implementation (not owned; it lives as long as the program), or
// the stand-in again for null.
void InstallDocumentOutputLayer(CDocumentOutputLayer* pLayer);
void InstallDocumentFormsLayer(CDocumentFormsLayer* pLayer);
void InstallDocumentInterchangeLayer(CDocumentInterchangeLayer* pLayer);
// The layer installed, else the stand-in.
CDocumentOutputLayer& GetDocumentOutputLayer();
CDocumentFormsLayer& GetDocumentFormsLayer();
CDocumentInterchangeLayer& GetDocumentInterchangeLayer();
// Whether the layer has installed its own. The commands, buttons and choices that only
// a layer can carry out are greyed or refused while it has not.
BOOL IsDocumentOutputLayerInstalled();
BOOL IsDocumentFormsLayerInstalled();
BOOL IsDocumentInterchangeLayerInstalled();

// The boxes' style configurations take the register's field names again (nothing when
// the register is not the animals').
void ReloadStyleConfigs(CReg* pRegister);
