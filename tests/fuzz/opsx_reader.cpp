// The interchange (OPSX) reader on arbitrary bytes: every record it completes is made
// into the values of the program's record types. Bad bytes must end in the reader's
// error or its end, never in a crash, a hang or unbounded memory.
#include "interchange/opsx_reader.h"
#include "document/kn_doc.h"
#include "foundation/term_definitions.h"
#include "records/record_types.h"
#include "tests/fuzz/fuzz_hosts.h"

#include <memory>

namespace {

struct CReaderHosts {
    std::unique_ptr<CKnDoc> pDoc;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CReaderHosts& hosts = HostsKeptUntilExit<CReaderHosts>([](CReaderHosts& made) {
        if (GetDefaultTerminologyMap() == nullptr) {
            InitTerminology();
            SetProductTerms();
        }
        DefineRecordTypes();
        made.pDoc = std::make_unique<CKnDoc>();
        made.pDoc->NotifyLoaded();
        made.pDoc->InitRegistersByEntityType();
    });
    COpsxReader reader(*hosts.pDoc, TRUE, nullptr);
    reader.OpenBytes(reinterpret_cast<const char*>(data), size);
    CString strError;
    while (reader.ReadNext(strError) == COpsxReader::READ_RECORD)
        reader.TakeRecord();
    return 0;
}
