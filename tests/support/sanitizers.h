// Whether the test program runs under AddressSanitizer (scripts/sanitize.sh):
// the few checks that cannot run there skip, saying why.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define STIRPEX_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STIRPEX_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef STIRPEX_UNDER_ADDRESS_SANITIZER
#define STIRPEX_UNDER_ADDRESS_SANITIZER 0
#endif

constexpr bool kUnderAddressSanitizer = STIRPEX_UNDER_ADDRESS_SANITIZER != 0;
