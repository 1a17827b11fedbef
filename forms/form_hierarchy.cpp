/*
 * Turns a collection of forms into a menu tree and translates a chosen command id back into a form
 * or a help text. AddForms comes first, as it adds the leaves and sets the form kind; BuildTree
 * then groups them and hangs a reminder in each group that the catalogue can explain. Command ids
 * follow from the number of nodes, so nodes are added one at a time, each with a freshly asked id.
 * The finished tree belongs to the register's collection of document forms, which keeps it until
 * it is reset.
 */
#include "forms/form_hierarchy.h"

#include "forms/doc_form_map_mgr.h"
#include "forms/form_template.h"
#include "foundation/term_expansion.h"
#include "storage/reg.h"
#include "ui/my_menu.h"

#include <algorithm>
#include <memory>

namespace {

const char kReminderItem[] = "How To Add New %s...";
const char kReminderCaption[] = "New %s";
const char kReminderText[] =
    "The %s that are listed initially when you click the 'Display' button are merely examples designed to show some "
    "of the capabilities of ~AppName~.\n\nTo add new %s, select 'New Form' from the Form menu.\n\nHowever with forms "
    "that are intended to be printed - known as 'Document' forms - it is usually quicker to ~customise~ the existing "
    "sample forms rather than create new ones.\n\nTo ~customise~ a document form, first display the chosen form (use "
    "the 'Display' button), then select 'Design Mode' from the Configure menu. Then double-click over the parts of the "
    "form you want to change. When you're finished, select 'Design Mode' again from the Configure menu.\n\nYou can "
    "make other "
    "changes to a document form by selecting 'Update Form Properties' on the Form menu, e.g. to set a background image "
    "or to "
    "change the printer setup.\n\nText forms do not support Design Mode but you can ~customise~ their contents, again "
    "by using the 'Update Form Properties' option on the Form menu.\n\n";

// The reminder of a group, when the catalogue knows the group's name.
CFormHierarchyNewFormReminderNode* MakeReminder(const CString& strGroup, const CFormTemplateCatalogue& catalogue,
                                                int nFormKind, UINT nCommandId)
{
    // The group must equal a type's key exactly. The first match settles the matter: if that type
    // has no plural name there is no reminder, and the further kinds are not tried.
    for (const CFormTypeInfo& type : catalogue.m_types) {
        if (type.m_strKey != strGroup)
            continue;
        if (type.m_strPlural.IsEmpty())
            return nullptr;
        CString strLower = type.m_strPlural;
        strLower.MakeLower();
        CString strText = type.m_strHelpText;
        if (!strText.IsEmpty())
            strText += "\n\n";
        CString strGeneral;
        // The general text has two places for the lower-case plural. Terms between tildes are
        // expanded only after the type's own help text has been joined on, so they work in both
        // parts.
        strGeneral.Format(kReminderText, LPCTSTR(strLower), LPCTSTR(strLower));
        strText += strGeneral;
        return new CFormHierarchyNewFormReminderNode(type.m_strKey, type.m_strPlural, nFormKind,
                                                     ExpandTermsText(strText), nCommandId);
    }
    for (const CFurtherFormKindInfo& kind : catalogue.m_furtherKinds)
        if (kind.m_strKey == strGroup || kind.m_strPlural == strGroup)
            return new CFormHierarchyNewFormReminderNode(kind.m_strKey, kind.m_strPlural, nFormKind,
                                                         ExpandTermsText(kind.m_strHelpText), nCommandId);
    return nullptr;
}

} // namespace

// ------------------------------------------------------------ leaf and reminder

CFormHierarchyLeafNode::CFormHierarchyLeafNode(LPCTSTR pszName, int nFormKind, int nImageIndex, UINT nCommandId)
    : CHierarchyLeafNode(pszName, nImageIndex, nCommandId), m_strFormName(pszName), m_nFormKind(nFormKind),
      m_nValue(nImageIndex)
{}

CFormHierarchyNewFormReminderNode::CFormHierarchyNewFormReminderNode(LPCTSTR pszKey, LPCTSTR pszPluralName,
                                                                     int nFormKind, LPCTSTR pszHelpText,
                                                                     UINT nCommandId)
    : CHierarchyLeafNode(pszPluralName, -1, nCommandId), m_strKey(pszKey), m_nFormKind(nFormKind),
      m_strHelpText(pszHelpText)
{}

int CFormHierarchyNewFormReminderNode::AppendToMenu(CMyMenu* menu, int position, UINT flags)
{
    // Without MF_BYPOSITION the number is a command id, which is turned into a position here
    // because the two insertions below work by position.
    if (!(flags & MF_BYPOSITION)) {
        position = menu->FindItemById(static_cast<UINT_PTR>(position));
        if (position < 0)
            return -1;
    }
    CString strItem;
    strItem.Format(kReminderItem, LPCTSTR(m_strText));
    // A single ampersand in a menu text would be taken as the mark of an access key; doubled, it
    // is shown.
    strItem.Replace("&", "&&");
    menu->InsertSeparator(static_cast<UINT>(position), MF_BYPOSITION);
    // The item goes just below the separator: at position 4 the separator takes 4 and the item 5.
    // A position of -1 means the end of the menu and must stay -1, as adding one would put the
    // item at the top.
    if (position >= 0)
        ++position;
    menu->InsertCommandItem(static_cast<UINT>(position), MF_BYPOSITION, m_nCommandId, 0, strItem, -1,
                            ID_FORM_TREE_REMINDER_IMAGE);
    return 2;
}

// ------------------------------------------------------------------- the tree

CFormHierarchy::CFormHierarchy() : CHierarchy(ID_FORM_TREE_FIRST) {}

// Depends on the present number of nodes, so ask for it directly before adding the node that gets
// it; with three nodes in the tree it is 52003. Two calls without an addition between them give
// the same id.
UINT CFormHierarchy::NextCommandId() const { return UINT(m_nFirstNumber) + UINT(m_nodes.size()); }

void CFormHierarchy::AddForms(const CFormMapMgr& forms, int nFormKind)
{
    m_nFormKind = nFormKind;
    const CNamedStringMap& texts = forms.GetTexts();
    for (POSITION pos = texts.GetStartPosition(); pos != nullptr;) {
        CString strName, strText;
        texts.GetNextAssoc(pos, strName, strText);
        // The range holds 2000 ids. Once it is used up the remaining forms get no leaf, and which
        // ones those are depends on the order of the map.
        if (NextCommandId() > ID_FORM_TREE_LAST)
            break;
        // Lookup leaves the variable alone when the name is not found, so a form without a stored
        // value keeps -1.
        int nImage = -1;
        forms.GetValues().Lookup(strName, nImage);
        AddHierarchyNode(*this, new CFormHierarchyLeafNode(strName, nFormKind, nImage, NextCommandId()), nullptr);
    }
}

void CFormHierarchy::BuildTree(const CFormTemplateCatalogue& catalogue)
{
    // Has to run before the reminders are made, since they are matched against the names of the
    // groups.
    GroupHierarchyOnce(*this);
    if (m_pRoot == nullptr)
        return;
    // the groups as grouped, before any reminder joins them
    const std::vector<CHierarchyNode*> groups = m_pRoot->m_children;
    for (CHierarchyNode* pGroup : groups) {
        // Leaves directly under the root are forms outside any group and get no reminder; nor does
        // a group for which no id is left.
        if (pGroup->m_bLeaf || NextCommandId() > ID_FORM_TREE_LAST)
            continue;
        if (CFormHierarchyNewFormReminderNode* pReminder =
                MakeReminder(pGroup->m_strText, catalogue, m_nFormKind, NextCommandId()))
            AddHierarchyNode(*this, pReminder, pGroup);
    }
}

void CFormHierarchy::BuildTree(const CEntConfig* pConfig)
{
    // Uses the kind set by AddForms, so the forms have to be added first.
    BuildTree(MakeFormTemplateCatalogue(pConfig, m_nFormKind));
}

void CFormHierarchy::MarkFormInUse(int nFormKind, LPCTSTR pszName)
{
    const CString strName = pszName != nullptr ? pszName : "";
    // Every form leaf is assigned, not just the matching one, which clears the mark of the form
    // used before. A null name is compared as an empty one.
    for (CHierarchyNode* pNode : m_nodes)
        if (auto* pLeaf = dynamic_cast<CFormHierarchyLeafNode*>(pNode))
            pLeaf->m_bChecked = pLeaf->m_nFormKind == nFormKind && pLeaf->m_strFormName == strName;
}

BOOL CFormHierarchy::GetCommandInfo(UINT nId, CString& strName, int& nFormKind, CString& strCaption,
                                    CString& strText) const
{
    if (nId < UINT(m_nFirstNumber))
        return FALSE;
    // A null node fails both casts below, as does a group node, and so ends in FALSE.
    CHierarchyNode* pNode = GetHierarchyNode(*this, int(nId));
    if (auto* pLeaf = dynamic_cast<CFormHierarchyLeafNode*>(pNode)) {
        strName = pLeaf->m_strFormName;
        nFormKind = pLeaf->m_nFormKind;
        strCaption.Empty();
        strText.Empty();
        return TRUE;
    }
    if (auto* pReminder = dynamic_cast<CFormHierarchyNewFormReminderNode*>(pNode)) {
        strName.Empty();
        nFormKind = pReminder->m_nFormKind;
        strCaption.Format(kReminderCaption, LPCTSTR(pReminder->m_strText));
        strText = pReminder->m_strHelpText;
        return TRUE;
    }
    return FALSE;
}

int CFormHierarchy::FillPopupMenu(CMyMenu* pMenu) { return ShowPopupMenuAt(*this, pMenu, 0); }

int CFormHierarchy::InsertIntoMenu(CMyMenu* pMenu, UINT nBeforeId)
{
    if (m_pRoot == nullptr)
        return 0;
    // A negative result, such as the -1 a reminder gives for a missing anchor, is reported as no
    // entries added.
    return std::max(0, m_pRoot->AppendToMenu(pMenu, int(nBeforeId), MF_BYCOMMAND));
}

// ------------------------------------------------------------ the register's

CFormTemplateCatalogue MakeFormTemplateCatalogue(const CEntConfig* pConfig, int nFormKind)
{
    CFormTemplateCatalogue catalogue;
    CPtrArray templates;
    GetFormTemplates(pConfig, nFormKind, templates);
    for (INT_PTR i = 0; i < templates.GetSize(); ++i) {
        const auto* pTemplate = static_cast<const CFormTemplate*>(templates[i]);
        // The values follow the order of the fields: key, singular, plural, help text. The further
        // kinds stay empty here, so a tree built from a dictionary has reminders for its templates
        // only.
        catalogue.m_types.push_back(CFormTypeInfo{pTemplate->m_strName, pTemplate->m_strObjectWord,
                                                  pTemplate->m_strPluralWord, pTemplate->m_strFurtherText});
    }
    return catalogue;
}

CFormHierarchy* GetRegisterFormHierarchy(CReg* pReg)
{
    CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE);
    if (pForms == nullptr)
        return nullptr;
    // A reference to the collection's own pointer, so the tree made below is stored there. The
    // caller gets a borrowed pointer that must not be deleted.
    std::unique_ptr<CFormHierarchy>& pTree = pForms->GetFormTree();
    // An existing tree with nodes is returned as it is, even if forms have been added or renamed
    // since; ResetRegisterFormHierarchy makes such changes visible.
    if (pTree == nullptr || pTree->m_nodes.empty()) {
        pTree = std::make_unique<CFormHierarchy>();
        pTree->AddForms(*pForms, 0);
        pTree->BuildTree(pReg->GetConfig());
    }
    return pTree.get();
}

void ResetRegisterFormHierarchy(CReg* pReg)
{
    // Destroys the tree, so a pointer obtained earlier from GetRegisterFormHierarchy must not be
    // used afterwards.
    if (CDocFormMapMgr* pForms = GetDocFormCollection(pReg, TRUE))
        pForms->GetFormTree().reset();
}
