/*
 * Picks the shortest of three length forms when writing and recognises each by its marker values
 * when reading, with all bytes passing through the checksum helpers.
 */
#include "storage/archive_string.h"

#include "storage/archive_checksum.h"

void ArWriteString(CArchive& ar, const CString& strText)
{
    const DWORD n = DWORD(strText.GetLength());
    // The value 0xFFFE is kept out of the WORD form because the reader takes it as the mark of
    // 16-bit characters: a length of 300 goes out as 0xFF, WORD 300, but 65534 takes the DWORD
    // form.
    if (n < 255)
        ArWriteByte(ar, BYTE(n));
    else if (n < 0xFFFE) {
        ArWriteByte(ar, 0xFF);
        ArWriteWord(ar, WORD(n));
    } else {
        ArWriteByte(ar, 0xFF);
        ArWriteWord(ar, 0xFFFF);
        ArWriteDWord(ar, n);
    }
    ArWriteBytes(ar, LPCTSTR(strText), UINT(n));
}

CString ArReadString(CArchive& ar)
{
    DWORD n = ArReadByte(ar);
    if (n == 0xFF) {
        n = ArReadWord(ar);
        if (n == 0xFFFE)
            AfxThrowArchiveException(CArchiveException::genericException); // 16-bit characters
        if (n == 0xFFFF)
            n = ArReadDWord(ar);
    }
    CString strText;
    char slice[4096];
    while (n > 0) {
        const UINT nWant = n < sizeof slice ? UINT(n) : UINT(sizeof slice);
        if (ArReadBytes(ar, slice, nWant) != nWant)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        strText.Append(slice, int(nWant));
        n -= nWant;
    }
    return strText;
}
