/*
 * Pairs each id a reader of the document can throw with its text, so the throwing code passes only
 * the id.
 */
#include "document/document_errors.h"

#include "platform/core/win_resource.h"

// A new id in the header's enum needs its own row here.
static AfxStringRegistrar s_messages[] = {
    {IDS_APP_DOCUMENT_EXPECTED, "Corrupt file (~AppName~ document expected)"},
    {IDS_REGISTERS_DOCUMENT_EXPECTED, "Corrupt file (registers document expected)"},
    {IDS_UNSUPPORTED_APP_DOCUMENT, "Corrupt file (unsupported ~AppName~ document format)"},
    {IDS_UNSUPPORTED_REGISTERS_DOCUMENT, "Corrupt file (unsupported registers document format)"},
    {IDS_WRITTEN_BY_LATER_VERSION, "This database was written with a later version of ~AppName~. You will need to "
                                   "upgrade to the latest version in order to open this database."},
};
