// The printers' paper sources: asked of CUPS (the destination's supported
// "media-source" values, named through the destination's localisation), or given by
// the test printers.
#include "platform/gui/paper_sources.h"

#include "platform/gui/printers.h"

#include <cups/cups.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>

namespace {

// Builds the list of trays a printer offers and ties it to the settings record and the print job.
// GetPaperSources takes slots from a test printer or from CUPS, and MakePaperSources turns them
// into numbered entries. SetDevModePaperSource writes a chosen entry into the record, and
// FindPaperSource reads it back against a fresh list. PaperSourceJobOptions joins both steps when
// a job is sent. The test printers and the recent CUPS answers are static state shared between
// calls.
const char kAutomaticallySelect[] = "Automatically Select";
// What the record's block keeps of a key, its terminating zero included.
constexpr size_t kKeySize = sizeof(DevModeExtra::binName);

// A static inside the function is built at first use, so another file's start-up code may call
// this without depending on initialisation order.
std::vector<TestPrinter>& TestPrinters()
{
    static std::vector<TestPrinter> printers;
    return printers;
}

DevModeExtra* ExtraOf(DEVMODE* dm)
{
    // The block starts directly behind the DEVMODE, so dm must point at a record allocated with
    // room for both; a bare DEVMODE would be read or written past its end.
    return reinterpret_cast<DevModeExtra*>(reinterpret_cast<BYTE*>(dm) + sizeof(DEVMODE));
}
const DevModeExtra* ExtraOf(const DEVMODE* dm)
{
    return reinterpret_cast<const DevModeExtra*>(reinterpret_cast<const BYTE*>(dm) + sizeof(DEVMODE));
}

// The key as the record keeps it: cut to the block's field.
CString StoredKey(const CString& key) { return key.Left(static_cast<int>(kKeySize - 1)); }

// A slot's number follows from its key, so that a record's number still names its slot
// when the printer's list changes; a number taken already moves on to the next free one.
short CodeFor(const CString& key, const std::vector<PaperSource>& taken)
{
    // The codes run from DMBIN_USER to 0x7FFF, the largest positive short: 32767 - 256 + 1 = 32512
    // numbers.
    constexpr unsigned kRange = 0x7FFF - DMBIN_USER + 1;
    unsigned hash = 2166136261u;
    for (int i = 0; i < key.GetLength(); ++i) {
        // Going through unsigned char gives bytes above 127 the same hash whether char is signed
        // or not.
        hash ^= static_cast<unsigned char>(key[i]);
        hash *= 16777619u;
    }
    for (unsigned step = 0;; ++step) {
        // If a key lands on 300 and 300 is taken, the next step tries 301, and after 32767 it
        // wraps round to 256. The slot listed earlier keeps its number, so the order of the slots
        // matters when two keys collide.
        const auto code = static_cast<short>(DMBIN_USER + (hash + step) % kRange);
        bool used = false;
        for (const PaperSource& source : taken)
            used = used || source.code == code;
        if (!used)
            return code;
    }
}

// The slots CUPS reports for a destination; none when it cannot be reached.
std::vector<PaperSlot> AskCups(const char* printerName)
{
    std::vector<PaperSlot> inputSlots;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName, nullptr);
    if (dest == nullptr)
        return inputSlots;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        // A destination without this attribute gives null, which counts as zero slots.
        ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source");
        const int count = supported != nullptr ? ippGetCount(supported) : 0;
        for (int i = 0; i < count; ++i) {
            const char* key = ippGetString(supported, i, nullptr);
            if (key == nullptr || *key == '\0')
                continue;
            const char* shown = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", key);
            // Both texts are copied into CStrings here because the strings belong to the CUPS
            // structures freed below.
            inputSlots.emplace_back(CStringFromUtf8(key), CStringFromUtf8(shown != nullptr ? shown : key));
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return inputSlots;
}

// Asking CUPS takes a while: an answer is kept for a few seconds, as the printer list is.
std::vector<PaperSlot> SlotsOf(const char* printerName)
{
    struct Answer {
        std::chrono::steady_clock::time_point when;
        std::vector<PaperSlot> inputSlots;
    };
    static std::map<std::string, Answer> answers;
    const auto now = std::chrono::steady_clock::now();
    auto found = answers.find(printerName);
    // An empty answer is kept like any other, so an unreachable printer is not asked again within
    // the five seconds either.
    if (found != answers.end() && now - found->second.when < std::chrono::seconds(5))
        return found->second.inputSlots;
    Answer answer{now, AskCups(printerName)};
    answers[printerName] = answer;
    return answer.inputSlots;
}

} // namespace

std::vector<PaperSource> MakePaperSources(const std::vector<PaperSlot>& inputSlots)
{
    std::vector<PaperSource> sources;
    PaperSource automatic;
    automatic.code = DMBIN_AUTO;
    automatic.name = kAutomaticallySelect;
    sources.push_back(automatic);
    for (const PaperSlot& slot : inputSlots) {
        const CString& key = slot.first;
        if (key.IsEmpty() || key == "auto")
            continue;
        // The automatic entry has an empty key and empty slot keys were skipped above, so this
        // comparison can match real slots only.
        bool known = false;
        for (const PaperSource& source : sources)
            known = known || source.key == key;
        if (known)
            continue;
        PaperSource source;
        // CodeFor must see the entries added so far, because they hold the numbers already taken.
        source.code = CodeFor(key, sources);
        source.key = key;
        source.name = slot.second.IsEmpty() ? key : slot.second;
        sources.push_back(source);
    }
    return sources;
}

std::vector<PaperSource> GetPaperSources(LPCSTR printerName)
{
    // These cases return before CUPS is asked.
    if (printerName == nullptr || *printerName == '\0' || std::strcmp(printerName, PDF_PRINTER_NAME) == 0)
        return MakePaperSources({});
    if (const TestPrinter* printer = AfxFindTestPrinter(printerName))
        return MakePaperSources(printer->inputSlots);
    // Only the printers CUPS lists are asked.
    for (const PrinterDescription& printer : GetPrinterList())
        if (printer.name == printerName && !printer.isPdf)
            return MakePaperSources(SlotsOf(printerName));
    return MakePaperSources({});
}

const PaperSource* FindPaperSource(const std::vector<PaperSource>& sources, const DEVMODE* dm)
{
    // Without the DM_DEFAULTSOURCE flag the number in the record has no meaning, so it is not
    // looked at.
    if (dm == nullptr || (dm->dmFields & DM_DEFAULTSOURCE) == 0 || dm->dmDefaultSource == DMBIN_AUTO)
        return nullptr;
    const DevModeExtra* extra = ExtraOf(dm);
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // not read beyond its end.
    const CString key(extra->binName, static_cast<int>(strnlen(extra->binName, kKeySize)));
    // The list's key is cut the same way as the stored one, otherwise a long key would never match
    // its own record. The key goes first because a number may have moved to its neighbour in a
    // collision.
    for (const PaperSource& source : sources)
        if (!source.key.IsEmpty() && StoredKey(source.key) == key)
            return &source;
    for (const PaperSource& source : sources)
        if (!source.key.IsEmpty() && source.code == dm->dmDefaultSource)
            return &source;
    return nullptr;
}

void SetDevModePaperSource(DEVMODE* dm, const PaperSource& source)
{
    dm->dmFields |= DM_DEFAULTSOURCE;
    dm->dmDefaultSource = source.key.IsEmpty() ? static_cast<short>(DMBIN_AUTO) : source.code;
    DevModeExtra* extra = ExtraOf(dm);
    // Clearing the whole field leaves no tail of a longer earlier name and supplies the
    // terminating zero, which the copy below does not write.
    std::memset(extra->binName, 0, kKeySize);
    const CString kept = source.key.IsEmpty() ? CString(kAutomaticallySelect) : StoredKey(source.key);
    std::memcpy(extra->binName, kept.GetString(), static_cast<size_t>(kept.GetLength()));
    // Sealing comes last, after every change to the record.
    SealDevMode(dm);
}

std::vector<PaperSlot> PaperSourceJobOptions(LPCSTR printerName, const DEVMODE* dm)
{
    const std::vector<PaperSource> sources = GetPaperSources(printerName);
    // The result points into the local list, so the key is copied into the returned option before
    // the list goes away. It is the full key from the list, not the cut one in the record.
    const PaperSource* chosen = FindPaperSource(sources, dm);
    if (chosen == nullptr)
        return {};
    return {PaperSlot("media-source", chosen->key)};
}

void AfxSetTestPrinters(const std::vector<TestPrinter>& printers)
{
    // Replacing the list invalidates pointers that AfxFindTestPrinter returned earlier.
    TestPrinters() = printers;
    ForgetPrinterList();
}

const std::vector<TestPrinter>& AfxGetTestPrinters() { return TestPrinters(); }

const TestPrinter* AfxFindTestPrinter(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    for (const TestPrinter& printer : TestPrinters())
        if (printer.name == name)
            return &printer;
    return nullptr;
}
