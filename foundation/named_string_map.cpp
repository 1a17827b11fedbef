#include "foundation/named_string_map.h"

void SerializeStringMap(CNamedStringMap& map, CArchive& ar, TEXTCONVERTER storeConverter, TEXTCONVERTER loadConverter)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr) {
            CString key, value;
            map.GetNextAssoc(pos, key, value);
            ar << key;
            if (storeConverter != nullptr)
                ar << storeConverter(value);
            else
                ar << value;
        }
    } else {
        map.RemoveAll();
        DWORD_PTR count = ar.ReadCount();
        while (count-- > 0) {
            CString key, value;
            ar >> key;
            ar >> value;
            if (loadConverter != nullptr)
                value = loadConverter(value);
            map.SetAt(key, value);
        }
    }
}

void SerializeIntMap(CNamedIntMap& map, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr) {
            CString key;
            int value = 0;
            map.GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }
    map.RemoveAll();
    DWORD_PTR count = ar.ReadCount();
    while (count-- > 0) {
        CString key;
        int value = 0;
        ar >> key >> value;
        map.SetAt(key, value);
    }
}
