// The named maps in which settings and stored data keep values by name: a
// map from a name to a text (CNamedStringMap, also the terminology map) and
// from a name to an integer (CNamedIntMap). Keys are exact and case-sensitive.
#pragma once

#include "foundation/map_ex.h"

// A text conversion applied to stored values (packing, code pages).
typedef CString (*TEXTCONVERTER)(const char* text);

class CNamedStringMap : public CMapEx<CString, LPCSTR, CString, LPCSTR> {
public:
    CNamedStringMap() = default;
    CNamedStringMap(const CNamedStringMap&) = default;
    CNamedStringMap& operator=(const CNamedStringMap&) = default;
};

class CNamedIntMap : public CMapEx<CString, LPCSTR, int, int> {
public:
    CNamedIntMap() = default;
    CNamedIntMap(const CNamedIntMap&) = default;
    CNamedIntMap& operator=(const CNamedIntMap&) = default;
};

// The class library's archive form of a map (element count, then key and
// value of each pair as strings). When storing, each value passes through
// `storeConverter`; when loading, through `loadConverter`; NULL leaves
// values unchanged.
void SerializeStringMap(CNamedStringMap& map, CArchive& ar, TEXTCONVERTER storeConverter = nullptr,
                        TEXTCONVERTER loadConverter = nullptr);

// The stored form of a name -> integer map: the element count, then each name (string)
// and value (4 bytes, little-endian). Loading replaces the contents.
void SerializeIntMap(CNamedIntMap& map, CArchive& ar);
