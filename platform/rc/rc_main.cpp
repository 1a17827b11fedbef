// The resource compiler: reads one resource script and writes the C++ source
// that registers its resources at start-up (see platform/rc/resource_script.h).
//
//   stirpex_rc <script.rc> <output.cpp> <include root> [<depfile>]
#include "platform/rc/resource_script.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: stirpex_rc <script.rc> <output.cpp> <include root> [<depfile>]\n";
        return 2;
    }
    std::string script = argv[1];
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::cerr << script << ": cannot read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string dir = script.find('/') != std::string::npos ? script.substr(0, script.rfind('/')) : ".";
    rc::Output out;
    std::string error;
    if (!rc::Compile(text.str(), dir, argv[3], out, error)) {
        std::cerr << script << ": " << error << "\n";
        return 1;
    }
    std::string source = rc::GenerateSource(out, script.substr(script.rfind('/') + 1));
    // Rewrite the output only when it changes, so that nothing recompiles needlessly.
    std::ifstream old(argv[2], std::ios::binary);
    std::ostringstream oldText;
    if (old)
        oldText << old.rdbuf();
    if (!old || oldText.str() != source) {
        std::ofstream o(argv[2], std::ios::binary | std::ios::trunc);
        o << source;
        if (!o) {
            std::cerr << argv[2] << ": cannot write\n";
            return 1;
        }
    }
    if (argc > 4) {
        std::ofstream d(argv[4], std::ios::trunc);
        d << argv[2] << ":";
        for (const std::string& dep : out.dependencies)
            d << " \\\n  " << dep;
        d << "\n";
    }
    return 0;
}
