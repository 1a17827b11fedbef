// "Send Email" and "Visit Website": the contacts that have an e-mail address (or a web
// address) listed by name in an index dialog; OK opens the chosen contact's address.
#pragma once

#include "platform/core/win_types.h"

class CKnDoc;
class CWnd;

#define IDD_SEND_EMAIL 651
#define IDD_VISIT_WEBSITE 681

// Runs the dialog, starting on the contact of the newest entry of the recently used list
// when it is listed, and lets the contact chosen open its address and go first in that
// list (CContactEnt::AddToRecentEmailAddresses, AddToRecentWebSites). FALSE when nothing
// was opened.
BOOL ShowContactAddressDlg(CKnDoc* pDoc, BOOL bEmail, CWnd* pParent = nullptr);
