// The record lists of the sample kennel show each record's own values: one animal and
// one contact carry a value in every field of their record type, and every column of
// every view of the animals (the main window's list) and of the contacts (the
// "Breeders/Owners" list) is drawn for them and read back against the value stored.
// Every other row shows text exactly where its record has a value; the Sex column
// shows a picture for each sex, known or not.
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "foundation/date_format.h"
#include "record_ui/reg_index_column_list_wnd.h"
#include "records/ents_dlg.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/list_cell_text.h"
#include "tests/app/sample_kennel.h"
#include "tests/records/records_test_util.h"
#include "tests/support/memory_canvas.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// What the filled record holds in each field, and what its cell must read: a text of
// its own per field (so that a column showing another field is caught), a date, a time,
// a count and an amount that differ from field to field, and flags alternating.
struct FilledValues {
    std::map<int, std::string> expected; // exact text of the cell
    std::map<int, BOOL> flags;           // flags: their cell shows the field's word for it
};

FilledValues FillEveryField(CEnt& ent, const std::vector<EField>& kept)
{
    FilledValues filled;
    for (int f = 2; f < FIELD_ID_TABLE_SIZE; ++f) {
        const EField field = static_cast<EField>(f);
        if (!ent.HasField(field) || std::find(kept.begin(), kept.end(), field) != kept.end())
            continue;
        CFieldVal* value = ent.GetFieldVal(field);
        char text[64];
        if (dynamic_cast<CTextFieldVal*>(value) != nullptr) {
            std::snprintf(text, sizeof(text), "Value of field %d", f);
            ent.SetTextField(field, text);
            filled.expected[f] = text;
        } else if (dynamic_cast<CDateFieldVal*>(value) != nullptr) {
            const int day = 1 + f % 28, month = 1 + f % 12, year = 1990 + f;
            ent.SetDateField(field, CDate(year, month, day));
            std::snprintf(text, sizeof(text), "%02d/%02d/%04d", day, month, year);
            filled.expected[f] = text;
        } else if (dynamic_cast<CTimeOfDayFieldVal*>(value) != nullptr) {
            ent.SetTimeField(field, CTimeOfDay(14 * 60 + f % 60));
            std::snprintf(text, sizeof(text), "2:%02dpm", f % 60);
            filled.expected[f] = text;
        } else if (dynamic_cast<CIntFieldVal*>(value) != nullptr) {
            ent.SetIntField(field, 100 + f);
            filled.expected[f] = std::to_string(100 + f);
        } else if (dynamic_cast<CCurrencyFieldVal*>(value) != nullptr) {
            CCurrencyAmount amount;
            amount = DWORD((25u << 24) | UINT(f));
            amount.m_bHasValue = TRUE;
            ent.SetCurrencyField(field, amount);
            filled.expected[f] = std::to_string(f) + ".25"; // after the currency sign
        } else if (dynamic_cast<CBOOLFieldVal*>(value) != nullptr) {
            ent.SetBOOLField(field, f % 2);
            filled.flags[f] = f % 2;
        } else {
            // Links keep the sample's; a kind of value not known here must be looked at.
            EXPECT_NE(dynamic_cast<CRefFieldVal*>(value), nullptr) << "field " << f << " of a kind not filled";
        }
    }
    return filled;
}

CRegView* RecordView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

// The name a link column shows for the linked record: an animal by its title and name,
// a contact by title, forenames and surname.
std::string LinkedName(CKnDoc& doc, EField field, DWORD linked)
{
    const BOOL toContact = field == a_refcontact_breeder || field == a_refcontact_owner;
    CReg& reg = toContact ? doc.GetContacts() : doc.GetAnimals();
    CEnt* ent = reg.GetEnt(linked);
    if (ent == nullptr)
        return std::string();
    const std::vector<EField> parts = toContact ? std::vector<EField>{c_str_title, c_str_forename, c_str_surname}
                                                : std::vector<EField>{a_str_title, a_str_name};
    std::string name;
    for (EField part : parts) {
        const CString text = ent->GetTextField(part);
        if (text.IsEmpty())
            continue;
        if (!name.empty())
            name += " ";
        name += LPCTSTR(text);
    }
    return name;
}

// How many records of the register link to the record through one of the fields.
int CountLinking(CReg& reg, const std::vector<EField>& links, DWORD target)
{
    int count = 0;
    const CRegMap& records = reg.GetAllocationMap();
    for (DWORD n = records.FindNextSet(0); n < NO_RECORD; n = records.FindNextSet(n + 1)) {
        CEnt* ent = reg.GetEnt(n);
        for (EField link : links)
            if (ent != nullptr && !ent->IsFieldMissing(link) && ent->GetRefField(link) == target)
                ++count;
    }
    return count;
}

// Every column of the filled record's row reads its value; every other row shows text in
// a field's column exactly when its record holds a value there.
void ExpectEveryColumnShowsTheRecord(CKnDoc& doc, CReg& reg, CRegIndexColumnListWnd& list, DWORD filledRecord,
                                     const FilledValues& filled)
{
    CRegIndex* index = list.GetIndex();
    ASSERT_NE(index, nullptr);
    SCOPED_TRACE("view '" + std::string(LPCTSTR(index->GetName())) + "'");
    const int columns = static_cast<int>(index->m_columns.GetSize());
    ASSERT_EQ(columns, static_cast<int>(list.m_aColumns.GetSize()));
    const int filledRow = list.FindRecordRow(filledRecord);
    for (int row = 0; row < list.GetRowCount(); ++row) {
        const DWORD record = list.GetRecordNoAt(row);
        CEnt* ent = reg.GetEnt(record);
        ASSERT_NE(ent, nullptr);
        for (int column = 0; column < columns; ++column) {
            const CRegIndexColItem& item = index->m_columns[column];
            const int field = int(item.m_nField);
            const std::string heading = LPCTSTR(list.m_aColumns[column].m_strTitle);
            SCOPED_TRACE("column '" + heading + "', row " + std::to_string(row));
            const std::string shown = CellText(list, row, column);
            if (field == 0) {
                // Output columns: the record number, the contacts' empty attribute list,
                // and the pedigree figures, never blank.
                if (item.m_strText == "<RecordID>")
                    EXPECT_EQ(shown, std::to_string(record));
                else if (item.m_strText == "<Attributes>")
                    EXPECT_EQ(shown, "");
                else
                    EXPECT_NE(shown, "");
                continue;
            }
            if (field == a_flag_male) {
                EXPECT_EQ(shown, "") << "the sex is a picture";
                continue;
            }
            if (field == a_brc_offspring || field == c_brc_bred || field == c_brc_owned) {
                CReg& animals = doc.GetAnimals();
                const int count = field == a_brc_offspring
                                      ? CountLinking(animals, {a_refanimal_father, a_refanimal_mother}, record)
                                  : field == c_brc_bred ? CountLinking(animals, {a_refcontact_breeder}, record)
                                                        : CountLinking(animals, {a_refcontact_owner}, record);
                EXPECT_EQ(shown, count > 0 ? std::to_string(count) : std::string());
                continue;
            }
            if (ent->IsFieldMissing(item.m_nField)) {
                EXPECT_EQ(shown, "") << "no value, no text";
                continue;
            }
            if (field == a_refanimal_father || field == a_refanimal_mother || field == a_refcontact_breeder ||
                field == a_refcontact_owner) {
                EXPECT_EQ(shown, LinkedName(doc, item.m_nField, ent->GetRefField(item.m_nField)));
                continue;
            }
            EXPECT_NE(shown, "") << "a value shows";
            if (row != filledRow)
                continue;
            if (auto flag = filled.flags.find(field); flag != filled.flags.end()) {
                if (field >= g_flag_u1 && field <= g_flag_u5) {
                    EXPECT_EQ(shown, flag->second ? "Yes" : "No");
                }
            } else if (auto value = filled.expected.find(field); value != filled.expected.end()) {
                if (field >= g_currency_u1 && field <= g_currency_u5)
                    EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), value->second.size())), value->second);
                else
                    EXPECT_EQ(shown, value->second);
            }
        }
    }
}

class IndexListCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOldDateFormat = g_strOutputDateFormat;
        g_strOutputDateFormat = "dd/mm/yyyy";
    }
    void TearDown() override { g_strOutputDateFormat = m_strOldDateFormat; }

    CString m_strOldDateFormat;
};

TEST_F(IndexListCells, EveryAnimalViewShowsEachFieldOfTheAnimal)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CRegView* view = RecordView(*frame);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    // The first animal by name has a sire, a dam, a breeder and an owner.
    const DWORD filledRecord = animals.GetIndexByName("")->GetEntNo(0);
    FilledValues filled;
    Update(*doc, animals, filledRecord, [&](CEnt& ent) { filled = FillEveryField(ent, {a_str_name, a_flag_male}); });
    ASSERT_GT(filled.expected.size(), 40u);
    // The search results view, filled by a search as the user runs it.
    AfxPushModalAnswer("Search", [](CWnd* dlg) {
        dlg->SetDlgItemText(IDC_SIMPLE_SEARCH_QUERY, "Larkspur*");
        return PressOk(dlg);
    });
    AfxPushModalAnswer("matching records found", IDOK);
    frame->SendMessage(WM_COMMAND, ID_REGVIEW_SEARCH);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    CRegIndex* results = animals.GetIndexByName("subset");
    ASSERT_NE(results, nullptr);
    EXPECT_GT(results->GetCount(), 20);
    EXPECT_GE(results->m_columns.FindByField(a_flag_male), 0) << "the results show the sex";
    std::vector<std::string> shownViews;
    for (int i = 0; i < animals.GetIndexCount(); ++i) {
        CRegIndex* index = animals.GetIndex(i);
        animals.SetCurrentIndexName(index->GetName());
        view->OnUpdate(nullptr, 4, nullptr);
        AfxPumpUntilIdle();
        if (view->m_wndList.GetIndex() != index)
            continue; // an index the view does not offer
        shownViews.push_back(LPCTSTR(index->GetName()));
        ExpectEveryColumnShowsTheRecord(*doc, animals, view->m_wndList, filledRecord, filled);
    }
    EXPECT_GE(shownViews.size(), 12u) << "the built-in views";
    for (const char* name : {"", "allfields", "userfields", "subset", "bynameplusinbreeding"})
        EXPECT_NE(std::find(shownViews.begin(), shownViews.end(), name), shownViews.end()) << name;
}

TEST_F(IndexListCells, EveryContactViewShowsEachFieldOfTheContact)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& contacts = doc->GetContacts();
    const DWORD filledRecord = contacts.GetAllocationMap().FindNextSet(0);
    FilledValues filled;
    Update(*doc, contacts, filledRecord, [&](CEnt& ent) { filled = FillEveryField(ent, {}); });
    ASSERT_GT(filled.expected.size(), 30u);
    int shownViews = 0;
    AfxPushModalAnswer("Breeders/Owners", [&](CWnd* dlg) {
        auto* list = dynamic_cast<CRegIndexColumnListWnd*>(
            CWnd::FromHandlePermanent(::GetDlgItem(dlg->GetSafeHwnd(), IDC_ENTS_LIST)));
        EXPECT_NE(list, nullptr);
        if (list == nullptr)
            return IDCANCEL;
        for (int i = 0; i < contacts.GetIndexCount(); ++i) {
            list->SetIndex(contacts.GetIndex(i), nullptr);
            ++shownViews;
            ExpectEveryColumnShowsTheRecord(*doc, contacts, *list, filledRecord, filled);
        }
        return IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, ID_ANIMAL_BREEDERS_OWNERS);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_GE(shownViews, 5);
}

// The Sex column draws the female sign, the male sign or a question mark.
TEST_F(IndexListCells, TheSexColumnShowsAPictureForEachSexKnownOrNot)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CRegView* view = RecordView(*frame);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    CRegIndex* byName = animals.GetIndexByName("");
    const DWORD unknown = byName->GetEntNo(1);
    Update(*doc, animals, unknown, [](CEnt& ent) { ent.SetFieldMissing(a_flag_male); });
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 2400, 700);
    animals.SetCurrentIndexName("allfields");
    view->OnUpdate(nullptr, 4, nullptr);
    AfxPumpUntilIdle();
    CRegIndexColumnListWnd& list = view->m_wndList;
    const int sexColumn = list.GetIndex()->m_columns.FindByField(a_flag_male);
    ASSERT_GE(sexColumn, 0);
    const CColumnListWndElt& sex = list.m_aColumns[sexColumn];
    CRect client;
    list.GetClientRect(&client);
    ASSERT_LT(sex.m_xText + sex.m_cx, client.right) << "the Sex column is in view";
    const QImage picture = GrabPicture(list, "sex_column_pictures");
    ASSERT_FALSE(picture.isNull());
    std::map<int, QImage> cellBySex; // -1 unknown, 0 female, 1 male
    for (int row = list.GetTopIndex(); row < list.GetTopIndex() + std::min(list.GetItemCount(), list.m_nRowsFull);
         ++row) {
        if (row == list.GetCurSel())
            continue; // the selected row's colours differ
        RECT rowRect;
        ASSERT_TRUE(list.GetRowRect(&rowRect, row, FALSE));
        const QRect cell(rowRect.left + sex.m_xText + 1, rowRect.top + 1, sex.m_cx - 2,
                         rowRect.bottom - rowRect.top - 2);
        CEnt* ent = animals.GetEnt(list.GetRecordNoAt(row));
        const int kind = ent->IsFieldMissing(a_flag_male) ? -1 : ent->GetBOOLField(a_flag_male) ? 1 : 0;
        EXPECT_GT(InkPixels(picture, cell), 10) << "row " << row << " sex " << kind;
        cellBySex.emplace(kind, picture.copy(cell.adjusted(0, 0, 0, 0)).copy(0, 0, 20, cell.height()));
    }
    ASSERT_EQ(cellBySex.size(), 3u) << "a female, a male and an animal of unknown sex in view";
    EXPECT_NE(cellBySex[0], cellBySex[1]) << "female and male differ";
    EXPECT_NE(cellBySex[-1], cellBySex[0]) << "unknown differs from female";
    EXPECT_NE(cellBySex[-1], cellBySex[1]) << "unknown differs from male";
}

} // namespace
