// Settings functions: each module keeps its settings in program variables
// and owns one function that moves them between the registry (window NULL)
// or a settings dialog's copies (window given) and the variables.
#pragma once

#include "foundation/named_string_map.h"
#include "platform/core/afx.h"

class CWnd;

typedef BOOL (*SettingsCallback)(CWnd* window, BOOL load);

// Set when a settings dialog really changed a named setting; cleared by a save.
extern BOOL g_bSettingsChanged;
// How many callbacks have been run for loading.
extern int g_nSettingsCallbacksLoaded;

void AddSettingsCallback(SettingsCallback callback);
int GetSettingsCallbackCount();
// Load: runs the callbacks not loaded yet; save: runs all of them.
void RunSettingsCallbacks(BOOL load);

class CSettingsCtrls {
public:
    explicit CSettingsCtrls(SettingsCallback callback = nullptr) : m_pCallback(callback) {}
    virtual ~CSettingsCtrls() = default;
    virtual BOOL Exchange(CWnd* window, BOOL load);
    SettingsCallback m_pCallback;
};

// ---- assign helpers: TRUE when the variable changed; `mark` sets g_bSettingsChanged.
BOOL AssignSettingInt(int* variable, int value, BOOL mark);
BOOL AssignSettingValue(DWORD* variable, DWORD value, BOOL mark);
BOOL AssignSettingString(CString* variable, const char* value, BOOL mark);
BOOL AssignSettingIntMap(CNamedIntMap* variable, const CNamedIntMap& value, BOOL mark);
BOOL AssignSettingStringMap(CNamedStringMap* variable, const CNamedStringMap& value, BOOL mark);
BOOL AssignSettingStringArray(CStringArray* variable, const CStringArray& value, BOOL mark);

// ---- exchange helpers: (changed flag or NULL, load, section, entry, default,
// program variable, dialog copy or NULL)
void ExchangeIntSetting(BOOL* changed, BOOL load, const char* section, const char* entry, int defaultValue,
                        int* variable, int* copy);
void ExchangeIntTextSetting(BOOL* changed, BOOL load, const char* section, const char* entry, DWORD defaultValue,
                            DWORD* variable, DWORD* copy);
void ExchangeStringSetting(BOOL* changed, BOOL load, const char* section, const char* entry, const char* defaultValue,
                           CString* variable, CString* copy);
void ExchangeObjectSetting(BOOL* changed, BOOL load, const char* section, const char* entry, CNamedIntMap* variable,
                           CNamedIntMap* copy);
void ExchangeMapSetting(BOOL* changed, BOOL load, const char* section, const char* entry, CNamedStringMap* variable,
                        CNamedStringMap* copy);
void ExchangeStringArraySetting(BOOL* changed, BOOL load, const char* section, const char* entry,
                                CStringArray* variable, CStringArray* copy);
