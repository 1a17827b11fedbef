// The animal's five built-in record-details texts: the name, then the general, the
// administrative, the notes and the user-field sections, in the mark-up of the details
// forms (field codes in angle brackets, bracket expressions that print nothing for an
// empty field).
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "records/ent_details_form_creation_helper.h"

namespace {

enum : int {
    DETAILS_GENERAL = 0,
    DETAILS_ADMIN = 1,
    DETAILS_ALL = 2,
    DETAILS_NOTES = 3,
    DETAILS_USER_FIELDS = 4,
};

void AddGeneralLines(CEntDetailsFormCreationHelper& lines)
{
    lines.AddFieldLine("~AnimalTitle~", "Title");
    lines.AddFieldLine("~Sex~", "Sex");
    lines.AddFieldLine("~Status~", "Status");
    lines.AddFieldLine("~Breed~", "Breed");
    lines.AddFieldLine("~Colour~", "Variety");
    lines.AddFieldLine("~ShortRegistrationNo~", "RegNo");
    lines.AddFieldLine("~StudBook~ ~ShortNumber~", "StudBook");
    lines.AddLinkedTitledName("~Father~", "Father");
    lines.AddLinkedTitledName("~Mother~", "Mother");
    lines.AddContactBlock("~Owner~", "Owner");
    lines.AddContactBlock("~Breeder~", "Breeder");
    lines.AddFieldLine("~DateOfBirth~", "DateOfBirth");
    lines.AddFieldLine("~Tattoo~", "Tattoo");
    lines.AddFieldLine("~Weight~", "Weight");
    lines.AddFieldLine("~Height~", "Height");
    lines.AddFieldLine("~Length~", "Length");
    lines.AddFieldLine("~DNAProfile~", "DNAProfile");
    lines.AddFieldLine("~Cage~", "Cage");
    lines.AddFieldLine("~ShowMissingAncestorsAs~", "ShowMissingAncestorsAs");
    lines.AddLabelledLine("~Picture~", "[u[m<PictureFileName>]]", "%\r\n{b+}{t}{b-}{p%||3in|nw}");
}

void AddAdminLines(CEntDetailsFormCreationHelper& lines)
{
    lines.AddFieldLine("~Source~", "Source");
    lines.AddLabelledLine("~Date~ ~Record~ ~Created~", "<DateCreated>[e, ,[m<TimeCreated>]]");
    lines.AddLabelledLine("~LastUpdated~", "<DateUpdated>[e, ,[m<TimeUpdated>]]");
    lines.AddTextSection("~History~", "History");
}

void AddNotes(CEntDetailsFormCreationHelper& lines) { lines.AddTextSection("~Notes~", "Notes"); }

// The user fields of every kind but the flags.
void AddUserFields(CEntDetailsFormCreationHelper& lines)
{
    lines.AddSectionBreak();
    const auto addFive = [&](const char* pszKey) {
        for (int n = 1; n <= 5; ++n) {
            CString strKey, strLabel;
            strKey.Format("%s%d", pszKey, n);
            strLabel.Format("<%s,name>", LPCTSTR(strKey));
            lines.AddFieldLine(strLabel, strKey);
        }
    };
    addFive("User");
    lines.AddFieldLine("~UserDefined~ ~Attributes~", "UserAttributes");
    addFive("UserDate");
    addFive("UserCurrency");
    addFive("UserCount");
}

} // namespace

CString CAnimalEnt::GetDetailsMarkup(BOOL bEmpty, int nKind) const
{
    if (bEmpty || nKind < DETAILS_GENERAL || nKind > DETAILS_USER_FIELDS)
        return CString();
    CEntDetailsFormCreationHelper name;
    name.AddFieldLine("~Name~", "Name");

    CEntDetailsFormCreationHelper generalLines;
    AddGeneralLines(generalLines);
    CEntDetailsFormCreationHelper adminLines;
    AddAdminLines(adminLines);

    CEntDetailsFormCreationHelper details = name;
    switch (nKind) {
        case DETAILS_GENERAL:
            details.AddSectionBreak();
            details.Append(generalLines);
            break;
        case DETAILS_ADMIN:
            details.AddSectionBreak();
            details.Append(adminLines);
            break;
        case DETAILS_ALL:
            details.AddSectionBreak();
            details.Append(generalLines);
            details.AddSectionBreak();
            details.Append(adminLines);
            AddNotes(details);
            AddUserFields(details);
            break;
        case DETAILS_NOTES: AddNotes(details); break;
        default: AddUserFields(details); break;
    }
    return ExpandTermsText(details.GetOutput());
}
