// Configurable prompts: the registry of known prompt keys and the map of
// their states (shown or not, and the answer assumed while not shown).
#pragma once

#include "foundation/named_string_map.h"
#include "foundation/owning_ob_array.h"

class CWnd;

class CMyMsgType : public CObject {
public:
    CMyMsgType(const char* key, const char* description, UINT type, int extCode);

    CString m_strKey;
    // "sentence\nshort title", terms expanded.
    CString m_strDescription;
    UINT m_nType;
    int m_nExtCode;

    // The second line of the description, or the whole of it when that is empty.
    CString GetTitle() const;
    // The first line of the description.
    CString GetSentence() const;
};

// The registered prompts, in registration order.
COwningObArray& GetMessageTypeRegistry();
// Prompt key -> state: 0 or none shown with the default answer; v > 0 shown
// (answer v-1 remembered); v < 0 not shown, answer -v-1.
CNamedIntMap& GetMessageTypeStates();

void RegisterMessageType(const char* key, const char* description, UINT type, int extCode);
void GetMessageTypeAnswer(const CNamedIntMap& states, const CMyMsgType& type, BOOL* shown, UINT* answer);
void SetMessageTypeState(CNamedIntMap& states, const CMyMsgType& type, BOOL shown, UINT answer);
// Whether the prompt shows; answer 0 when shown, else the assumed answer.
BOOL IsMessageTypeEnabled(const char* key, UINT* answer);
void SuppressMessageType(const char* key, UINT type, int extCode, UINT answer);
// The settings function of the prompt states ("MessageBoxes", "Settings").
BOOL PersistMessageTypeSettings(CWnd* unused, BOOL load);

// The program's prompts: "PromptSaveSettings" (registered with the
// program-wide defaults) and the 29 others (registered right after).
void RegisterSaveSettingsPrompt();
void RegisterProgramPrompts();
