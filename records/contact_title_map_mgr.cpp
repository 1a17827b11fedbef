/*
 * Supplies the standard contact titles, the texts that name their kind, and the dialog that lists
 * them. The constructor ties the collection to CContactTitle; the built-in titles are then split
 * out of one comma-separated constant and stored under their names.
 */
#include "records/contact_title_map_mgr.h"

#include "document/config_object_kind.h"
#include "document/kn_doc.h"
#include "foundation/string_splitting.h"
#include "foundation/term_expansion.h"
#include "records/contact_title.h"
#include "records/contact_titles_dlg.h"

IMPLEMENT_DYNAMIC(CContactTitleMapMgr, CKnDocConfigObjectMapMgr)

const char* const CContactTitleMapMgr::STANDARD_TITLES =
    "Mr,Mr.,Mrs,Mrs.,Ms,Ms.,Miss,Mme,Mlle,Lady,Mr & Mrs,Mr. & Mrs.,Mr and Mrs,Mr. and Mrs.,Sir,Dr,Dr.,Prof.,Rev.,"
    "Professor,Reverend,Captain,Lord,Lady";

const CString& GetContactTitleKindName()
{
    static const CString s_text = ExpandTermsText("Contact ~ContactTitle~");
    return s_text;
}

const CString& GetContactTitleKindNamePlural()
{
    static const CString s_text = ExpandTermsText("Contact ~ContactTitles~");
    return s_text;
}

const CString& GetContactTitleHelpText()
{
    static const CString s_text = ExpandTermsText("This list of standard ~contacttitles~ may be ~customised~ by "
                                                  "selecting 'Contact ~ContactTitles~' from the Configure menu.");
    return s_text;
}

CContactTitleMapMgr::CContactTitleMapMgr()
{
    InstallConfigObjectKind<CContactTitle>(*this);
    m_strKindName = GetContactTitleKindName();
    m_strKindNamePlural = GetContactTitleKindNamePlural();
    m_strHelpText = GetContactTitleHelpText();
}

void CContactTitleMapMgr::AddBuiltInObjects(CObject*)
{
    // One remaining title is enough to stop the filling, so deleted standard titles do not come
    // back beside the user's own.
    if (GetCount() > 0)
        return;
    CStringArray titles;
    SplitStringPacked(STANDARD_TITLES, &titles, ',', SPLIT_TRIM, 0, '(', ')');
    const CContactTitle title;
    for (INT_PTR i = 0; i < titles.GetSize(); ++i) {
        // The second "Lady" is found already stored and is skipped.
        if (titles[i].IsEmpty() || HasObject(titles[i]))
            continue;
        // The name is the key; the text and object value are the same for each title, so one
        // default object serves them all.
        SetObject(titles[i], title.SaveToString(), title.m_nObjectValue);
    }
}

CConfigObjectsDlg* CContactTitleMapMgr::CreateObjectsDlg(CWnd* pParent, CObject* pOwner)
{
    CKnDoc* pDoc = dynamic_cast<CKnDoc*>(pOwner);
    // An owner that is null or of another class is replaced by the document GetKnDocument gives.
    if (pDoc == nullptr)
        pDoc = GetKnDocument();
    return new CContactTitlesDlg(pDoc, pParent);
}
