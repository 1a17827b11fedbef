#include "foundation/named_string_map.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The pairs of a map in the order of their names: a map's own order follows the order
// in which its names came in, so a database saved, read and saved again would come
// out in other bytes.
template <class TMap, class TValue>
std::vector<std::pair<CString, TValue>> PairsByName(const TMap& map)
{
    std::vector<std::pair<CString, TValue>> pairs;
    pairs.reserve(size_t(map.GetCount()));
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        TValue value{};
        map.GetNextAssoc(pos, key, value);
        pairs.emplace_back(std::move(key), std::move(value));
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pairs;
}

} // namespace

void SerializeStringMap(CNamedStringMap& map, CArchive& ar, TEXTCONVERTER storeConverter, TEXTCONVERTER loadConverter)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        for (const auto& [key, value] : PairsByName<CNamedStringMap, CString>(map)) {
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
        for (const auto& [key, value] : PairsByName<CNamedIntMap, int>(map))
            ar << key << value;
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
