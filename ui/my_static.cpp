/*
 * Lets a static control delete itself after its window is destroyed.
 */
#include "ui/my_static.h"

IMPLEMENT_DYNAMIC(CMyStatic, CStatic)

void CMyStatic::PostNcDestroy()
{
    CStatic::PostNcDestroy();
    // Nothing may touch the object after this, so it comes last.
    if (m_bAutoDelete)
        delete this;
}
