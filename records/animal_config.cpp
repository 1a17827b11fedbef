/*
 * Fills the configuration of the animal entity: its fields with their labels and keys, word lists,
 * name templates, linked names, index columns and export layouts. DefineAnimalConfig runs through
 * numbered steps on one config object, and the helpers above it build texts that it passes on. The
 * word lists live in function statics that the fields point to, and field keys such as DateOfBirth
 * are the names that layouts and templates put between angle brackets. Labels hold terms between
 * tildes, some expanded here and others passed on as they stand.
 */
#include "records/animal_config.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "records/export_layout_texts.h"
#include "storage/reg_index_col_item.h"

#include <initializer_list>
#include <iterator>

namespace {

// Label, second label and column heading alike.
CString Spec(const char* pszLabel, const char* pszKey, int nWidth)
{
    // The five lines are label, second label, heading, key and width, in that order. Spec("~Sex~",
    // "Sex", 4) gives "~Sex~" three times, then "Sex" and "4". A field whose labels differ has its
    // text written out in full instead.
    CString strSpec;
    strSpec.Format("%s\n%s\n%s\n%s\n%d", pszLabel, pszLabel, pszLabel, pszKey, nWidth);
    return strSpec;
}

CStringArray ExpandedWords(std::initializer_list<const char*> words)
{
    CStringArray list;
    for (const char* pszWord : words)
        list.Add(ExpandTermsText(pszWord));
    return list;
}

CString ExtraColumn(const char* pszHeading, const char* pszContent)
{
    return CRegIndexColItem(ExpandTermsText(pszHeading), pszContent).ToString();
}

const char kUniqueClashHelp[] =
    "If you see this error message when trying to add a new ~animal~, probably the issue is that there is already "
    "~aanimal~ with the same name. ~AppName~ ensures that there is only ever one ~animal~ with a given name - to "
    "avoid adding duplicates by mistake.\n\nIf you are trying to add this ~animal~ as an ancestor, what you should "
    "do is click OK to cancel this message, then click Cancel, and then click over the ancestor name - you will see "
    "a list of existing ancestors to choose from.\n\nNOTE: If, when adding an ancestor, you see this message yet "
    "when you try to select the ~animal~ you want it is not in the list, the likeliest reason is that there IS an "
    "existing record for that ancestor, but that it's sex is not set correctly. The lists of ancestors are displayed "
    "according to sex: i.e. when selecting a sire only males are listed, and vice versa.";

void AddStandardLayouts(CEntConfig& config)
{
    // Every name as the text import finds its animal again: the name and the title
    // apart, the parents by their names (a titled name is no animal's name, and an
    // import would make a new animal of it). The title comes last, so that the columns
    // before it stand where they always stood.
    const char* const sampleColumns[] = {
        "Name",          "Sex",        "RegNo",      "DateOfBirth",     "BreederFullName",
        "OwnerFullName", "FatherName", "MotherName", "PictureFileName", "Title"};
    config.AddLayout("Sample", MakeExportLayoutTextFromFields(sampleColumns, int(std::size(sampleColumns)), FALSE),
                     TRUE, FALSE);
    // Each entry holds a field name and, after the semicolon, the heading for its column; the TRUE
    // below goes with this form, where the plain list above passes FALSE.
    const char* const headedColumns[] = {"Name;Name",
                                         "Sex;Sex",
                                         "DateOfBirth;DOB",
                                         "FatherName;Sire",
                                         "MotherName;Dam",
                                         "Title;Title",
                                         "BreederFullName;Breeder",
                                         "OwnerFullName;Owner",
                                         "RegNo;Reg",
                                         "Breed;Breed",
                                         "Variety;Color"};
    config.AddLayout("Varlo/Tessim/Korvane",
                     MakeExportLayoutTextFromFields(headedColumns, int(std::size(headedColumns)), TRUE), TRUE, FALSE);
    // This layout and the next start from a finished template, not a list of fields, so the names
    // carry angle brackets and the commas are part of the text.
    config.AddLayout("CustomSample",
                     MakeDefaultExportLayoutText("<Name>,<Title>,<Sex>,<DateOfBirth>,<Breed>,<RegNo>,<FatherName>,"
                                                 "<MotherName>,<BreederFullName>,<OwnerFullName>"),
                     TRUE, TRUE);
    config.AddLayout("Rundex", MakeDefaultExportLayoutText("<Name>,<FatherName>,<MotherName>,<Name>,"), TRUE, FALSE);
}

} // namespace

const CStringArray& GetSexWords()
{
    // Expanded once, at the first call, so a later change of the terms does not reach the list.
    // The static also keeps the list alive for the config, which is given its address.
    static const CStringArray words = ExpandedWords({"&~Female~", "&~Male~"});
    return words;
}

const CStringArray& GetSexAltWords()
{
    // Same order as GetSexWords, female first. Each entry pairs a word with its letter, and
    // changing the order in one list alone would make the two disagree.
    static const CStringArray words = ExpandedWords({"~Female~,~FemaleLetter~", "~Male~,~MaleLetter~"});
    return words;
}

const CStringArray& GetStatusWords()
{
    // Neutered comes first and entire second, as in the alternative words below; the two lists
    // must keep step.
    static const CStringArray words = ExpandedWords({"&~Neuteredorspayed~", "&~Entire~"});
    return words;
}

const CStringArray& GetStatusAltWords()
{
    static const CStringArray words = ExpandedWords({"~Neuteredorspayed~,~NeuterLetter~", "~Entire~,~EntireLetter~"});
    return words;
}

// Earlier steps prepare later ones, so a new setting belongs in the step it serves. contacts is
// used in step 5 alone, for the owner and breeder, and pszDefaultMissingAs is passed on with one
// field, a_str_missingancestor.
void DefineAnimalConfig(CEntConfig& config, CEntConfig& contacts, LPCTSTR pszDefaultMissingAs)
{
    // 1-2: settings the fields' definitions read.
    config.m_strEntityName = "Animal";
    // RUNTIME_CLASS compiles only while CAnimalEnt carries one of MFC's run-time class macros,
    // such as DECLARE_DYNAMIC or DECLARE_DYNCREATE.
    config.m_pEntClass = RUNTIME_CLASS(CAnimalEnt);
    config.m_nIndexPicture1 = 0x900;
    config.m_nIndexPicture2 = 0x900;
    config.m_nDefaultSplitterPercent = 20;
    // The closing 0 marks the end of the variable list; without it the call would read on past its
    // arguments.
    CEntConfig::BuildFieldList(config.m_tokenisedFields, a_str_name, a_str_missingancestor, g_str_u1, g_str_u2,
                               g_str_u3, g_str_u4, g_str_u5, 0);
    config.m_nTypeSetting = 1;
    CEntConfig::BuildFieldListWithUserText(
        config.m_typicalFields, TRUE, a_str_name, a_str_title, a_str_breed, a_str_variety, a_str_tattoo, a_flag_male,
        a_date_birth, a_refanimal_father, a_refanimal_mother, a_refcontact_breeder, a_refcontact_owner, a_str_regno, 0);
    // The name is the one field listed here, while m_linkTargetFields below lists tattoo and
    // registration number too. This fits the layouts above, which give the parents by their names.
    CEntConfig::BuildFieldListWithFirstUserText(config.m_importLinkTargetFields, TRUE, a_str_name, 0);
    config.AddColumnCode(a_str_name, 0);
    CEntConfig::BuildFieldList(config.m_linkTargetFields, a_str_name, a_str_tattoo, a_str_regno, 0);

    // 3: the fields, in their packed order.
    config.AddTextField(a_str_name, 0x53E, "Name\nName\nName\nName\n28");
    config.AddUserTextFields1To3();
    // Written out because the long label and the short one differ, which Spec cannot express.
    config.AddTextField(a_str_regno, 0x50E, "~RegistrationNo~\n~ShortRegistrationNo~\n~ShortRegistrationNo~\nRegNo\n0");
    config.AddTextField(a_str_breed, 0x50E, Spec("~Breed~", "Breed", 0));
    config.AddTextField(a_str_title, 0x50E, Spec("~AnimalTitle~", "Title", 0));
    config.AddTextField(a_str_variety, 0x50E, Spec("~Colour~", "Variety", 0));
    config.AddTextField(a_str_missingancestor, 0x10E, Spec("~ShowMissingAncestorsAs~", "ShowMissingAncestorsAs", 0),
                        pszDefaultMissingAs);
    config.AddTextField(a_str_tattoo, 0x70E, Spec("~Tattoo~", "Tattoo", 0));
    config.AddTextField(a_str_weight, 0x70E, Spec("~Weight~", "Weight", 0));
    config.AddTextField(a_str_height, 0x70E, Spec("~Height~", "Height", 0));
    config.AddTextField(a_str_length, 0x70E, Spec("~Length~", "Length", 0));
    config.AddTextField(a_str_dnaprofile, 0x50E, Spec("~DNAProfile~", "DNAProfile", 0));
    config.AddTextField(a_str_studbookno, 0x50E,
                        "~StudBook~ ~Number~\n~StudBook~ ~ShortNumber~\n~StudBook~ ~ShortNumber~\nStudBook\n0");
    config.AddTextField(a_str_cage, 0x70E, Spec("~Cage~", "Cage", 0));
    config.AddLongTextField(a_strpath_picture, 0x40C,
                            "~Picture~ ~Filename~\n~Picture~ ~Filename~\n~Picture~\nPictureFileName\n0",
                            "Picture File Name");
    // &GetSexWords() is the address of the list the call returns, not of the function. It stays
    // valid because the list is a static; a list returned by value could not be passed this way.
    config.AddBoolField(a_flag_male, 0x50E, Spec("~Sex~", "Sex", 4), &GetSexWords(), &GetSexAltWords(), 0xE00, 0xF00,
                        0x1000);
    config.AddBoolField(a_flag_entire, 0x50E, Spec("~Status~", "Status", 4), &GetStatusWords(), &GetStatusAltWords(),
                        -1, -1, -1);
    config.AddDateField(a_date_birth, 0x8050E, "~DateOfBirth~\n~DateOfBirth~\n~DOB~\nDateOfBirth\n10");
    config.AddLinkField(a_refanimal_father, 0xE, Spec("~Father~", "Father", 28), 1, 1, "~father~", 0, 1, 35248);
    config.AddLinkField(a_refanimal_mother, 0xE, Spec("~Mother~", "Mother", 28), 1, 2, "~mother~", 0, 2, 35247);
    config.AddLinkField(a_refcontact_breeder, 0xE, Spec("~Breeder~", "Breeder", 20), 0, 4, "breeder", 0, 0, 33182);
    config.AddLinkField(a_refcontact_owner, 0xE, Spec("~Owner~", "Owner", 20), 0, 3, "owner", 0, 0, 33182);
    config.AddPlainField(x_sexandstatus, 0x40, Spec("~Sex~+~Status~", "SexAndStatus", 0));
    config.AddTextField(g_strmulti_notes, 0x1000C, Spec("~Notes~", "Notes", 0));
    config.AddUserTextFields4To5();
    config.AddUserDateFields();
    config.AddUserFlagFields();
    config.AddUserCurrencyFields();
    config.AddUserCountFields();
    config.AddPlainField(a_brc_offspring, 0x200001, Spec("#~Offspring~", "OffspringCount", 4));
    config.AddAdminFields();

    // 4: names and templates.
    config.m_nameField = a_str_name;
    config.m_iconId = 1512;
    config.m_switchCommand = 33180;
    // Expanded at this point, so these words are fixed when the config is defined; the long name
    // template below keeps its tildes.
    config.m_strSingular = ExpandTermsText("~animal~");
    config.m_strPlural = ExpandTermsText("~animals~");
    config.m_entityType = 0x81;
    config.SetNameTemplate("<TitledName>");
    config.m_strNameLabel = ExpandTermsText("~TitledName~");
    config.SetLongNameTemplate("<TitledName>[:e:, ~born~ :<DateOfBirth>][:e:, ~bredby~ :<BreederFullName>]");

    // 5: output names, then the names reached through the links.
    config.RegisterFieldNames("~GenderAsAnAncestor~", "GenderAsAncestor", FALSE, FALSE);
    config.RegisterFieldNames("~InbreedingCoefficient~", "InbreedingCoefficient", TRUE, TRUE);
    config.RegisterFieldNames("#~Offspring~", "OffspringCount", TRUE, FALSE);
    config.RegisterFieldNames("#~Sex~ and ~Status~", "SexAndStatus", TRUE, FALSE);
    // The argument is the config that holds the link, and the object called is the one linked to:
    // animals for father and mother, contacts for owner and breeder. The layouts above use names
    // of this kind, such as FatherName and BreederFullName, which begin with the link's key.
    config.AddLinkedFieldNames(config, "~Father~", "Father", TRUE);
    config.AddLinkedFieldNames(config, "~Mother~", "Mother", TRUE);
    contacts.AddLinkedFieldNames(config, "~Owner~", "Owner", TRUE);
    contacts.AddLinkedFieldNames(config, "~Breeder~", "Breeder", TRUE);

    // 6: extra index columns and the standard export layouts.
    config.AddExtraColumn(0, ExtraColumn("Record ID", "<RecordID>"));
    // The number after the comma picks another figure of the same calculation: 1 the generations
    // found, 2 the full generations, and 4, 5 and 6 the ancestors found, unique and common.
    // Without a number the column shows the coefficient itself.
    config.AddExtraColumn(3, ExtraColumn("~ShortInbreedingCoefficient~", "<InbreedingCoefficient>"));
    config.AddExtraColumn(2, ExtraColumn("Generations Found", "<InbreedingCoefficient,1>"));
    config.AddExtraColumn(2, ExtraColumn("Full Generations", "<InbreedingCoefficient,2>"));
    config.AddExtraColumn(2, ExtraColumn("Ancestors Found", "<InbreedingCoefficient,4>"));
    config.AddExtraColumn(2, ExtraColumn("Unique Ancestors", "<InbreedingCoefficient,5>"));
    config.AddExtraColumn(2, ExtraColumn("Common Ancestors", "<InbreedingCoefficient,6>"));
    AddStandardLayouts(config);

    // 7-8: the default pedigree form, the clash advice, the record number's name.
    config.SetDefaultFormName(0, "Pedigree - 4 G Copperplate - With Signature, Watermark");
    config.SetUniqueClashHelp(kUniqueClashHelp);
    config.RegisterFieldNames("Record ID", "RecordID", FALSE, TRUE);
    // Called when the fields and names above are all in; new ones belong before it.
    config.FinishFieldLists();
}
