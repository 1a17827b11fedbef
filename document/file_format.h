// The database file, byte by byte from the first byte. The register blocks inside it are
// laid out in storage/file_format.h (and the packed records in storage/packed_record.h);
// together the two headers describe the whole file.
//
// Conventions. Every integer is little-endian: BYTE 1 byte, WORD 2, DWORD 4 (LONG the
// same, signed). A "count" is WORD n when n < 0xFFFF, else WORD 0xFFFF then DWORD n. A
// "string" is BYTE n when n < 255, else BYTE 0xFF and WORD n when n < 0xFFFE, else
// BYTE 0xFF, WORD 0xFFFF, DWORD n; then n Windows-1252 characters, no terminator. A
// reader also accepts BYTE 0xFF, WORD 0xFFFE, then a length in the same form counting
// 16-bit characters, then UTF-16LE text. A "string map" is a count, then per entry its
// name string and its value string, in no order a reader may rely on. There is no
// padding and no alignment; the file ends right after the last field below.
//
// Document header (CKnDoc, document/kn_doc.h)
//   WORD    0xFD13 magic
//   WORD    header version: 12 written; 0 to 12 read
//   string  application id "rovudored" (exact, case-sensitive)
//   DWORD   build number (version 1 on): 420 written; above 420 is refused
//   string  (version 3 on) ignored by readers; written empty
//   BYTE    has own terminology (version 4 on): 0 or 1
//   string map  (only when that byte is not 0) the database's own terms: term name
//               (without ~) -> text
//   ...     register-document block
//
// Register-document block (CRegDoc, document/reg_doc.h)
//   WORD    0xFD0C magic
//   WORD    block version: 6 written; 0 to 6 read
//   BYTE    collections follow (version 6 on): 1, or 0 when flag bit 3 (below) is set;
//           below version 6 collections always follow
//   WORD    collection count (version 1 on, when collections follow): 3 written.
//           Version 0 holds no count and no collections.
//   ...     the document's collections in order: 0 printer/paper configurations,
//           1 text styles, 2 contact titles; a reader drops any beyond the third
//   ...     register 0 (contacts), then register 1 (animals): two register blocks
//           (WORD 0xFD05 ..., storage/file_format.h). Each register block holds, after
//           its token stores, its own four collections in the same collection form:
//           text-file export layouts, document form templates, document forms,
//           text-file import layouts (left out when flag bit 3 is set).
//   DWORD   flags (version 3 on): bit 2 (4) no old-build information box on loading;
//           bit 3 (8) no collections stored, neither the document's nor the registers'.
//           Written back as read; 0 for a new database.
//   string map  named values (version 4 on): name -> text
//
// Collection of configuration objects (CConfigObjectMapMgr, document/
// config_object_map_mgr.h)
//   count   0: a legacy name -> text string map, always written empty. Files whose
//           header version is 0 or 1 end the collection here and keep their objects
//           in this map, with plain texts.
//   WORD    format version: 1 written (0 read: the legacy map holds the texts)
//   count, then per entry: string name, LONG object value (-1 not set)
//   count, then per entry (format version 1 on): string name, string packed text
//   Packed text (foundation/packed_text.h): "" the empty text; "u" followed by the text
//   itself; or "c", C in decimal, ",", N in decimal, ",", then ((C+2)/3)*4 characters:
//   each group of four, each character minus 33 giving 6 bits, makes 24 bits, whose
//   bytes (most significant first) are the zlib stream (C bytes; the last group is
//   padded with zero bytes) of the text followed by one NUL byte, N bytes in all. A
//   text that does not decode reads as empty. A name missing from either map is
//   dropped. An empty collection is 00 00 01 00 00 00 00 00.
//
// A new empty database therefore begins
//   13 FD 0C 00 09 'r' 'o' 'v' 'u' 'd' 'o' 'r' 'e' 'd' A4 01 00 00 00 00
//   0C FD 06 00 01 03 00, three empty collections (8 bytes each), the two register
//   blocks, 00 00 00 00 (flags), 00 00 (no named values).
//
// Reading refuses, with the prompt exception (message id, code; document/
// document_errors.h): a header magic other than 0xFD13 (8029, 1); a header version above
// 12 (8070, 1); another application id (8070, 2); a build above 420 (8114, 1); a block
// magic other than 0xFD0C (8056, 1); a block version above 6 (8099, 2). Damage below
// them fails in the registers' own checks or as the archive's end-of-file. A failed
// read leaves the document empty.
//
// Older files: a block version below 2 needs every index rebuilt (the user is asked
// first); a header version 0 file is taken as written by version "1.0", needs its
// indexes rebuilt and the automatic database check; a build below 420 marks the
// database as written by an old build; a header version below 10 or a build below 420
// needs the automatic database check.
#pragma once
