// The command objects of the record view's find and search commands, over the view's
// search half (CRegViewSearch): each holds its enabling rule and runs its operation.
// The record view lists them in its message map (ON_CMD, ON_CMD_RANGE for the saved
// searches 34400 to 34429).
#pragma once

#include "document/reg_view_search.h"
#include "ui/cmd_base.h"

// Find, Advanced Find, Find Next and Similarity Search need a shown index and a selected
// record.
class CRegViewQuickFindCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanFind(); }
    void Execute() override { m_pTarget->QuickFind(); }
};

class CRegViewPowerFindCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanFind(); }
    void Execute() override { m_pTarget->PowerFind(); }
};

class CRegViewFindNextCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanFindNext(); }
    void Execute() override { m_pTarget->FindNext(); }
    void UpdateCmdUI(CCmdUI* pCmdUI) override;
};

class CRegViewSimilaritySearchCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanFind(); }
    void Execute() override { m_pTarget->SimilaritySearch(); }
};

// Search and Advanced Search need records and the search results index.
class CRegViewSearchCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanSearch(); }
    void Execute() override { m_pTarget->Search(); }
};

class CRegViewPowerSearchCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanSearch(); }
    void Execute() override { m_pTarget->PowerSearch(); }
};

// "Search Fields..." needs a shown index.
class CRegViewConfigureSimpleSearchFieldPairsCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->GetDisplayedIndex() != nullptr; }
    void Execute() override { m_pTarget->ConfigureSimpleSearchFields(); }
};

// "Save Last Search...": its update also rebuilds the saved searches at the top of the
// submenu that holds it.
class CRegViewSearchSavedAddLastCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanSaveLastSearch(); }
    void Execute() override { m_pTarget->SaveLastSearch(); }
    void UpdateCmdUI(CCmdUI* pCmdUI) override;
};

class CRegViewSearchSavedOrganiseCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    void Execute() override { m_pTarget->OrganiseSavedSearches(); }
};

class CRegViewSearchSavedExecuteCmd : public CCmd<CRegViewSearch> {
public:
    using CCmd<CRegViewSearch>::CCmd;
    void Execute() override { m_pTarget->ExecuteSavedSearch(m_nID); }
};
