/*
 * Raises errors in two forms: a CPromptException on the heap, whose catcher has to dispose of it,
 * and a formatted CString thrown by value.
 */
#include "foundation/prompt_exception.h"

#include <cstdarg>

IMPLEMENT_DYNAMIC(CPromptException, CException)

CPromptException::CPromptException(UINT messageId, int code) : m_nMessageId(messageId), m_nCode(code) {}

CPromptException::~CPromptException() = default;

void CPromptException::GetMessageText(CString& text, const char* argument) const
{
    CString resource;
    // A resource that can't be loaded leaves the text empty, so with code 2 the whole message is "
    // (2)".
    text.Empty();
    if (resource.LoadString(m_nMessageId)) {
        // Single-argument resource formatting: every "%1" takes the argument.
        resource.Replace("%1", argument != nullptr ? argument : "");
        text = resource;
    }
    if (m_nCode >= 0)
        text.AppendFormat(" (%d)", m_nCode);
}

void ThrowPromptException(UINT messageId, int code) { throw new CPromptException(messageId, code); }

void ThrowTextException(const char* format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    throw text;
}
