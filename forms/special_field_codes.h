// The special field codes of form text: a field code whose name starts with "$" names a
// value of the moment of printing or of the preferences rather than of the record
// ("<$Date>", "<$PrintDate,fmt=dd mmmm yyyy>", "<$Logo>"). The register hands the name
// (without "$") and the code's parameters to the document, which passes the names that
// are not its own here (CDocumentFormsLayer::ExpandSpecialFieldCode of the forms layer).
#pragma once

#include "foundation/date.h"
#include "platform/core/core.h"

// The text of a special field code, names compared ignoring case:
//   Date            today's date        PrintDate   the remembered date of printing,
//                                                   "***" while none was chosen
//   Time            "hh:mm", 24 hours   CurrencySymbol  the currency symbol preference
//   Logo            "{p<path>}" when the logo is a picture, else the logo text
//   LogoText, LogoPath  the two logo preferences
// Dates use the export pattern in mode 1; otherwise the output pattern, with the date
// parameters "fmt=", "rel=" and "relfmt=" of date fields. Any other name gives "".
CString GetSpecialFieldText(LPCTSTR pszName, const CStringArray& params, int nMode);

// The date of printing that the form print dialogs remember for "PrintDate" until the
// program ends (empty until the first dialog is made).
const CDate& GetRememberedPrintDate();
void SetRememberedPrintDate(const CDate& date);
