/*
 * Writes and checks the two-byte header before an optional value; loading rejects an unknown
 * version before it reads the presence byte.
 */
#include "foundation/value_archive.h"

#include "foundation/prompt_exception.h"

void StoreValueHeader(CArchive& ar, BOOL present)
{
    ar << static_cast<BYTE>(0);
    ar << static_cast<BYTE>(present ? 1 : 0);
}

BOOL LoadValueHeader(CArchive& ar, UINT messageId)
{
    BYTE version, present;
    ar >> version;
    if (version != 0)
        ThrowPromptException(messageId, 0);
    ar >> present;
    if (present > 1)
        ThrowPromptException(messageId, 1);
    return present == 1;
}
