// Writes the guides that come with the program (the tutorials and the user guide,
// in British and American wording) into the folder given (the program's own
// folder), at build time, from the guides' text, with the pictures of the
// windows their steps open drawn by the program itself:
//
//     stirpex_guides <guides.txt> <folder of the program> <folder of the pictures>
//                    <folder of the session's documents>
//
// The program starts as it starts for a user, without a display, over a new
// database of the sample data; the pictures are kept in the folder of the
// pictures with a list of what each window shows (guide_window_session.h), and
// the files its steps choose and save in the documents' folder. The terms are
// the program's own, never a user's: the build runs it with settings of its own.
#include "app/guides/guide_window_session.h"
#include "app/kn_app.h"
#include "platform/core/win_string.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/wnd.h"
#include "render/guide_text.h"
#include "render/guide_window_pictures.h"
#include "render/guide_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CGuidesApp : public CKnApp {
public:
    BOOL InitInstance() override
    {
        if (__argc != 5) {
            std::fprintf(stderr,
                         "usage: %s <guides.txt> <folder of the program> <folder of the pictures> <folder of the "
                         "session's documents>\n",
                         __argc > 0 ? __argv[0] : "");
            m_nResult = 2;
            return FALSE;
        }
        const std::string textPath = __argv[1];
        const CString programFolder = CStringFromUtf8(__argv[2]);
        const CString picturesFolder = CStringFromUtf8(__argv[3]);
        const CString documentsFolder = CStringFromUtf8(__argv[4]);
        std::ifstream file(textPath, std::ios::binary);
        std::ostringstream source;
        if (!file.is_open() || !(source << file.rdbuf())) {
            std::fprintf(stderr, "cannot read %s\n", textPath.c_str());
            return FALSE;
        }
        CGuideText text;
        CString error;
        if (!text.Parse(source.str().c_str(), error)) {
            std::fprintf(stderr, "%s: %s\n", textPath.c_str(), static_cast<LPCTSTR>(error));
            return FALSE;
        }

        // The program's start-up without a command line of its own: the arguments
        // above name no database.
        __argc = 1;
        CWinApp::InitInstance();
        SetUpSettingsAndWording();
        FindProgramFiles();
        if (!LoadSettingsAndTables()) {
            std::fprintf(stderr, "the program's settings and tables did not load\n");
            return FALSE;
        }
        AddDatabaseTemplate();

        CGuideWindowPictures pictures;
        // The build's folders (the session's documents are in them) stay out of the
        // pictures, by the names given and by the names they resolve to.
        std::vector<CString> buildFolders;
        for (const CString& folder : {programFolder, documentsFolder}) {
            std::error_code failed;
            const std::filesystem::path resolved = std::filesystem::weakly_canonical(CStringToUtf8(folder), failed);
            buildFolders.push_back(folder);
            if (!failed)
                buildFolders.push_back(CStringFromUtf8(resolved.string().c_str()));
        }
        pictures.SetPrivateFolders(buildFolders);
        CGuideWindowSession session(picturesFolder, documentsFolder);
        const BOOL drawn = session.DrawWindows(pictures, error);
        if (!drawn)
            std::fprintf(stderr, "the windows of the guides: %s\n", CStringToUtf8(error).c_str());
        CString failed;
        if (drawn && !WriteProgramGuides(text, pictures, programFolder, failed)) {
            std::fprintf(stderr, "cannot write %s\n", CStringToUtf8(failed).c_str());
            return FALSE;
        }
        m_nResult = drawn ? 0 : 1;
        return FALSE;
    }
    int ExitInstance() override
    {
        CKnApp::ExitInstance();
        return m_nResult;
    }

private:
    int m_nResult = 1;
};

CGuidesApp s_app;

} // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
