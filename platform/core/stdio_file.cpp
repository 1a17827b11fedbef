/*
 * Reads a file through a read-ahead buffer, so that lines can be taken byte by byte, and writes
 * straight to CFile. While bytes are buffered the descriptor stands ahead of the caller by the
 * unread part, m_buffer.size() - m_next; Seek, GetPosition and Write each make up for that
 * difference. Line ends are translated in ReadString and WriteString, while Read and Write pass
 * bytes unchanged in both modes.
 */
#include "platform/core/stdio_file.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
const size_t kReadAhead = 4096;
}

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // Bytes left from an earlier file must not be served as part of the new one.
    m_buffer.clear();
    m_next = 0;
    m_bText = (openFlags & typeBinary) == 0;
    // The text and binary flags are dealt with here, so CFile does not get them.
    return CFile::Open(fileName, openFlags & ~(typeText | typeBinary), error);
}

int CStdioFile::NextByte()
{
    if (m_next >= m_buffer.size()) {
        m_buffer.resize(kReadAhead);
        const UINT n = CFile::Read(m_buffer.data(), static_cast<UINT>(kReadAhead));
        // Shrunk to what was really read, so that size() marks the end of the valid bytes; at the
        // end of the file the buffer is left empty.
        m_buffer.resize(n);
        m_next = 0;
        if (n == 0)
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_next++]);
}

int CStdioFile::PeekByte()
{
    const int c = NextByte();
    // Stepping back is possible even after a refill, because NextByte has just moved m_next to at
    // least 1.
    if (c >= 0)
        --m_next;
    return c;
}

void CStdioFile::DropReadAhead()
{
    const size_t unread = m_buffer.size() - m_next;
    m_buffer.clear();
    m_next = 0;
    // With 4096 bytes read and 100 of them used, this moves the descriptor back by 3996.
    if (unread > 0)
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    int c = NextByte();
    // FALSE means that not one byte was left: an empty line, or a last line without a line feed,
    // still answers TRUE.
    if (c < 0)
        return FALSE;
    std::string text;
    while (c >= 0 && c != '\n') {
        // Outside a CR LF pair a CR is kept as an ordinary character.
        if (c == '\r' && m_bText && PeekByte() == '\n') {
            c = NextByte();
            break;
        }
        text += static_cast<char>(c);
        c = NextByte();
    }
    line.SetString(text.data(), static_cast<int>(text.size()));
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxChars)
{
    if (buffer == nullptr || maxChars == 0)
        return nullptr;
    UINT n = 0;
    // Leaves room for the terminator. A CR LF pair takes one place in text mode, since just the
    // line feed is stored.
    while (n + 1 < maxChars) {
        int c = NextByte();
        if (c < 0)
            break;
        if (c == '\r' && m_bText && PeekByte() == '\n')
            c = NextByte();
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    return n == 0 ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCTSTR text)
{
    if (text == nullptr)
        return;
    if (!m_bText) {
        Write(text, static_cast<UINT>(std::strlen(text)));
        return;
    }
    // Each line feed becomes CR LF; the text between them is copied whole.
    const size_t nLength = std::strlen(text);
    std::string out;
    out.reserve(nLength + nLength / 16 + 2);
    for (const char* p = text; *p;) {
        const char* pFeed = std::strchr(p, '\n');
        if (pFeed == nullptr) {
            out.append(p);
            break;
        }
        out.append(p, size_t(pFeed - p));
        out += "\r\n";
        p = pFeed + 1;
    }
    Write(out.data(), static_cast<UINT>(out.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    // The buffered bytes come first in the file, so they are handed out before the descriptor is
    // read for the rest.
    const size_t buffered = std::min<size_t>(m_buffer.size() - m_next, count);
    if (buffered) {
        std::memcpy(p, m_buffer.data() + m_next, buffered);
        m_next += buffered;
        done = static_cast<UINT>(buffered);
    }
    if (done < count)
        done += CFile::Read(p + done, count - done);
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    // Without this the data would land after the bytes read ahead instead of at the caller's
    // position.
    DropReadAhead();
    CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // The caller counts from its own position, not the descriptor's: with 10 bytes unread, an
    // offset of 5 becomes -5. This has to be worked out before the buffer is cleared.
    if (from == current)
        offset -= static_cast<LONGLONG>(m_buffer.size() - m_next);
    m_buffer.clear();
    m_next = 0;
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_buffer.size() - m_next); }

void CStdioFile::Close()
{
    m_buffer.clear();
    m_next = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_buffer.clear();
    m_next = 0;
    CFile::Abort();
}
