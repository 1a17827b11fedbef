// Everything of the platform core: include this rather than the single headers.
#pragma once

#include "platform/core/win_types.h"
#include "platform/core/geometry.h"
#include "platform/core/win_string.h"
#include "platform/core/object.h"
#include "platform/core/exception.h"
#include "platform/core/file.h"
#include "platform/core/mem_file.h"
#include "platform/core/stdio_file.h"
#include "platform/core/archive.h"
#include "platform/core/coll_array.h"
#include "platform/core/win_error.h"
#include "platform/core/system_time.h"
#include "platform/core/registry.h"
#include "platform/core/profile.h"
#include "platform/core/win_resource.h"
#include "platform/core/system_profile.h"
