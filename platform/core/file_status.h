// CFileStatus: what CFile::GetStatus tells about a file.
#pragma once

#include "platform/core/time_value.h"
#include "platform/core/win_types.h"

struct CFileStatus {
    CTime m_ctime; // status change time (Linux has no creation time)
    CTime m_mtime; // last modification
    CTime m_atime; // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    BYTE m_padding = 0;
    TCHAR m_szFullName[MAX_PATH] = {}; // absolute path, Windows-1252
};
