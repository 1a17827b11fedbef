// The register sections of the database file, byte by byte.
//
// Every integer is little-endian. "Checksum" is the archive's 16-bit running checksum
// (storage/archive_checksum.h): inside a checksum scope each byte updates
// c = T[(c ^ byte) & 0xFF] ^ (c >> 8), starting from 0; 16-bit and 32-bit integers feed
// their bytes most significant first although they are stored little-endian; a nested
// scope's bytes do not count towards the enclosing scope, but its stored checksum does.
// A "string" is the archive's text form: BYTE n (n < 255) or BYTE 0xFF, WORD n
// (n < 0xFFFE) or BYTE 0xFF, WORD 0xFFFF, DWORD n; then n Windows-1252 characters.
//
// Register block (CReg, storage/reg.h)
//   WORD   0xFD05 magic
//   WORD   version: 5 written; 0 to 5 read
//   DWORD  reserved, 0
//   ...    allocation map block
//   for each non-zero allocation map word k, in rising k:
//     DWORD  k (must equal the word's index)
//     ...    cluster block of cluster k (records 32k to 32k + 31)
//   WORD   index count, then each index block
//   ...    field spec overrides: the archive's string map (count, then key and value
//          strings; see foundation/named_string_map.h)
//   ...    last advanced-find condition (record condition block)
//   ...    last quick-find condition: field condition pointer (BYTE 0x8F, BYTE 0,
//          BYTE class code 1-8 or 0 for none, then the condition)
//   DWORD  saved search count (version 3 on), then each saved search block
//   ...    tokenised field list: BYTE 1, WORD count, count WORD field ids, WORD flag
//   ...    one token store block per listed field, in list order
//          (WORD 0xFD02, WORD version, WORD token count, three item vector blocks)
//   BYTE   collections flag (version 5 on): 1 when collections follow, 0 when not
//   WORD   collection count (version 1 on, when collections follow; version 0 holds 5)
//   ...    the collections of configuration objects
//   ...    named settings: string map (version 2 on); holds "typicallydisplayedcolumns",
//          "popupcolumns", "simplesearchfields", "simplesearchquery" and the text
//          field settings "txtfldsetting_<id>_value" and so on
//   ...    transient state block (version 4 on): the base form is BYTE 0xA4, BYTE 0,
//          WORD 0 (the checksum of an empty scope); record types add their own
//
// Allocation map block (CRegMap, storage/reg_map.h)
//   BYTE   0x8E, BYTE version 0
//   scope {
//     DWORD  count of set bits (at most 0x100000)
//     DWORD  next number to hand out (0 to 0xFFFFF)
//     DWORD  highest word ever used (-1 when empty; at most 0x7FFF)
//     DWORD  highest number ever used (-1 when empty; at most 0xFFFFF)
//     DWORD  words 0 to highest word; bit b of word w is record 32w + b
//   } WORD checksum
//
// Cluster block (CCluster, storage/cluster.h)
//   WORD   0xFD07, WORD version 1
//   scope {
//     BYTE   offset width: 0 when the buffer is at most 255 bytes, 1 at most 0xFFFF, else 2
//     65 offsets as BYTEs, WORDs or DWORDs: entry i is [offset 2i, offset 2i + 2) of the
//     buffer, its head [offset 2i, offset 2i + 1) and its field part after it;
//     offset 0 = 0, never decreasing, offset 64 = buffer size
//   } WORD checksum
//   WORD   0xFD04, WORD version 0
//   scope { DWORD buffer size, the buffer bytes } WORD checksum
//   Entry head: DWORD back-reference count, then DWORD back references (0 a free slot;
//   else bits 0-19 record, 20-23 register, 24-29 link slot). Empty for no record.
//   Field part: the packed record (storage/packed_record.h).
//
// Index block (CRegIndex, storage/reg_index.h)
//   BYTE   0x8D, BYTE version 3 (0 to 3 read)
//   WORD   0xFD09, WORD 0, then the item vector block of the sorted record numbers
//          (WORD 0xFD01, WORD 0, scope { WORD short-last-page flag, DWORD items per page,
//          item size 4, count, page size, full pages, items in last page, page count,
//          the pages } WORD checksum); every number at most 0xFFFFF
//   scope {
//     WORD     internal flag (1 for "d-uniq")
//     ...      sort order (record sort order block)
//     ...      subset condition (record condition block)
//     string   name, string title, string description (version 1 on)
//     ...      display columns: version 3: DWORD count, then per column WORD 0xFD17,
//              WORD 0, DWORD field id (0 to 88), string label, string output text;
//              versions 0 to 2: a field-id list, one column per id
//     DWORD    display setting 1, DWORD display setting 2 (-1 the register's defaults)
//     WORD     annotation kind, WORD annotation item size (an item vector block follows
//              when it is not 0), DWORD annotation position
//     WORD     listed flag
//     DWORD    kind code (version 2 on): 35 built-in, 37 search results, -1 "d-uniq"
//   } WORD checksum
//
// Record condition block (CEntMatchData, fields/ent_match_data.h)
//   WORD 0xFD12, WORD 0, BYTE 0x8C, BYTE 0, WORD count, each condition pointer,
//   DWORD relaxed flag (0 every condition must hold, 1 any one suffices)
// Record sort order block (CEntCompareData, fields/ent_compare_data.h)
//   WORD 0xFD11, WORD 0, BYTE 0x87, BYTE 0, WORD count, each sort key pointer
//   (BYTE 0x90, BYTE 0, BYTE class code, the key)
// A condition starts with BYTE 0x88, BYTE 1, WORD field id, BYTE mode; a sort key with
// BYTE 0x83, BYTE 0, WORD field id, BYTE ascending; each family's own part follows
// (links: BYTE 0x8A, BYTE 0, the linked field's condition pointer; BYTE 0x85, BYTE 0,
// the linked field's sort key pointer; dynamic links: BYTE 0x9B, BYTE 0, DWORD record;
// BYTE 0x9A, BYTE 0).
//
// Saved search block (CSavedSearch, fields/saved_search.h)
//   WORD version 1 (0 read), string name, record condition block, record sort order
//   block, then version 1: DWORD column count and the column blocks; version 0: a
//   field-id list, one default column per id
//
// Reading raises the prompt exception with a "Corrupt file (...)" text (storage/
// reg_errors.h, storage/storage_errors.h) and a code naming the failed check; a block
// that fails leaves its object empty.
#pragma once
