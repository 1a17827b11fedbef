#include "app/command_line_usage.h"
#include "app/kn_app.h"
#include "platform/core/process_heap.h"

#include <cstdio>

namespace {

// The one application object, made before the program starts.
CKnApp theApp;

} // namespace

int main(int argc, char** argv)
{
    // Answered before anything needs a display.
    if (AnswerWithoutStarting(argc, argv, stdout))
        return 0;
    SetProcessHeapPolicy();
    return AfxWinMain(argc, argv);
}
