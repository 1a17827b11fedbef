/*
 * Switches one thread, one strtod call or the whole process to the "C" locale; the first two share
 * one locale object.
 */
#include "platform/core/c_locale.h"

#include <clocale>
#include <cstdlib>
#include <initializer_list>

namespace {

locale_t ClassicLocale()
{
    // Made on first use and kept for the life of the process, so a saved handle to it stays valid.
    static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

} // namespace

// uselocale returns the thread's former locale, so scopes nest if they end in reverse order on the
// thread that made them.
CClassicLocaleScope::CClassicLocaleScope() : m_previous(::uselocale(ClassicLocale())) {}

CClassicLocaleScope::~CClassicLocaleScope() { ::uselocale(m_previous); }

double AfxStrToD(const char* text, char** end) { return ::strtod_l(text, end, ClassicLocale()); }

void AfxUseClassicCRuntimeLocale()
{
    for (int category : {LC_NUMERIC, LC_TIME, LC_MONETARY, LC_COLLATE})
        std::setlocale(category, "C");
}
