// A database read from arbitrary bytes as an open reads a file (CRegDoc::ReadWholeFile):
// the document header, the register-document block, the collections and the registers,
// then written again. Damage must end in the program's refusal or a sound document, and
// nothing may be asked in the middle of a read.
#include "document/kn_doc.h"
#include "platform/core/mem_file.h"
#include "storage/record_engine_ui.h"
#include "ui/message_box.h"

#include <cstdlib>
#include <vector>

namespace {

// A read asks nothing: what needs the user comes back as findings.
class CNoBoxes : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CNoBoxes s_noBoxes;
    SetAppMessageBoxHandler(&s_noBoxes);
    // The engine's plain user interface shows nothing.
    static CRecordEngineUi s_quiet;
    InstallRecordEngineUi(&s_quiet);
    std::vector<BYTE> bytes(data, data + size);
    BYTE empty = 0;
    CMemFile file(bytes.empty() ? &empty : bytes.data(), UINT(bytes.size()));
    CKnDoc doc;
    if (!doc.ReadWholeFile(file, "fuzz.stx", CDatabaseReadOptions()).IsRead())
        return 0;
    CMemFile written;
    try {
        CArchive ar(&written, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
