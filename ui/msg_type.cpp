#include "ui/msg_type.h"

#include "foundation/profile_storage.h"
#include "foundation/term_expansion.h"
#include "ui/message_box.h"
#include "ui/settings.h"

CMyMsgType::CMyMsgType(const char* key, const char* description, UINT type, int extCode)
    : m_strKey(key != nullptr ? key : ""), m_strDescription(description != nullptr ? description : ""), m_nType(type),
      m_nExtCode(extCode)
{}

CString CMyMsgType::GetTitle() const
{
    int newline = m_strDescription.Find('\n');
    if (newline < 0)
        return m_strDescription;
    CString title = m_strDescription.Mid(newline + 1);
    int next = title.Find('\n');
    if (next >= 0)
        title = title.Left(next);
    return title.IsEmpty() ? m_strDescription : title;
}

CString CMyMsgType::GetSentence() const
{
    int newline = m_strDescription.Find('\n');
    return newline < 0 ? m_strDescription : m_strDescription.Left(newline);
}

COwningObArray& GetMessageTypeRegistry()
{
    static COwningObArray registry;
    return registry;
}

CNamedIntMap& GetMessageTypeStates()
{
    static CNamedIntMap states;
    return states;
}

void RegisterMessageType(const char* key, const char* description, UINT type, int extCode)
{
    CMyMsgType* msgType = new CMyMsgType(key, ExpandTermsText(description), type, extCode);
    GetMessageTypeRegistry().Add(msgType);
}

void GetMessageTypeAnswer(const CNamedIntMap& states, const CMyMsgType& type, BOOL* shown, UINT* answer)
{
    int value = 0;
    if (!states.Lookup(type.m_strKey, value))
        value = 0;
    BOOL isShown;
    UINT assumed;
    if (value != 0) {
        isShown = value > 0;
        assumed = static_cast<UINT>((value > 0 ? value : -value) - 1);
    } else {
        isShown = TRUE;
        assumed = GetMessageBoxDefaultAnswer(type.m_nType, type.m_nExtCode);
    }
    if (shown != nullptr)
        *shown = isShown;
    if (answer != nullptr)
        *answer = assumed;
}

void SetMessageTypeState(CNamedIntMap& states, const CMyMsgType& type, BOOL shown, UINT answer)
{
    if (&states == &GetMessageTypeStates()) {
        BOOL currentShown = TRUE;
        UINT currentAnswer = 0;
        GetMessageTypeAnswer(states, type, &currentShown, &currentAnswer);
        if ((currentShown != FALSE) != (shown != FALSE) || currentAnswer != answer)
            g_bSettingsChanged = TRUE;
    }
    int value = static_cast<int>(answer) + 1;
    states.SetAt(type.m_strKey, shown ? value : -value);
}

BOOL IsMessageTypeEnabled(const char* key, UINT* answer)
{
    int value = 0;
    BOOL shown = TRUE;
    UINT assumed = 0;
    if (key != nullptr && GetMessageTypeStates().Lookup(key, value) && value < 0) {
        shown = FALSE;
        assumed = static_cast<UINT>(-value - 1);
    }
    if (answer != nullptr)
        *answer = assumed;
    return shown;
}

void SuppressMessageType(const char* key, UINT type, int extCode, UINT answer)
{
    CMyMsgType msgType(key, nullptr, type, extCode);
    SetMessageTypeState(GetMessageTypeStates(), msgType, FALSE, answer);
}

BOOL PersistMessageTypeSettings(CWnd* unused, BOOL load)
{
    UNUSED(unused);
    if (load) {
        CNamedIntMap& states = GetMessageTypeStates();
        states.RemoveAll();
        GetProfileIntMap("MessageBoxes", "Settings", nullptr, states);
    } else {
        WriteProfileIntMap("MessageBoxes", "Settings", GetMessageTypeStates());
    }
    return 0;
}
