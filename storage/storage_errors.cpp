#include "storage/storage_errors.h"

#include "platform/core/win_resource.h"

// The string table of the storage engine's and the field families' load errors.
static AfxStringRegistrar s_messages[] = {
    {IDS_TOKEN_STORE_SIZE, "File requires Windows 95/NT version of application (token store size)"},
    {IDS_FIELD_COMPARE_PREFIX_ARRAY, "Corrupt file (invalid field match prefix array)"},
    {IDS_FIELD_MATCH_PREFIX_ARRAY, "Corrupt file (invalid field match prefix array)"},
    {IDS_CORRUPT_DATA_BUFFER, "Corrupt file (data buffer)"},
    {IDS_CORRUPT_ITEM_VECTOR_DATA, "Corrupt file (invalid item vector data)"},
    {IDS_INVALID_SIGNED_BYTE_VECTOR, "Corrupt file (invalid signed byte vector)"},
    {IDS_INVALID_SIGNED_DWORD_VECTOR, "Corrupt file (invalid signed dword vector)"},
    {IDS_SIGNED_DOUBLE_VECTOR_EXPECTED, "Corrupt file (signed double vector expected)"},
    {IDS_INVALID_SIGNED_WORD_VECTOR, "Corrupt file (invalid signed word vector)"},
    {IDS_INVALID_TOKEN_STORE, "Corrupt file (invalid token store)"},
    {IDS_FIELD_COMPARE_DATA_EXPECTED, "Corrupt file (field compare data expected)"},
    {IDS_FIELD_COMPARE_ARRAY_EXPECTED, "Corrupt file (field comparison data array expected)"},
    {IDS_FIELD_COMPARE_PREFIX_EXPECTED, "Corrupt file (field compare data prefix expected)"},
    {IDS_FIELD_MATCH_DATA_EXPECTED, "Corrupt file (field match data expected)"},
    {IDS_FIELD_MATCH_ARRAY_EXPECTED, "Corrupt file (field match data array expected)"},
    {IDS_FIELD_MATCH_PREFIX_EXPECTED, "Corrupt file (field match data prefix expected)"},
    {IDS_FLEX_BUFFER_EXPECTED, "Corrupt file (flex memory buffer expected)"},
    {IDS_ITEM_VECTOR_EXPECTED, "Corrupt file (item vector expected)"},
    {IDS_TOKEN_STORE_EXPECTED, "Corrupt file (token store expected)"},
    {IDS_UNSUPPORTED_FIELD_COMPARE_DATA, "Corrupt file (unsupported field compare data format)"},
    {IDS_UNSUPPORTED_FIELD_COMPARE_ARRAY, "Corrupt file (unsupported field comparison data array format)"},
    {IDS_UNSUPPORTED_FIELD_COMPARE_PREFIX, "Corrupt file (unsupported field compare data prefix format)"},
    {IDS_UNSUPPORTED_FIELD_MATCH_DATA, "Corrupt file (unsupported field match data format)"},
    {IDS_UNSUPPORTED_FIELD_MATCH_ARRAY, "Corrupt file (unsupported field match data array format)"},
    {IDS_UNSUPPORTED_FIELD_MATCH_PREFIX, "Corrupt file (unsupported field match data prefix format)"},
    {IDS_UNSUPPORTED_FLEX_BUFFER, "Corrupt file (unsupported flex memory buffer data format)"},
    {IDS_UNSUPPORTED_ITEM_VECTOR, "Corrupt file (unsupported item vector format)"},
    {IDS_UNSUPPORTED_TOKEN_STORE, "Corrupt file (unsupported token store format)"},
};
