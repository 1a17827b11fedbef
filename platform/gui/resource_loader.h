// Compiling a resource script at run time (tests and tools): its resources
// and strings are registered as the build-time compiler's would be.
#pragma once

#include "platform/core/core.h"

// includeRoot: the folder that #include names and the platform headers are
// relative to (the source tree). FALSE with the message in *pError when the
// script has an error.
BOOL AfxRegisterResourceScript(LPCTSTR lpszScript, LPCTSTR lpszIncludeRoot, CString* pError = nullptr);
