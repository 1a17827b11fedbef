// Message ids of the errors raised while reading the document header and the register
// document block (their texts are string resources), thrown as prompt exceptions with a
// code: 1 the block expected was not found, 2 an unsupported (newer or foreign) format.
#pragma once

#include "platform/core/win_types.h"

enum : UINT {
    IDS_APP_DOCUMENT_EXPECTED = 8029,
    IDS_REGISTERS_DOCUMENT_EXPECTED = 8056,
    IDS_UNSUPPORTED_APP_DOCUMENT = 8070,
    IDS_UNSUPPORTED_REGISTERS_DOCUMENT = 8099,
    IDS_WRITTEN_BY_LATER_VERSION = 8114,
};
