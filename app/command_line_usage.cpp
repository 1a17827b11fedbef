/*
 * Recognises switches on the command line and answers the version and help requests, which need
 * nothing from the running program. AnswerWithoutStarting passes each argument through
 * CommandLineSwitchText, which strips the switch mark or returns null for a path or database name,
 * and compares the rest without regard to letter case.
 */
#include "app/command_line_usage.h"

#include "app/version.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Kept beside CKnCommandLineInfo::ParseParam, which reads every switch named here.
const char kUsage[] = "Usage: stirpex [switch ...] [database]\n"
                      "\n"
                      "Starts Stirpex with the database named (a .gzk file), else with the database\n"
                      "used last (unless the preferences say not to) or a new one. Started again\n"
                      "while it runs, the program brings the running copy forward, hands it the\n"
                      "database named (which it opens, or the new start says why not) and ends.\n"
                      "\n"
                      "A switch starts with \"-\", \"--\" or \"/\", in any letter case. A switch with a\n"
                      "value is one argument, quoted with its value: -\"datadir /home/ann/kennel\".\n"
                      "\n"
                      "  -\"datadir <folder>\"  keep the program's data (its error log among them) in\n"
                      "                       <folder>, which must exist and be writable, rather than\n"
                      "                       in $XDG_DATA_HOME/stirpex\n"
                      "  -\"goto @<file>\"      each later start of the program with a goto switch makes\n"
                      "                       this copy show the record named on the first line of\n"
                      "                       <file>: record type, field and value, as in\n"
                      "                       \"contact Surname Fenwright\"\n"
                      "  -install             set the program up for this user (checks the default\n"
                      "                       printer, keeps the settings) and end\n"
                      "  -resetprinters       drop the printer and paper choices kept in each database\n"
                      "                       opened, rather than checking them\n"
                      "  -disablecheck        do not check the database's indexes in the background\n"
                      "  -forcemainwinsize    open the main window at its standard size, centred, not\n"
                      "                       where it was left\n"
                      "  -sx421breeds         offer the database's breeds and varieties in title case\n"
                      "  -winver=<1..9>       behave as on that Windows version level (drawing, menus,\n"
                      "                       the built-in forms); 9 when not given\n"
                      "  --version            print the version and end\n"
                      "  --help, -h           print this text and end\n";

const char* const kHelpSwitches[] = {"help", "h", "?"};

BOOL IsHelpSwitch(const char* text)
{
    for (const char* form : kHelpSwitches)
        if (strcasecmp(text, form) == 0)
            return TRUE;
    return FALSE;
}

// A parameter that starts with "/" is a path rather than a switch when the part before
// its first blank holds a second "/" or names an existing entry.
BOOL IsPathParameter(const char* parameter)
{
    // For "/datadir /home/ann" the part examined is "/datadir", so the slash in the value does not
    // turn the switch into a path. "/home/ann/a.gzk" has its second slash within that part and is
    // a path.
    const char* blank = std::strchr(parameter, ' ');
    const size_t word = blank != nullptr ? static_cast<size_t>(blank - parameter) : std::strlen(parameter);
    // The search starts after the leading slash and so covers one character less than the word.
    if (std::memchr(parameter + 1, '/', word > 0 ? word - 1 : 0) != nullptr)
        return TRUE;
    // Catches a file directly under the root, such as "/a.gzk", which has no second slash. The
    // whole parameter is looked up, blanks included.
    struct stat status;
    return stat(parameter, &status) == 0;
}

} // namespace

// The result points into the parameter itself, so it lives no longer than that does. "--version"
// and "-version" both give "version"; a lone "-" gives an empty text, which is still a switch and
// not null.
const char* CommandLineSwitchText(const char* parameter)
{
    if (parameter[0] == '-')
        return parameter + (parameter[1] == '-' ? 2 : 1);
    if (parameter[0] == '/' && !IsPathParameter(parameter))
        return parameter + 1;
    return nullptr;
}

BOOL AnswerWithoutStarting(int argc, char** argv, FILE* out)
{
    // Starts at 1 to pass over the program's own name. The first match ends the search, so
    // "--version --help" prints the version alone; other switches and database names are skipped.
    for (int i = 1; i < argc; ++i) {
        const char* text = CommandLineSwitchText(argv[i]);
        if (text == nullptr)
            continue;
        if (strcasecmp(text, "version") == 0) {
            std::fprintf(out, "%s\n", StirpexVersionText());
            return TRUE;
        }
        if (IsHelpSwitch(text)) {
            std::fputs(kUsage, out);
            return TRUE;
        }
    }
    return FALSE;
}
