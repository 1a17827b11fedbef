// The animals' and contacts' own menu commands are drawn with their pictures and
// named by their menu texts once the record types are defined.
#include "document/document_command_ids.h"
#include "records/record_types.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
    UINT command;
    const char* text;
};

const CommandCase kCommands[] = {
    {ID_ANIMAL_ADD_LITTER, "Add Litter..."},    {ID_ANIMAL_BREEDERS_OWNERS, "Breeders/Owners..."},
    {ID_ANIMAL_FULL_SIBLINGS, "Full Siblings"}, {ID_CONTACT_VISIT_WEBSITE, "Visit Website..."},
    {ID_CONTACT_SEND_EMAIL, "Send Email..."},
};

} // namespace

TEST(RecordMenuImages, TheRecordsOwnCommandsShowTheirPicturesAndTexts)
{
    DefineRecordTypes("");
    CMyMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (const CommandCase& c : kCommands)
        ASSERT_TRUE(menu.AppendItem(MF_STRING, c.command, c.text));
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        CMyMenuItem* item = menu.GetItem(i);
        menu.ResolveItemImage(item);
        EXPECT_NE(0, item->m_nImageSource) << kCommands[i].text;
        EXPECT_GE(item->m_nImageIndex, 0) << kCommands[i].text;
        CString registered;
        EXPECT_TRUE(GetCommandText(kCommands[i].command, registered)) << kCommands[i].text;
        EXPECT_EQ(CString(kCommands[i].text), TextAsShown(registered));
    }
}
