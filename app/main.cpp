#include "app/version.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", StirpexVersionText());
            return 0;
        }
    }
    // The main window is not there yet: say which program this is and stop.
    std::printf("%s\n", StirpexVersionText());
    return 0;
}
