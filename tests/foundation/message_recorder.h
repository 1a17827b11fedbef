// Catches the program's message boxes during a test: each text is kept and
// answered with IDOK, so nothing waits for a user.
#pragma once

#include "ui/message_box.h"

#include <string>
#include <vector>

class MessageRecorder : public CAppMessageBoxHandler {
public:
    MessageRecorder() { m_previous = SetAppMessageBoxHandler(this); }
    ~MessageRecorder() override { SetAppMessageBoxHandler(m_previous); }
    int AppMessageBox(const char* text, const char*, UINT, UINT, int, int, const char*) override
    {
        texts.push_back(text != nullptr ? text : "");
        return 1;
    }
    std::vector<std::string> texts;

private:
    CAppMessageBoxHandler* m_previous = nullptr;
};
