// The two pages of a search's sheet: its conditions (CEntMatchPage, "Search
// Conditions") and its results' sort order (CEntComparePage, "Search Results Sort
// Order").
#pragma once

#include "fields_ui/ent_compare_ctrls.h"
#include "fields_ui/ent_match_ctrls.h"
#include "ui/my_property_sheet.h"

#define IDD_ENT_COMPARE_PAGE 645
#define IDD_ENT_MATCH_PAGE 646

class CEntMatchPage : public CMyPropertyPage {
public:
    explicit CEntMatchPage(LPCTSTR pszCaption = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    CEntMatchCtrls m_ctrls;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CEntComparePage : public CMyPropertyPage {
public:
    explicit CEntComparePage(LPCTSTR pszCaption = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    CEntCompareCtrls m_ctrls;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
