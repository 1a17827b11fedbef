// The commands that list the records related to one record (an animal's offspring and
// siblings, the animals a contact owns or bred) as the register's search results. The
// record answers the condition, the index to search and the title; a command is enabled
// only when at least one record other than the record itself is related.
#pragma once

#include "document/document_command_ids.h"
#include "fields/ent_match_data.h"
#include "ui/cmd_base.h"

class CEnt;
class CRegIndex;


class CSubsetFromEntCmdBase : public CCmd<CEnt> {
public:
    CSubsetFromEntCmdBase(CEnt* pEnt, UINT nId, int nRelation);

    int m_nRelation;
    // Filled by the relation test.
    CEntMatchData m_condition;
    CRegIndex* m_pIndex;
    CString m_strTitle;
};

class CSearchSubsetFromEntCmd : public CSubsetFromEntCmdBase {
public:
    CSearchSubsetFromEntCmd(CEnt* pEnt, UINT nId, int nRelation) : CSubsetFromEntCmdBase(pEnt, nId, nRelation) {}

    // The relation test, then the common rule of command objects.
    BOOL IsEnabled() override;
    // Lists the related records in the register's search results, in its usual order
    // with the relation's columns after the usual ones.
    void Execute() override;
    // Whether the relation is available and some record other than this one meets it.
    BOOL HasRelatives();
};
