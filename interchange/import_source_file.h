// Reading an import source file: whole (the head of a file a layout reads its column
// names from), or piece by piece, decoded (CImportTextFile: the text and GEDCOM imports,
// which never hold more of a file than a piece).
#pragma once

#include "interchange/import_text_decoder.h"
#include "platform/core/file.h"

#include <functional>
#include <string>
#include <string_view>

// The file's bytes (at most nMaxBytes of its start); FALSE with the program's message for
// a file that cannot be read ("Failed to open file <path> for read access").
BOOL ReadImportSourceFile(LPCTSTR pszPath, std::string& bytes, CString& strError, size_t nMaxBytes = std::string::npos);

// CImportTextFile: an imported text file read a piece at a time and decoded into the
// program's text, as CImportTextDecoder decodes the whole file's bytes: the character
// set is the one Detect decides of the whole file (when only all its bytes can decide,
// the file is read through once first, without decoding it), and every byte that is no
// character of it is counted alike wherever the pieces are cut.
class CImportTextFile {
public:
    using ECharset = CImportTextDecoder::ECharset;
    // What the head of a file (HEAD_BYTES) says its character set is.
    using CDeclaredCharset = std::function<ECharset(std::string_view head)>;

    static constexpr size_t PIECE_BYTES = size_t(1) << 20;
    static constexpr size_t HEAD_BYTES = 65536;

    CImportTextFile() = default;
    CImportTextFile(const CImportTextFile&) = delete;
    CImportTextFile& operator=(const CImportTextFile&) = delete;

    // Opens the file and decides its character set (pfnDeclared: what the file says of
    // itself; none: nothing). FALSE with the program's message for a file that cannot be
    // read ("Failed to open file <path> for read access").
    BOOL Open(LPCTSTR pszPath, CString& strError, const CDeclaredCharset& pfnDeclared = {});
    void Close();
    BOOL IsOpen() const { return m_file.IsOpen(); }
    // Pieces of this many bytes from the next opening on (tests cut them small).
    void SetPieceBytes(size_t nPieceBytes) { m_nPieceBytes = nPieceBytes > 0 ? nPieceBytes : 1; }

    // Appends the next piece of the decoded text (a character at least) to strText; FALSE
    // at the end of the file, or where it could not be read on (GetReadError).
    BOOL ReadText(CString& strText);
    // Reading starts again at the first byte, with the decoder's counts at nothing.
    BOOL Rewind();

    ECharset GetCharset() const { return m_nCharset; }
    // The characters replaced so far (all of them once the file has been read through).
    const CImportTextDecoder& GetDecoder() const { return m_decoder; }
    void AddReplacementNotes(CStringArray& lines) const { m_decoder.AddReplacementNotes(m_nCharset, lines); }
    // The program's message when the file could not be read on; empty while it could.
    const CString& GetReadError() const { return m_strReadError; }

    ULONGLONG GetFileBytes() const { return m_nFileBytes; }
    // How much of the file lies before the first nCharsTaken characters ReadText gave, in
    // percent (estimated from the bytes decoded per character so far).
    int GetPercentRead(ULONGLONG nCharsTaken) const;

private:
    // Reads the next piece after the bytes not yet decoded; FALSE at the end of the file
    // or when it cannot be read.
    BOOL ReadPiece();
    void NoteReadError();

    CFile m_file;
    CString m_strPath;
    size_t m_nPieceBytes = PIECE_BYTES;
    ECharset m_nCharset = CImportTextDecoder::CHARSET_UNKNOWN;
    CImportTextDecoder m_decoder;
    // The bytes read and not yet decoded start at m_nUndecoded.
    std::string m_buffer;
    size_t m_nUndecoded = 0;
    BOOL m_bAllRead = TRUE;
    BOOL m_bAllDecoded = TRUE;
    ULONGLONG m_nFileBytes = 0;
    ULONGLONG m_nBytesDecoded = 0;
    ULONGLONG m_nCharsGiven = 0;
    CString m_strReadError;
};
