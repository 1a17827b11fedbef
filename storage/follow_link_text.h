// Following a link text (the ancestor path of a pedigree chart's cell, "FatherMother")
// from a record through the link fields whose names it is made of.
#pragma once

#include "platform/core/afx.h"

class CReg;

// One step: consumes the leading link-field name of the text and answers the register and
// record the link leads to; FALSE (nothing consumed) when no link field's name begins the
// text or the linked record is absent.
BOOL FollowLinkText(CReg* pReg, DWORD nRecord, CString& strText, CReg*& pOutReg, DWORD& nOutRecord);
// The whole text, one step at a time: TRUE when every step succeeds and the text is used
// up. An empty text, no register or no record leads nowhere.
BOOL FollowLinkPath(CReg* pReg, DWORD nRecord, const CString& strText, CReg*& pOutReg, DWORD& nOutRecord);
