/*
 * Answers which mount holds a path, what drive type that mount counts as, and which mounts hold a
 * user's files. FindMountOfPath scans the system's mount table for one path, and
 * GetDriveTypeOfPath passes its result to DriveTypeOfMount. ListMountedDrives reads the same table
 * into a text that ParseMountedDrives filters, so the filter also works on a text from elsewhere.
 * Both readers decode the mount names with Unescape before comparing them. No state is kept
 * between calls: the table is read afresh for each question.
 */
#include "foundation/mount_points.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// /proc/self/mounts writes blanks and the like in names as octal escapes.
std::string Unescape(const char* text)
{
    // A blank comes as "\040": (0 << 6) | (4 << 3) | 0 = 32. The digit tests stop at the first
    // mismatch, so a backslash near the end never reads past the NUL and is copied as it stands.
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '\\' && p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' && p[3] <= '7') {
            out += static_cast<char>(((p[1] - '0') << 6) | ((p[2] - '0') << 3) | (p[3] - '0'));
            // Skips the three digits; the loop's own step then passes the backslash.
            p += 3;
        } else {
            out += *p;
        }
    }
    return out;
}

bool IsUnder(const std::string& path, const std::string& mount)
{
    // The root needs its own case: "/usr" has no '/' just after the prefix "/", so the general
    // rule would refuse it.
    if (mount == "/")
        return true;
    // The prefix must end at a whole name: "/home" holds "/home" and "/home/a", but not
    // "/homework".
    return path.compare(0, mount.size(), mount) == 0 && (path.size() == mount.size() || path[mount.size()] == '/');
}

bool TypeIn(const char* type, const char* const* list)
{
    for (; *list != nullptr; ++list)
        if (strcmp(type, *list) == 0)
            return true;
    return false;
}

} // namespace

BOOL FindMountOfPath(const char* path, CString* mountPoint, CString* fsType)
{
    // On each FALSE return both outputs keep their old values; either pointer may be null when the
    // caller does not need it.
    if (path == nullptr || path[0] != '/')
        return FALSE;
    const std::string target = CStringToUtf8(CString(path));
    FILE* mounts = fopen("/proc/self/mounts", "r");
    if (mounts == nullptr)
        return FALSE;
    std::string best, bestType;
    char line[4096];
    while (fgets(line, sizeof(line), mounts) != nullptr) {
        char device[1024], dir[2048], type[256];
        // Each width is one less than its buffer, which leaves room for the NUL. A line with fewer
        // than three fields is skipped.
        if (sscanf(line, "%1023s %2047s %255s", device, dir, type) != 3)
            continue;
        std::string mount = Unescape(dir);
        // later mounts over the same point hide the earlier ones
        if (IsUnder(target, mount) && mount.size() >= best.size()) {
            best = mount;
            bestType = type;
        }
    }
    fclose(mounts);
    if (best.empty())
        return FALSE;
    if (mountPoint != nullptr)
        *mountPoint = CStringFromUtf8(best);
    if (fsType != nullptr)
        *fsType = bestType.c_str();
    return TRUE;
}

UINT DriveTypeOfMount(const char* mountPoint, const char* fsType)
{
    // The three lists end with a null pointer, which is where TypeIn stops.
    static const char* const s_network[] = {"nfs",       "nfs4",           "cifs",  "smb3",        "smbfs",
                                            "sshfs",     "fuse.sshfs",     "9p",    "afs",         "ceph",
                                            "glusterfs", "fuse.glusterfs", "davfs", "fuse.rclone", nullptr};
    static const char* const s_optical[] = {"iso9660", "udf", nullptr};
    static const char* const s_memory[] = {"tmpfs", "ramfs", nullptr};
    const char* type = fsType != nullptr ? fsType : "";
    const char* mount = mountPoint != nullptr ? mountPoint : "";
    // The order of the tests decides mixed cases: an sshfs mount under /media/ is remote and an
    // iso9660 disc there is a CD-ROM, but a tmpfs there is removable, because the place is tested
    // before the memory types. What matches nothing, null arguments included, is fixed.
    if (TypeIn(type, s_network))
        return DRIVE_REMOTE;
    if (TypeIn(type, s_optical))
        return DRIVE_CDROM;
    if (strncmp(mount, "/media/", 7) == 0 || strncmp(mount, "/run/media/", 11) == 0)
        return DRIVE_REMOVABLE;
    if (TypeIn(type, s_memory))
        return DRIVE_RAMDISK;
    return DRIVE_FIXED;
}

UINT GetDriveTypeOfPath(const char* path)
{
    // Tested here as well because FindMountOfPath gives the same FALSE for a bad path and for an
    // unreadable table, while the callers get two different types.
    if (path == nullptr || path[0] != '/')
        return DRIVE_NO_ROOT_DIR;
    CString mount, type;
    if (!FindMountOfPath(path, &mount, &type))
        return DRIVE_UNKNOWN;
    return DriveTypeOfMount(mount, type);
}

namespace {

bool IsSystemFolder(const std::string& mount)
{
    static const char* const s_system[] = {"/proc",           "/sys", "/dev", "/run", "/boot", "/snap",
                                           "/var/lib/docker", nullptr};
    // Must come before the loop, where "/run" would also cover the removable media under it.
    if (strncmp(mount.c_str(), "/run/media/", 11) == 0)
        return false;
    for (const char* const* folder = s_system; *folder != nullptr; ++folder)
        if (IsUnder(mount, *folder))
            return true;
    return false;
}

} // namespace

void ParseMountedDrives(const char* pszMountTable, std::vector<CMountedDrive>& drives)
{
    drives.clear();
    std::map<std::string, CMountedDrive> byPoint;
    const char* line = pszMountTable != nullptr ? pszMountTable : "";
    while (*line != '\0') {
        const char* end = strchr(line, '\n');
        // The last line may lack its newline; it then runs to the NUL, and the step below lands on
        // that NUL and ends the loop.
        const std::string text(line, end != nullptr ? static_cast<size_t>(end - line) : strlen(line));
        line = end != nullptr ? end + 1 : line + text.size();
        char device[1024], dir[2048], type[256];
        if (text.size() >= 4096 || sscanf(text.c_str(), "%1023s %2047s %255s", device, dir, type) != 3)
            continue;
        const std::string mount = Unescape(dir);
        const UINT driveType = DriveTypeOfMount(mount.c_str(), type);
        const bool fromDevice = strncmp(device, "/dev/", 5) == 0;
        const bool keep =
            (fromDevice || driveType == DRIVE_REMOTE || driveType == DRIVE_CDROM || driveType == DRIVE_REMOVABLE) &&
            !IsSystemFolder(mount);
        if (!keep) {
            // A later mount hides the earlier one even when it is not kept itself: /dev/sdb1 on
            // /mnt/a followed by tmpfs on /mnt/a leaves no drive there.
            byPoint.erase(mount);
            continue;
        }
        CMountedDrive drive;
        drive.mountPoint = CStringFromUtf8(mount);
        drive.device = CStringFromUtf8(Unescape(device));
        drive.fsType = type;
        drive.driveType = driveType;
        byPoint[mount] = drive;
    }
    // The map is sorted by mount point, which gives the result its order.
    for (auto& [point, drive] : byPoint)
        drives.push_back(drive);
}

void ListMountedDrives(std::vector<CMountedDrive>& drives)
{
    drives.clear();
    FILE* mounts = fopen("/proc/self/mounts", "r");
    if (mounts == nullptr)
        return;
    // The table is read line by line, at most 64 KB of lines of at most 4 KB.
    std::string table;
    char line[4096];
    // A line longer than the buffer comes in pieces, which the appending joins again, so that
    // ParseMountedDrives can judge its whole length.
    while (table.size() < 65536 && fgets(line, sizeof(line), mounts) != nullptr)
        table += line;
    fclose(mounts);
    ParseMountedDrives(table.c_str(), drives);
}
