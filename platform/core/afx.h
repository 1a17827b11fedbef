// The class library's core in one include (same as core.h).
#pragma once

#include "platform/core/core.h"
