#include "ui/message_box.h"

#include "platform/gui/window_api.h"

int RunMessageBoxDialog(CWnd* parent, const char* text, const char* caption, UINT type,
                        int extCode, int* showAgain, UINT* defaultAnswer)
{
    UNUSED(parent);
    UNUSED(extCode);
    *showAgain = -1 == *showAgain ? -1 : 1;
    *defaultAnswer = GetMessageBoxDefaultAnswer(type, extCode);
    return ::MessageBox(NULL, text, caption, type);
}
