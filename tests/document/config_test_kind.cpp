/*
 * Defines CTestSetting's run-time class once, outside the header tests include.
 */
#include "tests/document/config_test_kind.h"

IMPLEMENT_DYNCREATE(CTestSetting, CConfigObject)
