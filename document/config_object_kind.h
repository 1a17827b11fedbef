// The per-kind functions of a kind of configuration object, made from its object class:
// each builds a scratch object of the kind on the stack and calls the shared
// implementation (config_object_operations.h, config_object_ref_ctrls.h). A kind's
// collection installs them in its constructor:
//
//   InstallConfigObjectKind<CContactTitle>(*this);
#pragma once

#include "document/config_object_map_mgr.h"
#include "document/config_object_ref_ctrls.h"

// Binds the shared, type-blind operations to one object class. All functions are static and keep
// no state, so plain pointers to them fit the collection's function members; names, maps and owner
// arrive with each call. TObject must be a concrete class with a default constructor, because the
// functions create it themselves.
template <class TObject>
struct ConfigObjectKind {
    static BOOL AskNewName(const char* pszKindName, CString& strName, CWnd* pParent, CNamedStringMap& texts,
                           CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText, int nExtra)
    {
        // No scratch object here: asking for a name needs only the maps and the default-text
        // function.
        return AskNewConfigObjectName(strName, pParent, pszKindName, texts, values, pfnDefaultText, nExtra);
    }

    static BOOL AddWithEditor(const char* pszKindName, const char* pszName, CWnd* pParent, CNamedStringMap& texts,
                              CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner,
                              int nExtra)
    {
        // Gives the shared code an object of the right class to work on through its virtual
        // functions. It is gone when the call returns, so whatever is to last must be in the two
        // maps by then.
        TObject scratch;
        return AddConfigObjectWithEditor(pszName, pParent, pszKindName, scratch, texts, values, pfnDefaultText, pOwner,
                                         nExtra);
    }

    static BOOL EditByName(const char* pszKindName, const CStringArray& fixedNames, const char* pszName, CWnd* pParent,
                           CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText,
                           CObject* pOwner, int nExtra)
    {
        // Starts with the kind's defaults; the name tells the shared code which stored object is
        // meant.
        TObject scratch;
        return EditConfigObjectByName(fixedNames, pszName, pParent, pszKindName, scratch, texts, values, pfnDefaultText,
                                      pOwner, nExtra);
    }

    static BOOL ExchangeName(const char* pszKindName, const char* pszName, CDataExchange* pDX, int nControlId,
                             CNamedStringMap& texts, CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText,
                             CObject* pOwner, int nExtra)
    {
        // Passing this kind's AddWithEditor lets the shared code add an object without knowing
        // TObject.
        return DDXConfigObjectName(pszName, pDX, nControlId, pszKindName, &AddWithEditor, texts, values, pfnDefaultText,
                                   pOwner, nExtra);
    }

    static BOOL OfferToAdd(const char* pszKindName, const char* pszName, CWnd* pParent, CNamedStringMap& texts,
                           CNamedIntMap& values, ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra)
    {
        return OfferToAddConfigObject(pszName, pParent, pszKindName, &AddWithEditor, texts, values, pfnDefaultText,
                                      pOwner, nExtra);
    }

    static void ExchangeRefCtrls(const char* pszKindName, const char* pszHelpText, const CStringArray& fixedNames,
                                 CDataExchange* pDX, int nNameId, int nEditButtonId, CConfigObjectRefCtrls& ctrls,
                                 CString& strName, CNamedStringMap& texts, CNamedIntMap& values,
                                 ConfigObjectDefaultTextFn pfnDefaultText, CObject* pOwner, int nExtra, UINT nFlags)
    {
        // Made only to ask for its run-time class. The class record is static data, so the pointer
        // stays good after this object is destroyed.
        const TObject kindObject;
        // Bundles the arguments for one Exchange call. It holds addresses, not copies: the name
        // and the maps are the caller's own, so changes made through the record reach them
        // directly. The fixed names come from a local list in
        // CConfigObjectMapMgr::ExchangeRefCtrls, so that pointer is good only until the call
        // returns.
        CConfigObjectRefExchange record;
        record.pKindClass = kindObject.GetRuntimeClass();
        record.pFixedNames = &fixedNames;
        record.pDX = pDX;
        record.nNameId = nNameId;
        record.nEditButtonId = nEditButtonId;
        record.pName = &strName;
        record.pszKindName = pszKindName;
        record.pszHelpText = pszHelpText;
        record.pfnAdd = &AddWithEditor;
        record.pfnEdit = &EditByName;
        record.pTexts = &texts;
        record.pValues = &values;
        record.pfnDefaultText = pfnDefaultText;
        record.pOwner = pOwner;
        record.nExtra = nExtra;
        record.nFlags = nFlags;
        ctrls.Exchange(record);
    }
};

// Called from the constructor of a kind's collection. It sets the six operation pointers and
// nothing else: the kind's names, help text and default-text function remain for the collection to
// set.
template <class TObject>
void InstallConfigObjectKind(CConfigObjectMapMgr& collection)
{
    collection.m_pfnAskNewName = &ConfigObjectKind<TObject>::AskNewName;
    collection.m_pfnAddWithEditor = &ConfigObjectKind<TObject>::AddWithEditor;
    collection.m_pfnEditByName = &ConfigObjectKind<TObject>::EditByName;
    collection.m_pfnExchangeName = &ConfigObjectKind<TObject>::ExchangeName;
    collection.m_pfnOfferToAdd = &ConfigObjectKind<TObject>::OfferToAdd;
    collection.m_pfnExchangeRefCtrls = &ConfigObjectKind<TObject>::ExchangeRefCtrls;
}
