// Writes the guides that come with the program (the "First Steps" tutorial and
// the user guide, in British and American wording) into the folder given (the
// program's own folder), at build time, from the guides' text:
//
//     stirpex_guides <guides.txt> <folder of the program>
//
// The terms are the program's own, never a user's: the build runs it with a
// settings file of its own.
#include "foundation/term_definitions.h"
#include "platform/core/win_string.h"
#include "platform/gui/win_app.h"
#include "render/guide_text.h"
#include "render/guide_window_pictures.h"
#include "render/guide_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class CGuidesApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        if (__argc != 3) {
            std::fprintf(stderr, "usage: %s <guides.txt> <folder of the program>\n", __argc > 0 ? __argv[0] : "");
            m_nResult = 2;
            return FALSE;
        }
        std::ifstream file(__argv[1], std::ios::binary);
        std::ostringstream source;
        if (!file.is_open() || !(source << file.rdbuf())) {
            std::fprintf(stderr, "cannot read %s\n", __argv[1]);
            return FALSE;
        }
        CGuideText text;
        CString error;
        if (!text.Parse(source.str().c_str(), error)) {
            std::fprintf(stderr, "%s: %s\n", __argv[1], static_cast<LPCTSTR>(error));
            return FALSE;
        }
        SetProductTerms();
        SetWordingTerms(FALSE);
        InitTerminology();
        // The text places no window yet.
        const CGuideWindowPictures windows;
        CString failed;
        if (!WriteProgramGuides(text, windows, CStringFromUtf8(__argv[2]), failed)) {
            std::fprintf(stderr, "cannot write %s\n", CStringToUtf8(failed).c_str());
            return FALSE;
        }
        m_nResult = 0;
        return FALSE;
    }
    int ExitInstance() override { return m_nResult; }

private:
    int m_nResult = 1;
};

CGuidesApp s_app;

} // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
