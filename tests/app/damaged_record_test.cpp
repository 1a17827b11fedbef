// A saved sample kennel with one record damaged inside its stored bytes (the file's
// checksums made to fit, so that the database opens), opened as a breeder opens it: the
// damage is told once in one box, the main window shows the record's row as damaged and
// goes on, and the check and repair removes the record and mends the rest, which saves
// and opens again with every other value as it was. The same when the damaged record
// first becomes current while the program runs.
#include "app/app_command_ids.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "fields/ref_field_val.h"
#include "platform/gui/file_dialog.h"
#include "render/error_and_warnings_dlg.h"
#include "storage/archive_checksum.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/packed_record.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/token_store.h"
#include "storage/tokenized_string.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/list_cell_text.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/command_state.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The words of the box that tells of a damaged record.
const char kDamagedRecordBox[] = "is damaged and cannot be read";

CRegView* DamagedKennelView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

// Where one record's entry lies in a saved database file: its cluster's offsets block and
// byte buffer block, found by the bytes the cluster holds in memory after the save.
struct EntryInFile {
    size_t offsets = 0; // the width byte of the offsets scope
    int width = 1;      // bytes per offset
    size_t buffer = 0;  // the first byte of the buffer (after magic, version and size)
    DWORD size = 0;
    int entry = 0;
    DWORD head = 0, fieldPart = 0, end = 0; // offsets in the buffer
};

bool FindEntry(const std::string& file, const CReg& reg, DWORD record, EntryInFile& at)
{
    const CCluster* cluster = reg.GetCluster(int(record >> 5));
    if (cluster == nullptr)
        return false;
    const CPackedData& bytes = cluster->GetBuffer();
    at.size = DWORD(bytes.GetLength());
    std::string pattern("\x04\xFD\x00\x00", 4);
    for (int i = 0; i < 4; ++i)
        pattern += char((at.size >> (8 * i)) & 0xFF);
    pattern.append(reinterpret_cast<const char*>(bytes.GetData()), at.size);
    const size_t block = file.find(pattern);
    if (block == std::string::npos || file.find(pattern, block + 1) != std::string::npos)
        return false;
    at.buffer = block + 8;
    at.width = at.size <= 255 ? 1 : (at.size <= 0xFFFF ? 2 : 4);
    // The offsets scope and its checksum stand right before the buffer block.
    at.offsets = block - 2 - size_t(65 * at.width) - 1;
    at.entry = int(record & 31);
    at.head = cluster->GetHeadStart(at.entry);
    at.fieldPart = cluster->GetFieldPartStart(at.entry);
    at.end = cluster->GetEntryEnd(at.entry);
    return true;
}

void PutLE(std::string& file, size_t at, DWORD value, int width)
{
    for (int i = 0; i < width; ++i)
        file[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

DWORD GetLE(const std::string& file, size_t at, int width)
{
    DWORD value = 0;
    for (int i = 0; i < width; ++i)
        value |= DWORD(BYTE(file[at + size_t(i)])) << (8 * i);
    return value;
}

// The checksums of the cluster's two scopes, written anew for the bytes as they are now.
void SealCluster(std::string& file, const EntryInFile& at)
{
    WORD sum = ChecksumFeedDWord(0, at.size);
    sum = ChecksumFeedBytes(sum, file.data() + at.buffer, at.size);
    PutLE(file, at.buffer + at.size, sum, 2);
    sum = ChecksumFeedByte(0, BYTE(file[at.offsets]));
    for (int k = 0; k <= 64; ++k) {
        const DWORD offset = GetLE(file, at.offsets + 1 + size_t(k * at.width), at.width);
        sum = at.width == 1 ? ChecksumFeedByte(sum, BYTE(offset))
                            : (at.width == 2 ? ChecksumFeedWord(sum, WORD(offset)) : ChecksumFeedDWord(sum, offset));
    }
    PutLE(file, at.offsets + 1 + size_t(65 * at.width), sum, 2);
}

enum class Damage {
    TokenReference, // a tokenised text names a token its field's store does not hold
    LayoutByte,     // the record's layout version byte
    PresenceBits,   // the bits that say which of the first eight texts of the record follow
    EntryHead,      // the entry's head is no whole number of words (a cluster offset)
    LinkOutOfRange, // the father link names a record number the register never had
};

enum class Where {
    Current, // the record the main window shows when the database opens
    Middle,  // a record halfway down the list, reached later with the arrow key
};

struct DamageCase {
    const char* name;
    Damage damage;
    Where where;
};

// The record a tokenised text of which uses 8-bit tokens: the offset of its first token
// in the field part, 0 when it has none.
size_t TokenOffset(CReg& reg, const BYTE* data, int length)
{
    const CEntConfig& config = *reg.GetConfig();
    const CFieldArray& texts = config.GetTextFields();
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const CTokenStore* store = reg.GetFieldTokenStore(texts[i]);
        if (store == nullptr || store->GetCount() >= 255)
            continue;
        CPackedTextLocator locator(config, &reg, texts[i]);
        const BYTE* value = nullptr;
        if (!locator.IsUsable() || locator.Locate(data, length, &value) < 2)
            continue;
        const BYTE form = value[0] & TOKEN_FORM_MASK;
        if ((form == TOKEN_FORM_8 || form == TOKEN_FORM_8_SEP) && (value[0] & 0x1F) > 0)
            return size_t(value + 1 - data);
    }
    return 0;
}

// Damages the record's bytes in the file as the case says, the entry found in at; false
// when the record offers no such byte.
bool DamageRecord(std::string& file, CReg& reg, DWORD record, Damage damage, EntryInFile& at)
{
    if (!FindEntry(file, reg, record, at))
        return false;
    const BYTE* data = reinterpret_cast<const BYTE*>(file.data() + at.buffer + at.fieldPart);
    const int length = int(at.end - at.fieldPart);
    const size_t fieldPart = at.buffer + at.fieldPart;
    switch (damage) {
        case Damage::TokenReference: {
            const size_t token = TokenOffset(reg, data, length);
            if (token == 0)
                return false;
            file[fieldPart + token] = char(0xFF);
            break;
        }
        case Damage::LayoutByte: file[fieldPart + 1] = char(0x7F); break;
        case Damage::PresenceBits: {
            const int flags = int(reg.GetConfig()->GetBoolFields().GetSize());
            const size_t texts = 3 + size_t(flags > 0 ? (2 * flags + 7) / 8 : 0);
            file[fieldPart + texts] = char(0xFF);
            break;
        }
        case Damage::EntryHead: {
            const size_t offset = at.offsets + 1 + size_t((2 * at.entry + 1) * at.width);
            PutLE(file, offset, at.fieldPart + 1, at.width);
            break;
        }
        case Damage::LinkOutOfRange: {
            // The same record packed with its father far beyond the register's numbers:
            // only the link's bits differ.
            std::unique_ptr<CEnt> copy(reg.CreateRecordObject());
            if (!UnpackEnt(*copy, &reg, data, length) || copy->IsFieldMissing(a_refanimal_father))
                return false;
            copy->SetRefField(a_refanimal_father, 0xFFFF0);
            CPackedData packed;
            PackEnt(*copy, &reg, packed);
            if (packed.GetLength() != length)
                return false;
            for (int i = 0; i < length; ++i)
                file[fieldPart + size_t(i)] = char(packed.GetData()[i]);
            break;
        }
    }
    SealCluster(file, at);
    return true;
}

// Whether the entry's bytes in the file still read as a record.
bool ReadsInFile(const std::string& file, CReg& reg, const EntryInFile& at)
{
    const DWORD fieldPart = GetLE(file, at.offsets + 1 + size_t((2 * at.entry + 1) * at.width), at.width);
    if ((fieldPart - at.head) % 4 != 0)
        return false;
    std::unique_ptr<CEnt> copy(reg.CreateRecordObject());
    return UnpackEnt(*copy, &reg, reinterpret_cast<const BYTE*>(file.data() + at.buffer + fieldPart),
                     int(at.end - fieldPart)) != FALSE;
}

// The database at the path opened as a breeder opens one, from the Database menu; the
// advice that opening gives is answered.
void OpenFromTheMenu(CMainFrame& frame, const std::string& path)
{
    AfxPushModalAnswer("To save the database at any point", IDOK);
    AfxPushFileDialogAnswer(path.c_str());
    frame.SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    AfxPumpUntilIdle();
}

// The caption over the form of the lower pane.
std::string RecordDisplayCaption(CMainFrame& frame)
{
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    for (int i = 0; lower != nullptr && i < lower->GetItemCount(); ++i) {
        if (auto* display = dynamic_cast<CEntViewManager*>(lower->GetView(i)))
            return std::string(LPCTSTR(display->GetCaptionText()));
    }
    return "(no record display)";
}

class DamagedRecord : public ::testing::TestWithParam<DamageCase>, protected CModalWindowsGuard {
protected:
    // Answers every box that tells of a damaged record: it stays open while the program
    // runs its idle passes and paints beneath it, as it does until the user closes it.
    void CountDamagedRecordBoxes()
    {
        for (int i = 0; i < 8; ++i)
            AfxPushModalAnswer(kDamagedRecordBox, [this](CWnd* box) {
                ++m_boxes;
                CString text;
                CollectBoxText(box, text);
                m_boxTexts.push_back(LPCTSTR(text));
                if (m_boxes == 1)
                    GrabPicture(*box, std::string("damaged_record_box_") + GetParam().name);
                AfxPumpUntilIdle();
                return IDOK;
            });
    }
    static void CollectBoxText(CWnd* window, CString& text)
    {
        for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            CString part;
            child->GetWindowText(part);
            text += part + "\n";
        }
    }

    int m_boxes = 0;
    std::vector<std::string> m_boxTexts;
};

TEST_P(DamagedRecord, IsToldOnceShownAsDamagedAndRepaired)
{
    const DamageCase& damageCase = GetParam();
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    // Tall enough to show every animal of the sample kennel.
    frame->MoveWindow(0, 0, 1000, 1100);
    AfxPumpUntilIdle();
    auto* sample = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(sample, nullptr);
    const std::string path = SampleScratch("damaged-source.gzk");
    ASSERT_TRUE(sample->OnSaveDocument(path.c_str()));
    sample->SetModifiedFlag(FALSE);
    // Opened once as saved: the record shown first, and the clusters as the file holds them.
    OpenFromTheMenu(*frame, path);
    auto* saved = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(std::string(saved->GetPathName()), path);
    CReg& animals = saved->GetAnimals();
    CRegView* view = DamagedKennelView(*frame);
    ASSERT_NE(view, nullptr);

    // The record to damage: the one shown at the start, or one halfway down the list
    // (for the link, one that has a father).
    CRegIndex* index = view->GetCurrentIndex();
    ASSERT_NE(index, nullptr);
    const DWORD current = view->GetCurrentRecordNo();
    ASSERT_NE(current, CRegView::NO_RECORD);
    DWORD record = current;
    if (damageCase.where == Where::Middle) {
        record = CRegView::NO_RECORD;
        for (int row = index->GetCount() / 2; row < index->GetCount() && record == CRegView::NO_RECORD; ++row) {
            const DWORD candidate = index->GetEntNo(row);
            CEnt* ent = animals.GetEnt(candidate);
            if (row > index->FindPosition(current) + 1 && ent != nullptr &&
                (damageCase.damage != Damage::LinkOutOfRange || !ent->IsFieldMissing(a_refanimal_father)))
                record = candidate;
        }
    }
    ASSERT_NE(record, CRegView::NO_RECORD);
    std::string file = FileBytes(path);
    EntryInFile entry;
    ASSERT_TRUE(DamageRecord(file, animals, record, damageCase.damage, entry)) << "the record has no such byte";
    const bool removed = damageCase.damage != Damage::LinkOutOfRange;
    EXPECT_EQ(ReadsInFile(file, animals, entry), !removed) << "the record reads only when its link is damaged";
    const std::string damaged = SampleScratch((std::string("damaged-") + damageCase.name + ".gzk").c_str());
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << file;

    // What a repair leaves of the kennel: every other record as it was, with the defaults
    // of the fields it left missing (the repair gives them), and links to the damaged
    // record cleared (for the link, only that link); the indexes hold the same records,
    // those sorted by a cleared link in another order.
    for (int r = 0; r < saved->GetRegCount(); ++r) {
        CReg& reg = *saved->GetReg(r);
        const CRegMap& numbers = reg.GetAllocationMap();
        for (DWORD n = numbers.FindNextSet(0); n < NO_RECORD; n = numbers.FindNextSet(n + 1))
            reg.GetConfig()->ApplyDefaults(reg.GetEnt(n));
    }
    saved->SetModifiedFlag(FALSE);
    KennelContents expected = ContentsOf(*saved);
    const std::string own = "1/" + std::to_string(record) + "/";
    for (auto it = expected.values.begin(); it != expected.values.end();) {
        const bool link = it->first.rfind(own + std::to_string(int(a_refanimal_father)) + " ", 0) == 0;
        if (removed && it->first.rfind(own, 0) == 0) {
            it = expected.values.erase(it);
            continue;
        }
        if (!removed && link)
            it->second = "(not set)";
        ++it;
    }
    if (removed) {
        for (int r = 0; r < saved->GetRegCount(); ++r) {
            CReg& reg = *saved->GetReg(r);
            const CFieldArray& links = reg.GetConfig()->GetRefFields();
            const CRegMap& numbers = reg.GetAllocationMap();
            for (DWORD n = numbers.FindNextSet(0); n < NO_RECORD; n = numbers.FindNextSet(n + 1)) {
                for (INT_PTR i = 0; i < links.GetSize(); ++i) {
                    const auto* link = dynamic_cast<const CRefFieldVal*>(reg.GetEnt(n)->FindFieldVal(links[i]));
                    if (link == nullptr || link->IsNotSet() || link->m_value != record ||
                        reg.GetLinkedRegister(links[i]) != &animals)
                        continue;
                    const std::string key =
                        std::to_string(r) + "/" + std::to_string(n) + "/" + std::to_string(int(links[i]));
                    expected.values[key + " read alone"] = "(not set)";
                    expected.values[key + " in its record"] = "(not set)";
                }
            }
        }
        for (auto& [name, numbers] : expected.indexes)
            if (name.rfind("1/", 0) == 0)
                std::erase(numbers, record);
    }
    for (auto& [name, numbers] : expected.indexes)
        std::sort(numbers.begin(), numbers.end());

    // Opened as a breeder opens a database.
    CountDamagedRecordBoxes();
    OpenFromTheMenu(*frame, damaged);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(std::string(doc->GetPathName()), damaged);
    EXPECT_TRUE(frame->IsWindowVisible());
    view = DamagedKennelView(*frame);
    ASSERT_NE(view, nullptr);
    CRegIndexColumnListWnd& list = view->m_wndList;
    const int row = list.FindRecordRow(record);
    ASSERT_GE(row, 0);
    if (damageCase.where == Where::Current) {
        EXPECT_EQ(view->GetCurrentRecordNo(), record);
        EXPECT_EQ(m_boxes, removed ? 1 : 0) << "the damaged record shown at the start is told of once";
    } else {
        EXPECT_LE(m_boxes, 1);
        // Down the list with the arrow key until the damaged record is current.
        CString title;
        frame->GetWindowText(title);
        list.SetFocus();
        for (int guard = 0; guard < 100 && view->GetCurrentRecordNo() != record; ++guard) {
            ASSERT_TRUE(PressKeyIn(title, Qt::Key_Down));
            AfxPumpUntilIdle();
        }
        ASSERT_EQ(view->GetCurrentRecordNo(), record);
        EXPECT_EQ(m_boxes, removed ? 1 : 0) << "the damaged record is told of once, when it is first read";
    }
    // The program goes on: painting, idle passes and a key more tell nothing new.
    frame->UpdateWindow();
    AfxPumpUntilIdle();
    GrabPicture(*frame, (std::string("damaged_record_") + damageCase.name).c_str());
    EXPECT_EQ(m_boxes, removed ? 1 : 0);
    if (removed) {
        ASSERT_EQ(m_boxTexts.size(), 1u);
        EXPECT_NE(m_boxTexts[0].find("Animals register: record " + std::to_string(record)), std::string::npos)
            << m_boxTexts[0];
        EXPECT_NE(m_boxTexts[0].find("'Repair Database' option on the Database menu"), std::string::npos)
            << m_boxTexts[0];
        EXPECT_TRUE(doc->GetAnimals().IsDamaged(record));
        EXPECT_EQ(CellText(list, row, 0), "Damaged record " + std::to_string(record));
        EXPECT_EQ(CellText(list, row, 1), "");
        // The lower pane shows no values of it, and says why.
        EXPECT_NE(RecordDisplayCaption(*frame).find("damaged"), std::string::npos) << RecordDisplayCaption(*frame);
        // Nothing changes the damaged record; every command's state is asked without a box.
        for (const MenuCommand& command : WindowCommands(frame))
            IsCommandEnabled(*frame, command.id);
        EXPECT_FALSE(IsCommandEnabled(*frame, ID_RECORD_UPDATE));
        EXPECT_FALSE(IsCommandEnabled(*frame, ID_RECORD_DELETE));
        EXPECT_EQ(m_boxes, 1);
    } else {
        EXPECT_FALSE(doc->GetAnimals().IsDamaged(record));
        EXPECT_EQ(CellText(list, row, 0).find("Damaged record"), std::string::npos);
        EXPECT_FALSE(CellText(list, row, 0).empty());
    }
    EXPECT_TRUE(IsCommandEnabled(*frame, ID_REGVIEW_REPAIR_DATABASE));

    // The check and repair, from its menu command.
    std::string repairs;
    AfxPushModalAnswer("This operation will attempt to detect and fix data errors", IDYES);
    AfxPushModalAnswer("Database Repairs", [&repairs](CWnd* dialog) {
        if (auto* list = dynamic_cast<CErrorAndWarningsDlg*>(dialog))
            repairs = LPCTSTR(list->GetPrintText());
        return IDOK;
    });
    frame->SendMessage(WM_COMMAND, ID_REGVIEW_REPAIR_DATABASE, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), removed ? 8 - 1 : 8) << "the repair asked and showed its list";
    const std::string line = removed ? "Animals register: record " + std::to_string(record) + "("
                                     : "Animals: record " + std::to_string(record) + "(";
    EXPECT_NE(repairs.find(line), std::string::npos) << repairs;
    EXPECT_NE(repairs.find(removed ? "damaged - removed" : "link - cleared"), std::string::npos) << repairs;
    EXPECT_EQ(doc->GetAnimals().IsAllocated(record), !removed);
    EXPECT_EQ(doc->GetAnimals().GetDamagedCount(), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(m_boxes, removed ? 1 : 0);

    // Saved and opened again: every other record as it was.
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    AfxPumpUntilIdle();
    EXPECT_FALSE(doc->IsModified());
    OpenFromTheMenu(*frame, damaged);
    auto* reopened = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    KennelContents repaired = ContentsOf(*reopened);
    for (auto& [name, numbers] : repaired.indexes)
        std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(Differences(expected, repaired), "");
    EXPECT_EQ(reopened->GetAnimals().GetDamagedCount(), 0);
    EXPECT_EQ(m_boxes, removed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedRecord,
    ::testing::Values(DamageCase{"TokenReferenceOfTheCurrentRecord", Damage::TokenReference, Where::Current},
                      DamageCase{"LayoutByteOfTheCurrentRecord", Damage::LayoutByte, Where::Current},
                      DamageCase{"PresenceBitsOfTheCurrentRecord", Damage::PresenceBits, Where::Current},
                      DamageCase{"EntryHeadOfTheCurrentRecord", Damage::EntryHead, Where::Current},
                      DamageCase{"TokenReferenceInTheMiddle", Damage::TokenReference, Where::Middle},
                      DamageCase{"LayoutByteInTheMiddle", Damage::LayoutByte, Where::Middle},
                      DamageCase{"LinkOutOfRangeInTheMiddle", Damage::LinkOutOfRange, Where::Middle}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

} // namespace
