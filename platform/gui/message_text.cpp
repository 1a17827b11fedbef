#include "platform/gui/message_text.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

} // namespace

CString BreakLongWords(const CString& strText, int nMaxChars)
{
    if (nMaxChars < 1)
        return strText;
    const int nLength = strText.GetLength();
    CString strOut;
    int nRun = 0; // characters of the current word since its last break
    int nRunStart = 0;
    for (int i = 0; i < nLength; ++i) {
        const char ch = strText[i];
        if (IsBlank(ch)) {
            strOut += ch;
            nRun = 0;
            continue;
        }
        if (nRun == 0)
            nRunStart = strOut.GetLength();
        strOut += ch;
        if (++nRun <= nMaxChars)
            continue;
        // The line is full: break after the last separator of its run, else before this
        // character.
        int nBreak = strOut.GetLength() - 1;
        for (int k = strOut.GetLength() - 2; k > nRunStart; --k) {
            if (strOut[k] == '/' || strOut[k] == '\\') {
                nBreak = k + 1;
                break;
            }
        }
        strOut.Insert(nBreak, '\n');
        nRunStart = nBreak + 1;
        nRun = strOut.GetLength() - nRunStart;
    }
    return strOut;
}
