/*
 * Fills the contact dictionary in one pass: general settings, then the fields, then the name,
 * display and layout settings, with FinishFieldLists at the end. The order of the field calls is
 * the packed order, so a field moved or inserted changes how a record is laid out. Spec joins each
 * field's label, heading, key and width into one text. The keys given there are the names that the
 * sample layouts use and, for the composed and counted fields, those
 * CContactEnt::GetFieldTextByName tests for.
 */
#include "records/contact_config.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "records/contact_ent.h"
#include "records/export_layout_texts.h"
#include "storage/reg_index_col_item.h"

#include <iterator>

namespace {

// Each contact field's label is its second label too.
CString Spec(const char* pszLabel, const char* pszHeading, const char* pszKey, int nWidth)
{
    // The text has five lines, with the label written twice: the phone field gives ~Phone~,
    // ~Phone~, ~Phone~, Phone and 15.
    CString strSpec;
    strSpec.Format("%s\n%s\n%s\n%s\n%d", pszLabel, pszLabel, pszHeading, pszKey, nWidth);
    return strSpec;
}

void AddHiddenFlag(CEntConfig& config, EField nField, const char* pszName)
{
    // One name serves as label, heading and key, with no ~Term~ in it to expand.
    config.AddBoolField(nField, 0x20007, Spec(pszName, pszName, pszName, 4), &GetUserFlagWords(),
                        &GetUserFlagAltWords(), -1, -1, -1);
}

} // namespace

void DefineContactConfig(CEntConfig& config)
{
    // Settings the fields' definitions read.
    config.m_strEntityName = "Contact";
    config.m_pEntClass = RUNTIME_CLASS(CContactEnt);
    // Country and the user text fields are kept in token stores.
    CEntConfig::BuildFieldList(config.m_tokenisedFields, c_str_country, g_str_u1, g_str_u2, g_str_u3, g_str_u4,
                               g_str_u5, 0);
    config.m_nTypeSetting = 1;
    config.m_nDefaultSplitterPercent = 60;
    // The closing 0 marks the end of the fields, as in the other list calls here.
    CEntConfig::BuildFieldListWithUserText(config.m_typicalFields, TRUE, c_str_surname, c_str_forename, c_str_title,
                                           x_fullcontactname, c_strtel_phone, c_stremail_email, 0);
    CEntConfig::BuildFieldListWithFirstUserText(config.m_importLinkTargetFields, TRUE, c_str_surname, c_str_forename,
                                                c_str_title, x_fullcontactname, 0);
    config.AddColumnCode(c_str_surname, 0);
    CEntConfig::BuildFieldList(config.m_linkTargetFields, c_str_surname, 0);

    // The fields, in their packed order.
    config.AddTextField(c_str_surname, 0x53E, Spec("~Surname~/~Organisation~", "~Surname~", "Surname", 0));
    config.AddTextField(c_str_forename, 0x52E, Spec("~Forenames~/~Initials~", "~Forenames~", "Forenames", 0));
    config.AddTextField(c_str_title, 0x52E, Spec("~ContactTitle~", "~ContactTitle~", "Title", 0));
    config.AddTextField(c_strtel_phone, 0x50E, Spec("~Phone~", "~Phone~", "Phone", 15));
    // The user text fields are split: 1 to 3 stand here and 4 to 5 after the hidden flags. The
    // split is part of the packed order, so the two calls cannot be merged.
    config.AddUserTextFields1To3();
    config.AddTextField(c_stremail_email, 0x50E, Spec("~Email~", "~Email~", "Email", 25));
    config.AddTextField(c_strmulti_addr, 0x1040C, Spec("~Address~", "~Address~", "Address", 0));
    config.AddTextField(c_strwebsite_website, 0x70E, Spec("~WebSite~", "~WebSite~", "Website", 25));
    config.AddTextField(g_strmulti_notes, 0x1040C, Spec("~Notes~", "~Notes~", "Notes", 0));
    config.AddTextField(c_strtel_fax, 0x50E, Spec("~Fax~", "~Fax~", "Fax", 15));
    config.AddTextField(c_strtel_mobile, 0x50E, Spec("~Mobile~", "~Mobile~", "Mobile", 15));
    config.AddTextField(c_str_country, 0x70E, Spec("~Country~", "~Country~", "Country", 0));
    // The full name is composed from title, forenames and surname by CContactEnt::GetFullName.
    config.AddPlainField(x_fullcontactname, 0x40, Spec("~FullName~", "~FullName~", "FullName", 0));
    // The second and third flags tell whether the contact has an email address and a web site;
    // CContactEnt::UpdateHiddenFlags sets them from those fields.
    AddHiddenFlag(config, c_flag_hidden1, "Hidden1");
    AddHiddenFlag(config, c_flag_hasemailaddress, "Hidden2");
    AddHiddenFlag(config, c_flag_haswebsite, "Hidden3");
    config.AddUserTextFields4To5();
    config.AddUserDateFields();
    config.AddUserFlagFields();
    config.AddUserCurrencyFields();
    config.AddUserCountFields();
    // Both counts concern animals that link to the contact. CContactEnt::GetBackrefSources gives
    // the link slot for each, and their keys must stay those that GetFieldTextByName compares
    // with.
    config.AddPlainField(c_brc_owned, 0x200001, Spec("#~Owned~", "#~Owned~", "OwnedCount", 4));
    config.AddPlainField(c_brc_bred, 0x200001, Spec("#~Bred~", "#~Bred~", "BredCount", 4));
    config.AddAdminFields();

    // Settings after the fields.
    config.m_nameField = c_str_surname;
    config.m_iconId = 1503;
    config.m_switchCommand = 33182;
    config.m_nIndexPicture1 = 0x1100;
    config.m_nIndexPicture2 = 0x1100;
    config.m_entityType = 0x82;
    config.m_strSingular = "contact";
    config.m_strPlural = "contacts";
    config.SetNameTemplate("<FullName>");
    // Expanded here, so the label keeps the terms in force when the dictionary is built, while the
    // labels above are passed on with their ~ marks.
    config.m_strNameLabel = ExpandTermsText("~FullName~");

    config.RegisterFieldNames("~FullName~", "FullName", TRUE, TRUE);
    // The name is registered although CContactEnt answers it with an empty text.
    config.RegisterFieldNames("~Attributes~", "Attributes", TRUE, FALSE);
    config.RegisterFieldNames("#~Owned~", "OwnedCount", TRUE, FALSE);

    config.AddExtraColumn(0, CRegIndexColItem("Record ID", "<RecordID>").ToString());
    config.AddExtraColumn(1, CRegIndexColItem("~Attributes~", "<Attributes>").ToString());

    // These must be keys defined with the fields above; a renamed key has to be changed here and
    // in the field codes of the next layout too.
    const char* const sampleColumns[] = {"FullName", "Phone", "Email", "Website"};
    config.AddLayout("Sample", MakeExportLayoutTextFromFields(sampleColumns, int(std::size(sampleColumns)), FALSE),
                     TRUE, FALSE);
    config.AddLayout("CustomSample",
                     MakeDefaultExportLayoutText("<Title>,<Forenames>,<Surname>,<Phone>,<Email>,<Website>"), TRUE,
                     TRUE);

    config.RegisterFieldNames("Record ID", "RecordID", FALSE, TRUE);
    // Comes last, so further fields and names belong above it.
    config.FinishFieldLists();
}
