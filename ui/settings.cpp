#include "ui/settings.h"

#include "foundation/profile_storage.h"
#include "platform/core/profile.h"
#include "platform/core/registry.h"

BOOL g_bSettingsChanged = FALSE;
int g_nSettingsCallbacksLoaded = 0;

namespace {

CArray<SettingsCallback, SettingsCallback>& Callbacks()
{
    static CArray<SettingsCallback, SettingsCallback> callbacks;
    return callbacks;
}

template <class T>
BOOL AssignIfDifferent(T* variable, const T& value, BOOL mark, bool equal)
{
    if (equal)
        return FALSE;
    if (mark)
        g_bSettingsChanged = TRUE;
    *variable = value;
    return TRUE;
}

BOOL StringArraysEqual(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (a[i] != b[i])
            return FALSE;
    }
    return TRUE;
}

} // namespace

void AddSettingsCallback(SettingsCallback callback) { Callbacks().Add(callback); }

int GetSettingsCallbackCount() { return static_cast<int>(Callbacks().GetSize()); }

void RunSettingsCallbacks(BOOL load)
{
    auto& callbacks = Callbacks();
    if (load) {
        // Entries appended since the last load run only.
        for (int i = g_nSettingsCallbacksLoaded; i < static_cast<int>(callbacks.GetSize()); ++i)
            callbacks[i](nullptr, TRUE);
        g_nSettingsCallbacksLoaded = static_cast<int>(callbacks.GetSize());
    } else {
        // Every setting stored reaches the settings file in one write.
        const CRegistryBatch batch;
        for (int i = 0; i < static_cast<int>(callbacks.GetSize()); ++i)
            callbacks[i](nullptr, FALSE);
        g_bSettingsChanged = FALSE;
    }
}

BOOL CSettingsCtrls::Exchange(CWnd* window, BOOL load)
{
    return m_pCallback != nullptr ? m_pCallback(window, load) : 0;
}

// ------------------------------------------------------------------ assign helpers

BOOL AssignSettingInt(int* variable, int value, BOOL mark)
{
    return AssignIfDifferent(variable, value, mark, *variable == value);
}

BOOL AssignSettingValue(DWORD* variable, DWORD value, BOOL mark)
{
    return AssignIfDifferent(variable, value, mark, *variable == value);
}

BOOL AssignSettingString(CString* variable, const char* value, BOOL mark)
{
    CString text(value != nullptr ? value : "");
    return AssignIfDifferent(variable, text, mark, *variable == text);
}

BOOL AssignSettingIntMap(CNamedIntMap* variable, const CNamedIntMap& value, BOOL mark)
{
    return AssignIfDifferent(variable, value, mark, *variable == value);
}

BOOL AssignSettingStringMap(CNamedStringMap* variable, const CNamedStringMap& value, BOOL mark)
{
    return AssignIfDifferent(variable, value, mark, *variable == value);
}

BOOL AssignSettingStringArray(CStringArray* variable, const CStringArray& value, BOOL mark)
{
    if (StringArraysEqual(*variable, value))
        return FALSE;
    if (mark)
        g_bSettingsChanged = TRUE;
    CopyStringArray(*variable, value);
    return TRUE;
}

// ------------------------------------------------------------------ exchange helpers

namespace {

// The dialog half of every exchange helper; FALSE when no copy was given.
template <class T, class Assign>
BOOL ExchangeWithCopy(BOOL* changed, BOOL load, const char* entry, T* variable, T* copy, Assign assign)
{
    if (copy == nullptr)
        return FALSE;
    if (load) {
        *copy = *variable;
    } else if (assign(variable, *copy, entry != nullptr) && changed != nullptr) {
        *changed = TRUE;
    }
    return TRUE;
}

} // namespace

void ExchangeIntSetting(BOOL* changed, BOOL load, const char* section, const char* entry, int defaultValue,
                        int* variable, int* copy)
{
    if (ExchangeWithCopy(changed, load, entry, variable, copy, AssignSettingInt))
        return;
    if (load)
        *variable = static_cast<int>(AfxProfileGetInt(section, entry, defaultValue));
    else
        AfxProfileWriteInt(section, entry, *variable);
}

void ExchangeIntTextSetting(BOOL* changed, BOOL load, const char* section, const char* entry, DWORD defaultValue,
                            DWORD* variable, DWORD* copy)
{
    if (ExchangeWithCopy(changed, load, entry, variable, copy, AssignSettingValue))
        return;
    if (load)
        *variable = static_cast<DWORD>(GetProfileIntText(section, entry, static_cast<int>(defaultValue)));
    else
        WriteProfileIntText(section, entry, static_cast<int>(*variable));
}

void ExchangeStringSetting(BOOL* changed, BOOL load, const char* section, const char* entry, const char* defaultValue,
                           CString* variable, CString* copy)
{
    if (ExchangeWithCopy(changed, load, entry, variable, copy,
                         [](CString* v, const CString& c, BOOL mark) { return AssignSettingString(v, c, mark); }))
        return;
    if (load)
        *variable = AfxProfileGetString(section, entry, defaultValue);
    else
        AfxProfileWriteString(section, entry, *variable);
}

void ExchangeObjectSetting(BOOL* changed, BOOL load, const char* section, const char* entry, CNamedIntMap* variable,
                           CNamedIntMap* copy)
{
    if (ExchangeWithCopy(changed, load, entry, variable, copy, AssignSettingIntMap))
        return;
    if (load)
        GetProfileIntMap(section, entry, nullptr, *variable);
    else
        WriteProfileIntMap(section, entry, *variable);
}

void ExchangeMapSetting(BOOL* changed, BOOL load, const char* section, const char* entry, CNamedStringMap* variable,
                        CNamedStringMap* copy)
{
    if (ExchangeWithCopy(changed, load, entry, variable, copy, AssignSettingStringMap))
        return;
    if (load)
        GetProfileStringMap(section, entry, nullptr, *variable);
    else
        WriteProfileStringMap(section, entry, *variable);
}

void ExchangeStringArraySetting(BOOL* changed, BOOL load, const char* section, const char* entry,
                                CStringArray* variable, CStringArray* copy)
{
    if (copy != nullptr) {
        if (load)
            CopyStringArray(*copy, *variable);
        else if (AssignSettingStringArray(variable, *copy, entry != nullptr) && changed != nullptr)
            *changed = TRUE;
        return;
    }
    if (load)
        GetProfileStringArray(section, entry, nullptr, *variable);
    else
        WriteProfileStringArray(section, entry, *variable);
}
