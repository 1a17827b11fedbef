// The temporary files folder and CTempFile, the name of a temporary file or
// folder that is deleted when its holder is destroyed.
//
// Names are "<folder>/_sx<process id>_<slot>.<extension>": the slot is the
// holder's index in one program-wide table of live holders, so names are
// unique per process and a slot is used again once its holder is gone.
#pragma once

#include "platform/core/core.h"

// Sets the process id and the temporary files folder ($TMPDIR, else /tmp),
// after checking that a file can be written and deleted there; on failure it
// assumes /tmp and answers FALSE. The program's start-up calls GetTempFolder
// (temp_folder_check.h), which warns the user of that.
BOOL SettleTempFolder();
// The folder settled on (worked out on first use, without a warning, when it has
// not been yet).
const CString& GetTempFilesFolder();

class CTempFile {
public:
    CTempFile();
    // As the constructor, then MakeTempFileName(extension).
    explicit CTempFile(const char* extension);
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    // Deletes a plain (not hidden) file of that name, else a folder of that
    // name with everything in it; failures are ignored. Frees the slot.
    ~CTempFile();

    // Sets the name when it is still empty ("tmp" when no extension is given).
    void MakeTempFileName(const char* extension = nullptr);
    const CString& GetName() const { return m_strName; }
    operator const char*() const { return m_strName; }
    int GetSlot() const { return m_nSlot; }

private:
    CString m_strName;
    int m_nSlot;
};

// Frees the table of live holders (at shutdown).
void FreeTempFileList();
