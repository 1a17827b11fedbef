// What the user guide's references say of the program is what the program does: the
// field codes the Fields And Field Codes Reference writes by hand give what it says on
// the records of the sample herd, and the large toolbar the guide describes is the one
// that its configuration window lists, a line a button.
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "foundation/term_expansion.h"
#include "platform/gui/control_bar.h"
#include "platform/gui/list_box.h"
#include "platform/gui/tool_bar_customize.h"
#include "records/ent_configs.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class GuideReference : public SampleKennelWindow {
protected:
    CKnDoc* Database() { return dynamic_cast<CKnDoc*>(m_frame->GetActiveDocument()); }
};

// The codes the reference writes out by hand, each on a record of the sample herd that
// has what the code reaches: an animal with a sire and a breeder, and that breeder.
TEST_F(GuideReference, TheFieldCodesTheReferenceNamesGiveWhatItSays)
{
    CKnDoc* database = Database();
    ASSERT_NE(database, nullptr);
    CReg& animals = database->GetAnimals();
    CReg& contacts = *database->GetReg(0);
    DWORD animal = NO_RECORD;
    for (DWORD record = 0; record < 0x1000 && animal == NO_RECORD; ++record)
        if (animals.IsAllocated(record) && animals.ReadLinkField(record, a_refanimal_father) != NO_RECORD &&
            animals.ReadLinkField(record, a_refcontact_breeder) != NO_RECORD)
            animal = record;
    ASSERT_NE(animal, NO_RECORD) << "the sample herd has an animal with a sire and a breeder";
    const CString name = animals.GetFieldText(animal, a_str_name);
    const CString title = animals.GetFieldText(animal, a_str_title);
    auto expand = [](CReg& reg, DWORD record, const char* code) {
        return std::string(reg.ExpandFieldTemplate(record, code).GetString());
    };
    EXPECT_EQ(expand(animals, animal, "<Name>"), name.GetString());
    EXPECT_EQ(expand(animals, animal, "<name>"), name.GetString()) << "whatever the case of its letters";
    EXPECT_EQ(expand(animals, animal, "<TitledName>"), (title.IsEmpty() ? name : title + " " + name).GetString());
    EXPECT_EQ(expand(animals, animal, "<Name,cnv=1>"), CString(name).MakeUpper().GetString());
    EXPECT_EQ(expand(animals, animal, "<Name,cnv=2>"), CString(name).MakeLower().GetString());
    EXPECT_EQ(expand(animals, animal, "<DateOfBirth,name>"), ExpandTermsText("~DateOfBirth~").GetString());
    EXPECT_EQ(expand(animals, animal, "<DateOfBirth,fmt=yyyy>"),
              expand(animals, animal, "<DateOfBirth,fmt=dd mm yyyy>").substr(6));
    EXPECT_EQ(expand(animals, animal, "<Nmae>"), "!Nmae") << "a mistyped code stands out";
    // Through the links: the sire's name and the sire's sire's, the breeder's fields.
    const DWORD sire = animals.ReadLinkField(animal, a_refanimal_father);
    const CString father = animals.GetFieldText(sire, a_str_name);
    EXPECT_FALSE(father.IsEmpty());
    EXPECT_EQ(expand(animals, animal, "<FatherName>"), father.GetString());
    EXPECT_NE(expand(animals, animal, "<Father>").find(father.GetString()), std::string::npos)
        << "the linked record's name";
    EXPECT_EQ(expand(animals, animal, "<FatherFatherName>"), expand(animals, sire, "<FatherName>"));
    const DWORD breeder = animals.ReadLinkField(animal, a_refcontact_breeder);
    ASSERT_NE(breeder, NO_RECORD);
    EXPECT_EQ(expand(animals, animal, "<BreederPhone>"), contacts.GetFieldText(breeder, c_strtel_phone).GetString());
    EXPECT_EQ(expand(animals, animal, "<BreederFullName>"), expand(contacts, breeder, "<FullName>"));
    // A contact's counts: the breeder bred this animal at least.
    EXPECT_GE(std::stoi("0" + expand(contacts, breeder, "<BredCount>")), 1);
    // The codes of the moment.
    EXPECT_FALSE(expand(animals, animal, "<$Date>").empty());
    EXPECT_EQ(expand(animals, animal, "<$Time>").size(), 5u) << "as 16:30";
    const std::string printDate = expand(animals, animal, "<$PrintDate>");
    EXPECT_TRUE(printDate == "***" || printDate.size() >= 8) << printDate;
    for (const char* code : {"<$CurrencySymbol>", "<$LogoText>", "<$UserName>"})
        EXPECT_NE(expand(animals, animal, code).rfind('!', 0), 0u) << code << " is a code the program answers";
}

// Configure Large Toolbar lists every button of the large toolbar by its name, the Help
// button the guide names among them, and no blank line.
TEST_F(GuideReference, TheLargeToolbarsConfigurationListsEachButtonAndNoBlankLine)
{
    std::vector<std::string> current, available;
    AfxPushModalAnswer("Customize Toolbar", [&](CWnd* dialog) {
        for (const auto& [id, lines] :
             {std::pair<int, std::vector<std::string>*>{IDC_TBCUSTOM_CURRENT, &current},
              std::pair<int, std::vector<std::string>*>{IDC_TBCUSTOM_AVAILABLE, &available}}) {
            auto* list = static_cast<CListBox*>(dialog->GetDlgItem(id));
            for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
                CString text;
                list->GetText(i, text);
                lines->emplace_back(text.GetString());
            }
        }
        GrabPicture(*dialog, "configure_large_toolbar");
        return IDCANCEL;
    });
    m_frame->SendMessage(WM_COMMAND, ID_CONFIGURE_TOOLBAR);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the window opened";
    CToolBarCtrl& bar = m_frame->m_wndToolBar.GetToolBarCtrl();
    EXPECT_EQ(static_cast<int>(current.size()), bar.GetButtonCount()) << "a line a button";
    for (const std::string& line : current)
        EXPECT_FALSE(line.empty()) << "no blank line";
    EXPECT_NE(std::find(current.begin(), current.end(), "Help"), current.end());
    EXPECT_EQ(available, std::vector<std::string>{"Separator"}) << "every button is on the toolbar";
}

} // namespace
