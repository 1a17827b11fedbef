// Movable memory blocks copied, duplicated and kept as text ("size,hex"),
// text read from a data object, and members archived through offset tables.
#pragma once

#include "platform/core/core.h"
#include "platform/core/global_memory.h"

class CArchive;
class COleDataObject;

HGLOBAL CopyToGlobalMemory(const void* bytes, SIZE_T count);
HGLOBAL DuplicateGlobalMemory(HGLOBAL block);
void FreeGlobalHandle(HGLOBAL& handle);
// "3,01abff" for the bytes 01 AB FF with ',' as separator.
CString GlobalMemoryToHexText(HGLOBAL block, char separator);
HGLOBAL HexTextToGlobalMemory(const char* text, UINT flags, char separator);
BOOL GetDataObjectText(COleDataObject* data, CString& text, UINT format);

// Reads or writes the CString (or int) members at the given byte offsets.
void SerializeStringFields(CArchive& ar, const size_t* offsets, int count, void* object);
void SerializeIntFields(CArchive& ar, const size_t* offsets, int count, void* object);
