// Errors found deep inside loading, saving and checking code: thrown as a
// heap pointer and shown where a command or the document catches them.
#pragma once

#include "platform/core/exception.h"

class CPromptException : public CException {
    DECLARE_DYNAMIC(CPromptException)
public:
    CPromptException(UINT messageId, int code);
    ~CPromptException() override;

    // The message resource with "%1" replaced by `argument` (usually the file
    // concerned) and, for a code of 0 or more, " (code)" appended.
    void GetMessageText(CString& text, const char* argument) const;

    UINT m_nMessageId;
    // Which check failed (1: the object expected was not found, 2: an
    // unsupported newer format); a negative code is not shown.
    int m_nCode;
};

[[noreturn]] void ThrowPromptException(UINT messageId, int code);

// Throws a formatted CString by value (the picture readers catch it as text).
[[noreturn]] void ThrowTextException(const char* format, ...) __attribute__((format(printf, 1, 2)));
