/*
 * Converts the four values to key text and back, with ToText and FromText sharing one field order.
 */
#include "foundation/int_quad.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/text_utilities.h"

#include <cstring>

CString CIntQuad::ToText() const
{
    return FormatUInt(m_a) + "_" + FormatUInt(m_b) + "_" + TriStateToLetter(m_flag) + "_" + FormatSignedInt(m_d);
}

BOOL CIntQuad::FromText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    // The first three underscores cut the text: "3_0_t_-1" gives "3", "0", "t" and "-1", the last
    // piece running to the end.
    const char* u1 = strchr(text, '_');
    const char* u2 = u1 != nullptr ? strchr(u1 + 1, '_') : nullptr;
    const char* u3 = u2 != nullptr ? strchr(u2 + 1, '_') : nullptr;
    if (u3 == nullptr)
        return FALSE;
    // Parsing into locals lets a bad last piece leave the members untouched.
    UINT a, b;
    int flag, d;
    if (!TryParseUInt(CString(text, static_cast<int>(u1 - text)), &a) ||
        !TryParseUInt(CString(u1 + 1, static_cast<int>(u2 - u1 - 1)), &b) ||
        !ParseTriState(CString(u2 + 1, static_cast<int>(u3 - u2 - 1)), &flag) || !ParseInt(u3 + 1, &d))
        return FALSE;
    m_a = a;
    m_b = b;
    m_flag = flag;
    m_d = d;
    return TRUE;
}
