/*
 * Defines the shared version level, which starts at its highest value.
 */
#include "foundation/windows_version.h"

int g_nWindowsVersionCode = 9;
