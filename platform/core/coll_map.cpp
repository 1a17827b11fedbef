/*
 * Registers the map classes with the run-time type system and hashes text keys byte by byte, each
 * step taking 33 times the running hash plus the byte.
 */
#include "platform/core/coll_map.h"

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

UINT AfxHashText(LPCTSTR key)
{
    UINT hash = 0;
    if (key != nullptr)
        for (const auto* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
            hash = (hash << 5) + hash + *p;
    return hash;
}
