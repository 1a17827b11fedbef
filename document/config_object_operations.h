// What every kind of configuration object shares in the user interface: asking for the
// name of a new object, creating an object through its editor, editing a stored object
// by name, offering to add a name nobody knows, and checking a name typed into a dialog.
//
// Each kind's collection calls these through its per-kind functions (the function types
// below; config_object_kind.h makes the set of a kind), giving its kind name (with
// ~terms~), a scratch object of the kind and the collection's maps. Names are exact,
// case-sensitive keys of the maps here; the list dialog (config_objects_dlg.h) is the one
// place that refuses a name differing from another only in case.
#pragma once

#include "foundation/named_string_map.h"

class CConfigObject;
class CConfigObjectRefCtrls;
class CDataExchange;
class CObject;
class CWnd;

// The text of an object whose stored text is empty (a built-in object generated rather
// than stored), for the collection's owner and the caller's extra value.
typedef CString (*ConfigObjectDefaultTextFn)(LPCTSTR pszName, CObject* pOwner, int nExtra);

// ---- the per-kind functions, in the order a collection keeps them
// TRUE when a new, unused name was entered.
typedef BOOL (*ConfigObjectAskNewNameFn)(const char* pszKindName, CString& strName, CWnd* pParent,
                                         CNamedStringMap& texts, CNamedIntMap& values,
                                         ConfigObjectDefaultTextFn pfnDefaultText, int nExtra);
// TRUE when a new object was created through its editor and stored under the name.
typedef BOOL (*ConfigObjectAddFn)(const char* pszKindName, const char* pszName, CWnd* pParent, CNamedStringMap& texts,
                                  CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner,
                                  int nExtra);
// TRUE when the object was changed and stored.
typedef BOOL (*ConfigObjectEditFn)(const char* pszKindName, const CStringArray& fixedNames, const char* pszName,
                                   CWnd* pParent, CNamedStringMap& texts, CNamedIntMap& values,
                                   ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra);
// TRUE when an unknown name was added.
typedef BOOL (*ConfigObjectExchangeNameFn)(const char* pszKindName, const char* pszName, CDataExchange* pDX,
                                           int nControlId, CNamedStringMap& texts, CNamedIntMap& values,
                                           ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra);
// TRUE when the name was unknown and the user added it.
typedef BOOL (*ConfigObjectOfferToAddFn)(const char* pszKindName, const char* pszName, CWnd* pParent,
                                         CNamedStringMap& texts, CNamedIntMap& values,
                                         ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra);
// Exchanges a name control and its edit button (config_object_ref_ctrls.h).
typedef void (*ConfigObjectExchangeRefCtrlsFn)(const char* pszKindName, const char* pszHelpText,
                                               const CStringArray& fixedNames, CDataExchange* pDX, int nNameId,
                                               int nEditButtonId, CConfigObjectRefCtrls& ctrls, CString& strName,
                                               CNamedStringMap& texts, CNamedIntMap& values,
                                               ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra,
                                               UINT nFlags);

// The characters of object names: the standard set, and the extended set of kinds
// whose names are words of their own (contact titles).
extern const char* const CONFIG_OBJECT_NAME_CHARS;
extern const char* const CONFIG_OBJECT_EXTENDED_NAME_CHARS;

// Asks for the name of a new object ("New <kind>", standard characters), starting from
// `strName`; a name already stored is refused with a warning and asked again. Nothing
// is stored.
BOOL AskNewConfigObjectName(CString& strName, CWnd* pParent, const char* pszKindName, CNamedStringMap& texts,
                            CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText, int nExtra);
// Resets the scratch object and runs its editor captioned "New <kind> '<name>'"; on OK
// stores its text and value under the name (which is not checked).
BOOL AddConfigObjectWithEditor(const char* pszName, CWnd* pParent, const char* pszKindName, CConfigObject& scratch,
                               CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText,
                               CObject* pOwner, int nExtra);
// Runs the editor on the stored object; a fixed name is refused with a warning, a text
// that does not load beeps. TRUE (and stored) only when the text or value changed.
BOOL EditConfigObjectByName(const CStringArray& fixedNames, const char* pszName, CWnd* pParent, const char* pszKindName,
                            CConfigObject& scratch, CNamedStringMap& texts, CNamedIntMap& values,
                            ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra);
// A dialog saving its data: a name that is stored passes (FALSE); an unknown one is
// offered for adding. Refusing, or cancelling the editor, fails the exchange on the
// control; once added, the control is refilled and TRUE answered.
BOOL DDXConfigObjectName(const char* pszName, CDataExchange* pDX, int nControlId, const char* pszKindName,
                         ConfigObjectAddFn pfnAdd, CNamedStringMap& texts, CNamedIntMap& values,
                         ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra);
// An unknown name: asks whether it was meant to be added and, on Yes, adds it through
// `pfnAdd`. FALSE for a stored name.
BOOL OfferToAddConfigObject(const char* pszName, CWnd* pParent, const char* pszKindName, ConfigObjectAddFn pfnAdd,
                            CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText,
                            CObject* pOwner, int nExtra);

// The text shown for a kind name (terms expanded) and the same lower-cased, as the
// prompts use them.
CString ConfigKindText(const char* pszKindName);
CString ConfigKindTextLower(const char* pszKindName);
