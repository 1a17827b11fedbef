// A database read from arbitrary bytes: the document header, the register-document
// block, the collections and the registers, then written again. Damage must end in the
// program's exception or a sound document.
#include "document/kn_doc.h"
#include "storage/record_engine_ui.h"
#include "storage/reg_errors.h"
#include "tests/fuzz/fuzz_archive.h"
#include "ui/message_box.h"

namespace {

// Old files ask whether to go on (No would end the program) or tell that they are old:
// every box is answered Yes.
class CAnswerYes : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char*, const char*, UINT, UINT, int, int, const char*) override { return IDYES; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CAnswerYes s_answers;
    SetAppMessageBoxHandler(&s_answers);
    // The engine's plain user interface shows nothing.
    static CRecordEngineUi s_quiet;
    InstallRecordEngineUi(&s_quiet);
    CKnDoc doc;
    BOOL bLoaded = FALSE;
    FuzzLoad(data, size, [&](CArchive& ar) {
        doc.Serialize(ar);
        bLoaded = TRUE;
    });
    if (bLoaded) {
        CMemFile file;
        try {
            CArchive ar(&file, CArchive::store);
            doc.Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    return 0;
}
