// Helpers of the storage and field tests: archives over memory, and checks of the
// prompt exceptions that readers raise.
#pragma once

#include "platform/core/afx.h"
#include "platform/core/archive.h"
#include "platform/core/mem_file.h"
#include "platform/core/win_resource.h"
#include "ui/prompt_exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Bytes = std::vector<BYTE>;

inline Bytes StoreToBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

inline void LoadFromBytes(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    BYTE dummy = 0;
    CMemFile file(bytes.empty() ? &dummy : bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Outcome of a read: 0 when it succeeded, else the prompt message id (with the code),
// or -1 for an archive exception, -2 for a memory exception, -3 for anything else.
struct ReadOutcome
{
    long long id = 0;
    int code = 0;
    CString text;
};

inline ReadOutcome TryLoad(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    ReadOutcome out;
    try
    {
        LoadFromBytes(bytes, read);
    }
    catch (CPromptException* e)
    {
        out.id = e->m_nMessageId;
        out.code = e->m_nCode;
        AfxGetStringResource(e->m_nMessageId, out.text);
        e->Delete();
    }
    catch (CArchiveException* e)
    {
        out.id = -1;
        e->Delete();
    }
    catch (CMemoryException* e)
    {
        out.id = -2;
        e->Delete();
    }
    catch (CException* e)
    {
        out.id = -3;
        e->Delete();
    }
    return out;
}

inline void PutWord(Bytes& b, size_t at, WORD v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

inline void PutDWord(Bytes& b, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}
