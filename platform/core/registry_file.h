// The settings file behind the registry: where it lives, how it is read, and
// how every change reaches the disk safely.
//
// - Location: the file named by $STIRPEX_REGISTRY, else
//   $XDG_CONFIG_HOME/stirpex/registry.txt, else ~/.config/stirpex/registry.txt.
// - Writing: under an exclusive advisory lock (flock on "<file>.lock", beside
//   the file its symbolic links lead to, so that every name of the file takes
//   the same lock) the file is read again, the change is applied to what is on
//   disk now (so two running programs never lose each other's changes), and
//   the whole tree is written to a new temporary file in the same folder,
//   flushed to disk, renamed over the file, and the folder flushed
//   (CSaveFile). A crash at any point leaves either the old or the new file,
//   never a torn one; temporary files left by a crashed writer are removed by
//   the next writer, never one that a write in progress holds. A settings file
//   that is a symbolic link is written through the link: the file it leads
//   to is replaced, the link stays. The lock is waited for a bounded time
//   (a hung copy of the program must not hang this one); then the write
//   fails.
// - Reading: the file is read again whenever it changed on disk (another
//   program wrote it).
// - Damage: a file that cannot be parsed is renamed to
//   "<file>.damaged-YYYYMMDD-HHMMSS" (never deleted), the settings start
//   empty, and the problem is kept for the program to report. When it cannot
//   be renamed it stays as it is: the settings start empty and nothing is
//   written over it.
#pragma once

#include "platform/core/registry_tree.h"

#include <functional>
#include <string>
#include <sys/stat.h>

class RegistryFile {
public:
    RegistryFile() = default;
    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    // Uses `path` from now on (empty: the default location from the
    // environment) and forgets what was loaded.
    void SetPath(const std::string& path);
    const std::string& Path();

    // The tree as it is on disk now (read again when the file changed).
    const RegistryKeyNode& Tree();

    // Applies `change` to the tree as it is on disk and writes the result.
    // `change` returns a Win32 error code and sets `changed`; nothing is
    // written when it fails or changes nothing. Returns the code of `change`,
    // or ERROR_REGISTRY_IO_FAILED when the file could not be written (the
    // tree then stays as it was).
    long Modify(const std::function<long(RegistryKeyNode& root, bool& changed)>& change);

    // A batch of changes: from BeginBatch to the matching EndBatch (batches nest) the
    // file's lock is held, and Modify applies each change to the tree read under it
    // without writing; the outermost EndBatch writes them all in one write and lets
    // the lock go. False from EndBatch when that write failed (counted as a failed
    // write; the tree is read again next time). Without the lock (another copy holds
    // it too long) each change is written on its own as outside a batch.
    void BeginBatch();
    bool EndBatch();
    bool InBatch() const { return m_batchDepth > 0; }

    // The damaged file set aside since the path was set, if any.
    bool WasSetAside() const { return !m_setAsidePath.empty(); }
    const std::string& SetAsidePath() const { return m_setAsidePath; }
    const std::string& DamageReason() const { return m_damageReason; }
    // A damaged file that could not be set aside: it stays, unread and
    // never written over, so the settings cannot be saved.
    bool IsDamagedInPlace() const { return m_damagedInPlace; }
    // The last failure to read or write the file ("" when none).
    const std::string& LastIoError() const { return m_ioError; }
    // How many writes failed since the path was set.
    int FailedWrites() const { return m_failedWrites; }

    // How long a write waits for another program's lock (5 seconds unless a
    // test sets it).
    static void SetLockWait(int milliseconds);

private:
    struct Identity {
        bool exists = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Identity&) const = default;
        static Identity Of(const struct stat& st);
    };

    void ResolvePath();
    // The file that is read and replaced: the path, or where its symbolic
    // links lead.
    std::string TargetPath() const;
    Identity StatFile() const;
    // Reads the file into m_tree; a damaged file is set aside when `locked`
    // (otherwise the caller takes the lock and reads again).
    bool LoadFromDisk(bool locked);
    bool WriteTree(const RegistryKeyNode& tree);
    void SetAside(const std::string& reason);
    int LockFile();

    std::string m_path;
    bool m_pathResolved = false;
    bool m_loaded = false;
    Identity m_identity;
    RegistryKeyNode m_tree;
    std::string m_setAsidePath;
    std::string m_damageReason;
    bool m_damagedInPlace = false;
    std::string m_ioError;
    int m_failedWrites = 0;
    int m_batchDepth = 0;
    int m_batchLock = -1; // the lock's descriptor while a batch holds it
    bool m_batchChanged = false;
};
