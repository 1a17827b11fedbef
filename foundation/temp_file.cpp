#include "foundation/temp_file.h"

#include "foundation/byte_buffer.h"
#include "foundation/path_utils.h"

#include <cstdio>

namespace {

DWORD s_nProcessId = 0;
CString* s_pTempFolder = nullptr;

// The live holders; a free slot holds NULL. Grows by 8 slots.
CTempFile** s_ppHolders = nullptr;
int s_nSlots = 0;

CString& TempFolderText()
{
    // never destroyed: holders in static objects may still ask at exit
    if (s_pTempFolder == nullptr)
        s_pTempFolder = new CString;
    return *s_pTempFolder;
}

int TakeSlot(CTempFile* holder)
{
    for (int i = 0; i < s_nSlots; ++i) {
        if (s_ppHolders[i] == nullptr) {
            s_ppHolders[i] = holder;
            return i;
        }
    }
    int slot = s_nSlots;
    s_ppHolders =
        static_cast<CTempFile**>(ReallocOrThrow(s_ppHolders, sizeof(CTempFile*) * static_cast<size_t>(s_nSlots + 8)));
    for (int i = 0; i < 8; ++i)
        s_ppHolders[s_nSlots + i] = nullptr;
    s_nSlots += 8;
    s_ppHolders[slot] = holder;
    return slot;
}

} // namespace

// Writes a file holding its own path into the folder and deletes it again.
static bool CanUseTempFolder(const CString& folder)
{
    CString name;
    name.Format("_SXRUDAVID_%d.tmp", static_cast<int>(s_nProcessId));
    CString testFile = CombinePath(folder, name);
    if (folder.IsEmpty() || FileExists(testFile) || IsFolder(testFile))
        return false;
    std::FILE* file = std::fopen(CStringToUtf8(testFile).c_str(), "w");
    if (file == nullptr)
        return false;
    const bool written = std::fprintf(file, "%s\n", static_cast<const char*>(testFile)) > 0;
    if (std::fclose(file) != 0 || !written) {
        DeleteFile(testFile);
        return false;
    }
    DeleteFile(testFile);
    return !FileExists(testFile);
}

BOOL SettleTempFolder()
{
    s_nProcessId = GetCurrentProcessId();
    char buffer[MAX_PATH] = {};
    CString folder = GetTempPath(MAX_PATH, buffer) > 0 ? NormaliseFolderPath(buffer) : CString();
    const BOOL bUsable = CanUseTempFolder(folder);
    if (!bUsable)
        folder = NormaliseFolderPath("/tmp");
    TempFolderText() = folder;
    return bUsable;
}

const CString& GetTempFilesFolder()
{
    if (TempFolderText().IsEmpty())
        SettleTempFolder();
    return TempFolderText();
}

CTempFile::CTempFile() : m_nSlot(TakeSlot(this)) {}

CTempFile::CTempFile(const char* extension) : m_nSlot(TakeSlot(this)) { MakeTempFileName(extension); }

void CTempFile::MakeTempFileName(const char* extension)
{
    if (!m_strName.IsEmpty())
        return;
    const CString& folder = GetTempFilesFolder();
    m_strName.Format("%s/_sx%d_%d.%s", static_cast<const char*>(folder), static_cast<int>(s_nProcessId), m_nSlot,
                     extension != nullptr && *extension != '\0' ? extension : "tmp");
    if (folder == "/")
        m_strName.Delete(0);
}

CTempFile::~CTempFile()
{
    if (!m_strName.IsEmpty()) {
        if (FileExists(m_strName))
            DeleteFile(m_strName);
        else if (IsFolder(m_strName))
            DeleteFolderContents(m_strName);
    }
    if (s_ppHolders != nullptr && m_nSlot >= 0 && m_nSlot < s_nSlots && s_ppHolders[m_nSlot] == this)
        s_ppHolders[m_nSlot] = nullptr;
}

void FreeTempFileList()
{
    free(s_ppHolders);
    s_ppHolders = nullptr;
    s_nSlots = 0;
}
