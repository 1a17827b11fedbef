// The printers' paper sources: the slots a printer reports become its bins (after
// "Automatically Select"), the printer's settings dialog offers them, the record keeps
// the choice by key and number, and a job asks CUPS for the chosen slot.
#include "platform/gui/paper_sources.h"
#include "platform/gui/printers.h"

#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Pins down how a printer's paper slots become numbered sources and how a choice survives. The
// fixture swaps a made-up printer into the global test printers, and the capability queries, the
// settings dialog and the job options are then asked about it by name. The dialog test is one long
// chain: a default record is edited through the dialog, and that edited record feeds each later
// step, so its steps can't be reordered. The list test works on bare slots and needs no printer.
const char kLaser[] = "Kennel Laser";
const char kLaserDialog[] = "Kennel Laser Document Properties";

// Four slots give four bins: the automatic slot folds into the leading "Automatically Select", and
// the other three follow in this order. The expected counts, name offsets and key presses below
// all depend on that.
std::vector<PaperSlot> LaserSlots()
{
    return {{"auto", "Automatic"}, {"tray-1", "Tray 1"}, {"manual", "Manual Feed"}, {"by-pass-tray", ""}};
}

// With DM_OUT_BUFFER alone and no input record, the call fills the block with the printer's
// defaults and opens no dialog.
std::vector<BYTE> LaserDefaults()
{
    std::vector<BYTE> block(kDevModeFullSize);
    // A writable copy, because DocumentProperties takes the device name as a non-const pointer.
    char name[] = "Kennel Laser";
    // EXPECT rather than ASSERT: the ASSERT macros return without a value, which a function
    // returning a vector can't do.
    EXPECT_EQ(IDOK, DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(block.data()), nullptr,
                                       DM_OUT_BUFFER));
    return block;
}

class PaperSources : public ::testing::Test {
protected:
    void SetUp() override { AfxSetTestPrinters({{kLaser, LaserSlots()}}); }
    // The test printers are global, so they are emptied again to keep this one out of other tests.
    void TearDown() override { AfxSetTestPrinters({}); }
};

TEST(PaperSourceList, TheReportedSlotsFollowAutomaticallySelect)
{
    const struct {
        const char* name;
        std::vector<PaperSlot> inputSlots;
        std::vector<std::string> offered; // name/key
    } cases[] = {
        {"no inputSlots", {}, {"Automatically Select/"}},
        {"named inputSlots in the printer's order",
         {{"tray-2", "Tray 2"}, {"tray-1", "Tray 1"}},
         {"Automatically Select/", "Tray 2/tray-2", "Tray 1/tray-1"}},
        {"the printer's own automatic slot is Automatically Select",
         {{"auto", "Automatic"}, {"manual", "Manual"}},
         {"Automatically Select/", "Manual/manual"}},
        {"a slot without a name shows its key",
         {{"by-pass-tray", ""}},
         {"Automatically Select/", "by-pass-tray/by-pass-tray"}},
        {"a key met twice is offered once",
         {{"tray-1", "Tray 1"}, {"tray-1", "Upper"}, {"", "Nameless"}},
         {"Automatically Select/", "Tray 1/tray-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the last row, "Tray 1" is kept under tray-1, "Upper" is dropped because its key is
        // already taken, and the slot with no key is left out.
        const std::vector<PaperSource> sources = MakePaperSources(c.inputSlots);
        std::vector<std::string> offered;
        for (const PaperSource& source : sources)
            offered.push_back(std::string(source.name) + "/" + std::string(source.key));
        EXPECT_EQ(c.offered, offered);
        ASSERT_FALSE(sources.empty());
        EXPECT_EQ(DMBIN_AUTO, sources[0].code);
        // Windows keeps bin numbers from DMBIN_USER up for a device's own bins. The inner loop
        // starts at 0, so each slot is also compared with the automatic entry.
        for (size_t i = 1; i < sources.size(); ++i) {
            EXPECT_GE(sources[i].code, DMBIN_USER);
            for (size_t k = 0; k < i; ++k)
                EXPECT_NE(sources[k].code, sources[i].code);
        }
    }
    // a slot keeps its number whatever else the printer reports
    const short alone = MakePaperSources({{"manual", "Manual"}})[1].code;
    // The slot sits at index 1 in one list and index 3 in the other, so a number taken from the
    // position would differ and a stored record would point at another tray.
    EXPECT_EQ(alone, MakePaperSources({{"tray-1", "Tray 1"}, {"tray-2", "Tray 2"}, {"manual", "Manual"}})[3].code);
}

TEST_F(PaperSources, ThePrintersBinsAreItsSources)
{
    // A null output buffer asks only for the count, which sizes the buffers below.
    ASSERT_EQ(4, DeviceCapabilities(kLaser, "FILE:", DC_BINS, nullptr, nullptr));
    std::vector<WORD> codes(4);
    // DC_BINNAMES writes fixed fields of 24 characters, so the names start at 0, 24, 48 and 72.
    std::vector<char> names(24 * 4);
    ASSERT_EQ(4, DeviceCapabilities(kLaser, "FILE:", DC_BINS, reinterpret_cast<LPSTR>(codes.data()), nullptr));
    ASSERT_EQ(4, DeviceCapabilities(kLaser, "FILE:", DC_BINNAMES, names.data(), nullptr));
    EXPECT_EQ(DMBIN_AUTO, codes[0]);
    EXPECT_STREQ("Automatically Select", &names[0]);
    EXPECT_STREQ("Tray 1", &names[24]);
    EXPECT_STREQ("Manual Feed", &names[48]);
    EXPECT_STREQ("by-pass-tray", &names[72]);
    const std::vector<PaperSource> sources = GetPaperSources(kLaser);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(WORD(sources[size_t(i)].code), codes[size_t(i)]);
    // the PDF printer has the one source
    ASSERT_EQ(1, DeviceCapabilities(PDF_PRINTER_NAME, "FILE:", DC_BINNAMES, names.data(), nullptr));
    EXPECT_STREQ("Automatically Select", &names[0]);
    // the test printer is listed, before the PDF printer
    const std::vector<PrinterDescription> printers = GetPrinterList();
    // Stops here on a short list, since size() - 2 would wrap around.
    ASSERT_GE(printers.size(), 2u);
    EXPECT_STREQ(kLaser, printers[printers.size() - 2].name);
}

TEST_F(PaperSources, TheSettingsDialogOffersTheSourcesAndTheRecordKeepsTheChoice)
{
    std::vector<BYTE> record = LaserDefaults();
    auto* dm = reinterpret_cast<DEVMODE*>(record.data());
    // a new record leaves the printer to choose
    EXPECT_EQ(DMBIN_AUTO, dm->dmDefaultSource);
    // Null stands for the automatic choice, and the job then carries no paper source option at
    // all.
    EXPECT_EQ(nullptr, FindPaperSource(GetPaperSources(kLaser), dm));
    EXPECT_TRUE(PaperSourceJobOptions(kLaser, dm).empty());

    // The user opens the printer's settings, goes to the paper source with its mnemonic,
    // takes the second source below and presses Enter.
    static QStringList s_offered;
    static QString s_shownFirst;
    // The lambda captures nothing and so reports through statics, which outlive one run of the
    // test and must be emptied first.
    s_offered.clear();
    // Queued before the call, because DocumentProperties returns only once the dialog has closed.
    AfxPushPrinterPropertiesUser([] {
        QWidget* dialog = VisibleWindowTitled(kLaserDialog);
        ASSERT_NE(dialog, nullptr);
        PumpEventsFor(30);
        // The mnemonic moves the focus to the combo box, which is how the test finds it without
        // knowing the dialog's members.
        PressKeyIn(kLaserDialog, Qt::Key_U, Qt::AltModifier);
        auto* combo = qobject_cast<QComboBox*>(dialog->focusWidget());
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            s_offered << combo->itemText(i);
        // Read before the arrow keys change it. Two presses of Down then go from index 0 to index
        // 2, "Manual Feed".
        s_shownFirst = combo->currentText();
        PressKeyIn(kLaserDialog, Qt::Key_Down);
        PressKeyIn(kLaserDialog, Qt::Key_Down);
        dialog->grab().save(QString::fromStdString(PicturePath("printer_settings_paper_source.png")));
        PressKeyIn(kLaserDialog, Qt::Key_Return);
    });
    std::vector<BYTE> edited(kDevModeFullSize);
    char name[] = "Kennel Laser";
    ASSERT_EQ(IDOK, DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(edited.data()), dm,
                                       DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER));
    EXPECT_EQ((QStringList{"Automatically Select", "Tray 1", "Manual Feed", "by-pass-tray"}), s_offered);
    EXPECT_EQ("Automatically Select", s_shownFirst);
    auto* chosen = reinterpret_cast<DEVMODE*>(edited.data());
    ASSERT_TRUE(IsValidDevMode(chosen, kDevModeFullSize));
    const PaperSource* source = FindPaperSource(GetPaperSources(kLaser), chosen);
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ("Manual Feed", source->name);
    EXPECT_EQ(source->code, chosen->dmDefaultSource);
    const std::vector<PaperSlot> options = PaperSourceJobOptions(kLaser, chosen);
    ASSERT_EQ(1u, options.size());
    EXPECT_STREQ("media-source", options[0].first);
    EXPECT_STREQ("manual", options[0].second);

    // Opened again on the record, the dialog shows the choice; Esc keeps the record.
    AfxPushPrinterPropertiesUser([] {
        QWidget* dialog = VisibleWindowTitled(kLaserDialog);
        ASSERT_NE(dialog, nullptr);
        PressKeyIn(kLaserDialog, Qt::Key_U, Qt::AltModifier);
        auto* combo = qobject_cast<QComboBox*>(dialog->focusWidget());
        ASSERT_NE(combo, nullptr);
        s_shownFirst = combo->currentText();
        PressKeyIn(kLaserDialog, Qt::Key_Escape);
    });
    // Starts as a copy of the edited record, so the comparison below shows that a cancelled call
    // wrote nothing to its output.
    std::vector<BYTE> again(edited);
    EXPECT_EQ(IDCANCEL, DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(again.data()), chosen,
                                           DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER));
    EXPECT_EQ("Manual Feed", s_shownFirst);
    EXPECT_EQ(edited, again);

    // The record read back through the printer's settings keeps the source.
    std::vector<BYTE> merged(kDevModeFullSize);
    // Without DM_IN_PROMPT no dialog opens, so no user is queued for this call.
    ASSERT_EQ(IDOK, DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(merged.data()), chosen,
                                       DM_IN_BUFFER | DM_OUT_BUFFER));
    EXPECT_EQ(options, PaperSourceJobOptions(kLaser, reinterpret_cast<DEVMODE*>(merged.data())));

    // The printer's slots change: the record still finds its slot by key; a slot the
    // printer no longer has leaves the choice to the printer.
    AfxSetTestPrinters({{kLaser, {{"manual", "Manual"}, {"tray-3", "Tray 3"}}}});
    // The slot now has another name and another place in the list, yet the job option is the same,
    // because the key "manual" still matches.
    EXPECT_EQ(options, PaperSourceJobOptions(kLaser, chosen));
    AfxSetTestPrinters({{kLaser, {{"tray-3", "Tray 3"}}}});
    EXPECT_TRUE(PaperSourceJobOptions(kLaser, chosen).empty());
    EXPECT_TRUE(PaperSourceJobOptions(PDF_PRINTER_NAME, chosen).empty());
}

} // namespace
