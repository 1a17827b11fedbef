// The text a message box shows, read back for the words a test looks for.
#pragma once

#include <string>

// The text with the line breaks a box puts into a long path (after a "/" or "\") taken
// out again: where a path is broken depends on the length of the scratch folder's name.
inline std::string WithPathsJoined(std::string text)
{
    std::string joined;
    joined.reserve(text.size());
    for (char ch : text) {
        if (ch == '\n' && !joined.empty() && (joined.back() == '/' || joined.back() == '\\'))
            continue;
        joined += ch;
    }
    return joined;
}
