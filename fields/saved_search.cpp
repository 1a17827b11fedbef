/*
 * Keeps a named search as one value that can be copied, compared, cleared and archived. Storing
 * and loading go through the same members in the same order, so a change to one branch of
 * Serialize needs the same change in the other. Loading starts from an empty search and ends
 * either complete or empty again.
 */
#include "fields/saved_search.h"

#include "foundation/prompt_exception.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/reg_errors.h"

IMPLEMENT_DYNAMIC(CSavedSearch, CCloneableObject)

CSavedSearch::CSavedSearch() = default;

CSavedSearch::CSavedSearch(const CSavedSearch& other)
    : CCloneableObject(), m_strName(other.m_strName), m_condition(other.m_condition), m_sortOrder(other.m_sortOrder),
      m_columns(other.m_columns)
{}

CSavedSearch& CSavedSearch::operator=(const CSavedSearch& other)
{
    if (&other != this) {
        m_strName = other.m_strName;
        m_condition = other.m_condition;
        m_sortOrder = other.m_sortOrder;
        m_columns = other.m_columns;
    }
    return *this;
}

CSavedSearch::~CSavedSearch() = default;

CCloneableObject* CSavedSearch::Clone() const { return new CSavedSearch(*this); }

BOOL CSavedSearch::IsEqual(const CCloneableObject* pOther) const
{
    const CSavedSearch* o = dynamic_cast<const CSavedSearch*>(pOther);
    return o != nullptr && o->m_strName == m_strName && o->m_condition == m_condition &&
           o->m_sortOrder == m_sortOrder && o->m_columns == m_columns;
}

void CSavedSearch::Reset()
{
    m_strName.Empty();
    m_condition.RemoveAll();
    // The relaxed flag is put back separately from the removal of the conditions, so that a reused
    // object does not keep the any-condition rule of its last search.
    m_condition.m_bRelaxed = FALSE;
    m_sortOrder.RemoveAll();
    m_columns.RemoveAll();
}

void CSavedSearch::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteWord(ar, 1);
        ArWriteString(ar, m_strName);
        m_condition.Serialize(ar);
        m_sortOrder.Serialize(ar);
        m_columns.Serialize(ar);
        return;
    }
    Reset();
    // A search that fails to load is left empty.
    ScopeExit resetOnFailure([this] { Reset(); });
    const WORD nVersion = ArReadWord(ar);
    // Versions 0 and 1 pass; a higher one throws before any member is read, and the guard above
    // then clears the search.
    if (nVersion > 1)
        ThrowPromptException(IDS_UNSUPPORTED_SAVED_SEARCH, 1);
    m_strName = ArReadString(ar);
    m_condition.Serialize(ar);
    m_sortOrder.Serialize(ar);
    // The version picks the column layout: TRUE for the column blocks of version 1, FALSE for the
    // field-id array of version 0.
    m_columns.Load(ar, nVersion >= 1);
    // This must stay after the last read, since an exception from any read above relies on the
    // guard still being armed.
    resetOnFailure.Dismiss();
}
