// Private: what the two metafile kinds share: the set of live metafile
// objects behind their handles, reading a metafile file, copying its bytes.
// Included only by platform/gui .cpp files.
#pragma once

#include "platform/core/win_string.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

template <typename T>
class MetafileStore {
public:
    T* Of(const void* handle)
    {
        auto* m = static_cast<T*>(const_cast<void*>(handle));
        return m_live.count(m) ? m : nullptr;
    }
    void Add(T* m) { m_live.insert(m); }
    bool Delete(const void* handle)
    {
        T* m = Of(handle);
        if (!m)
            return false;
        m_live.erase(m);
        delete m;
        return true;
    }

private:
    std::set<T*> m_live;
};

// The bytes of a file of at most 256 MB; false when it cannot be read.
inline bool ReadMetafileBytes(LPCSTR path, QByteArray& out)
{
    if (!path)
        return false;
    QFile f(QString::fromStdString(Cp1252ToUtf8(path)));
    if (!f.open(QIODevice::ReadOnly) || f.size() > (256 << 20))
        return false;
    out = f.readAll();
    return true;
}

// GetMetaFileBitsEx and its kin: the size with no buffer, else the bytes copied.
inline UINT CopyMetafileBytes(const std::vector<BYTE>& bytes, UINT size, void* out)
{
    if (!out)
        return static_cast<UINT>(bytes.size());
    UINT n = std::min<UINT>(size, static_cast<UINT>(bytes.size()));
    std::memcpy(out, bytes.data(), n);
    return n;
}
