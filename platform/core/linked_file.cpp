#include "platform/core/linked_file.h"

#include "platform/core/native_path_text.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Where the link `path` leads, one step; empty when it is no link.
std::string LinkTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::string();
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t nRead = ::readlink(path.c_str(), target.data(), target.size());
    if (nRead <= 0 || static_cast<std::size_t>(nRead) >= target.size())
        return std::string();
    target.resize(static_cast<std::size_t>(nRead));
    if (target[0] == '/')
        return target;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

} // namespace

std::string LinkedFilePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::string current = path;
    for (int nLinks = 0;; ++nLinks) {
        if (std::string real = RealPath(current); !real.empty())
            return real;
        // Not there: a link may still lead to the name a new file is to take.
        std::string next = LinkTarget(current);
        if (next.empty())
            break;
        if (nLinks == kMostLinks)
            return path;
        current = std::move(next);
    }
    const std::size_t slash = current.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : current.substr(0, slash);
    const std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
    const std::string realFolder = RealPath(folder.empty() ? std::string("/") : folder);
    if (realFolder.empty() || name.empty() || name == "." || name == "..")
        return path;
    return realFolder + (realFolder == "/" ? "" : "/") + name;
}

CString LinkedFilePath(LPCTSTR pszPath)
{
    const std::string path = Cp1252ToUtf8(pszPath != nullptr ? pszPath : "");
    return CStringFromUtf8(LinkedFilePath(path));
}

CString AfxResolvedPath(LPCTSTR pszPath)
{
    const std::string path = Cp1252ToUtf8(pszPath != nullptr ? pszPath : "");
    if (path.empty())
        return CString();
    std::string resolved = LinkedFilePath(path);
    // Where the file really is cannot be named in the program's text: the path as given
    // still leads there.
    if (!AfxPathFromNative(resolved).IsWhole())
        resolved = path;
    if (!resolved.empty() && resolved[0] != '/') {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder) != nullptr)
            resolved = std::string(folder) + (std::string(folder) == "/" ? "" : "/") + resolved;
    }
    return CStringFromUtf8(resolved);
}
