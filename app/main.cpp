#include "app/kn_app.h"
#include "app/version.h"
#include "platform/core/process_heap.h"

#include <cstdio>
#include <cstring>

namespace {

// The one application object, made before the program starts.
CKnApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // Answered before anything needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", StirpexVersionText());
            return 0;
        }
    }
    SetProcessHeapPolicy();
    return AfxWinMain(argc, argv);
}
