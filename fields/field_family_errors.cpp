/*
 * Pairs the error ids of the field families' stored data with their English texts by constructing
 * a static array. There is no function to call, as the elements are built during static
 * initialisation. Six families are covered: boolean, currency, date, int, text and time of day.
 * Each has an "expected" and an "unsupported" message for its comparison data and the same two for
 * its match data. These fit the two ids that LoadFamilyHeader takes, the first for a wrong magic
 * byte and the second for a version above the highest.
 */
#include "fields/field_family_errors.h"

#include "platform/core/win_resource.h"

// Nothing in this file reads the array; it is there for the construction of its elements. Keep
// each id beside its own text, since code that raises an error, such as LoadFamilyHeader, passes
// on the id alone.
static AfxStringRegistrar s_messages[] = {
    {IDS_BOOL_FIELD_COMPARE_EXPECTED, "Corrupt file (boolean field comparison data expected)"},
    {IDS_BOOL_FIELD_MATCH_EXPECTED, "Corrupt file (boolean field match data expected)"},
    {IDS_CURRENCY_FIELD_COMPARE_EXPECTED, "Corrupt file (currency field comparison data expected)"},
    {IDS_CURRENCY_FIELD_MATCH_EXPECTED, "Corrupt file (currency field match data expected)"},
    {IDS_DATE_FIELD_COMPARE_EXPECTED, "Corrupt file (date field comparison data expected)"},
    {IDS_DATE_FIELD_MATCH_EXPECTED, "Corrupt file (date field match data expected)"},
    {IDS_INT_FIELD_COMPARE_EXPECTED, "Corrupt file (int field compare data expected)"},
    {IDS_INT_FIELD_MATCH_EXPECTED, "Corrupt file (int field match data expected)"},
    {IDS_TEXT_FIELD_COMPARE_EXPECTED, "Corrupt file (text field comparison data expected)"},
    {IDS_TEXT_FIELD_MATCH_EXPECTED, "Corrupt file (text field match data expected)"},
    {IDS_TIME_FIELD_COMPARE_EXPECTED, "Corrupt file (time of day field comparison data expected)"},
    {IDS_TIME_FIELD_MATCH_EXPECTED, "Corrupt file (time of day field match data expected)"},
    {IDS_UNSUPPORTED_BOOL_FIELD_COMPARE, "Corrupt file (unsupported boolean field comparison data format)"},
    {IDS_UNSUPPORTED_BOOL_FIELD_MATCH, "Corrupt file (unsupported boolean field match data format)"},
    {IDS_UNSUPPORTED_CURRENCY_FIELD_COMPARE, "Corrupt file (unsupported currency field comparison data format)"},
    {IDS_UNSUPPORTED_CURRENCY_FIELD_MATCH, "Corrupt file (unsupported currency field match data format)"},
    {IDS_UNSUPPORTED_DATE_FIELD_COMPARE, "Corrupt file (unsupported date field comparison data format)"},
    {IDS_UNSUPPORTED_DATE_FIELD_MATCH, "Corrupt file (unsupported date field match data format)"},
    {IDS_UNSUPPORTED_INT_FIELD_COMPARE, "Corrupt file (unsupported int field compare data format)"},
    {IDS_UNSUPPORTED_INT_FIELD_MATCH, "Corrupt file (unsupported int field match data format)"},
    {IDS_UNSUPPORTED_TEXT_FIELD_COMPARE, "Corrupt file (unsupported text field comparison data format)"},
    {IDS_UNSUPPORTED_TEXT_FIELD_MATCH, "Corrupt file (unsupported text field match data format)"},
    {IDS_UNSUPPORTED_TIME_FIELD_COMPARE, "Corrupt file (unsupported time of day field comparison data format)"},
    {IDS_UNSUPPORTED_TIME_FIELD_MATCH, "Corrupt file (unsupported time of day field match data format)"},
};
