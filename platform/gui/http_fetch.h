// One short text document fetched over HTTPS: the only network request the
// program makes. The call blocks (pumping events) for at most the time limits
// given, follows no redirect to a less safe address, and refuses an answer
// larger than the limit.
#pragma once

#include "platform/core/core.h"

struct HTTP_FETCH_LIMITS {
    int nConnectMs; // to connect and send the request
    int nReceiveMs; // to receive the whole answer after that
    int nMaxBytes;  // the largest answer taken
};

// FALSE for an address that is not https, any network or HTTP error, a time
// limit passed or an answer over the size limit; otherwise the answer's body
// (UTF-8 or Windows-1252 text) as lines without their line ends.
BOOL AfxFetchHttpsLines(const char* address, const HTTP_FETCH_LIMITS& limits, CStringArray& lines);
