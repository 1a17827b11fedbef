// Window placements kept in the registry, and the base of objects that
// exchange their own state with a registry key.
#pragma once

#include "platform/core/afx.h"

class CWnd;
class CRegistryKey;

// Placement kinds: 0 full placement; 1 position only ("TopLeft"); 2 full,
// centred when no position is known.
#define PLACEMENT_FULL 0
#define PLACEMENT_POSITION 1
#define PLACEMENT_FULL_CENTRED 2

class CWindowPlacement : public CObject {
    DECLARE_DYNAMIC(CWindowPlacement)
public:
    CWindowPlacement();

    BOOL CaptureFromWindow(CWnd* window, int kind);
    BOOL Exchange(BOOL save, CRegistryKey* key, int kind);
    // The show command used, or -1 when only the position was handled.
    int ApplyToWindow(CWnd* window, int kind);

    RECT m_rectDefault;
    int m_nDefaultShowCmd;
    // left and top both -1: no position known.
    RECT m_rect;
    BOOL m_bMinimised;
    BOOL m_bMaximised;
};

class CRegPersistObject : public CObject {
    DECLARE_DYNAMIC(CRegPersistObject)
public:
    virtual BOOL ExchangeWithRegistry(BOOL save, CRegistryKey* key, void* unused) = 0;
};

// One value in either direction; only failed writes clear *ok.
BOOL ExchangeRegInt(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, int* value, int defaultValue);
BOOL ExchangeRegIntInRange(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, int* value, int minValue,
                           int maxValue, int defaultValue);
BOOL ExchangeRegString(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, CString* value,
                       const char* defaultValue);
