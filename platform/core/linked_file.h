// The file a path leads to: where a file reached through a symbolic link (in a shared or
// synchronised folder, say) really is. Everything that writes, marks or keeps versions of
// a user's file works on that place, so that the link stays a link and the file it leads
// to gets the changes.
#pragma once

#include "platform/core/win_string.h"

#include <string>

// The path with every link followed (those of its folders too) and "." and ".." resolved,
// made absolute. A file not there yet, or a link to one not there yet, is named in the
// real place of the folder it would be in. A path that cannot be followed (a loop of
// links, a folder that is not there) stays as given. Paths in the file system's own text.
std::string LinkedFilePath(const std::string& path);
// The same for a path in the program's text.
CString LinkedFilePath(LPCTSTR pszPath);
// The path of the file a path names for everything that reads, writes or marks it: the
// file it leads to (LinkedFilePath), always whole. Where it cannot be followed it is made
// whole from the current folder without touching its "." and ".." (a link before a ".."
// decides where that leads, never the text): nothing can be written there then, and a
// later try resolves it as the kernel does.
CString AfxResolvedPath(LPCTSTR pszPath);
