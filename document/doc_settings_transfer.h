// CSettingsTransfer: moves the values of a database's settings between the program and
// its registry key in one direction; reading takes what decodes, writing notes a failure.
#pragma once

#include "foundation/number_text.h"
#include "foundation/profile_storage.h"
#include "foundation/registry_key.h"
#include "foundation/string_array_codec.h"
#include "ui/recently_used_items.h"

#include <memory>
#include <vector>

// The same calls serve loading and saving: bLoad decides whether a method fills the caller's
// variable from the key or writes that variable out. Strings and Numbers turn arrays into one text
// and pass it through Text, and Map goes through Strings, so their write failures all end up in
// bOk. Loading leaves bOk alone; what is missing or does not decode becomes a default or is left
// out.
struct CSettingsTransfer {
    // Held by reference, so the key must outlive this object.
    CRegistryKey& key;
    BOOL bLoad;
    BOOL bOk = TRUE;

    void DWord(LPCTSTR pszName, DWORD& nValue, DWORD nMissing)
    {
        // The &= keeps an earlier failure while later values are still written.
        if (!bLoad)
            bOk &= key.WriteDWord(pszName, nValue);
        else if (!key.ReadDWord(pszName, &nValue))
            nValue = nMissing;
    }

    void Text(LPCTSTR pszName, CString& strValue)
    {
        if (!bLoad)
            bOk &= key.WriteString(pszName, strValue);
        else if (!key.ReadString(pszName, strValue))
            strValue.Empty();
    }

    void Strings(LPCTSTR pszName, CStringArray& values)
    {
        CString strText = bLoad ? CString() : EncodeStringArray(values);
        Text(pszName, strText);
        // Text gives an empty string for a missing value too, so both cases skip the decoder and
        // end as an empty array.
        if (bLoad && (strText.IsEmpty() || !DecodeStringArray(strText, values)))
            values.RemoveAll();
    }

    void Numbers(LPCTSTR pszName, CDWordArray& values)
    {
        CString strText = bLoad ? CString() : FormatDWordList(values);
        Text(pszName, strText);
        if (bLoad && (strText.IsEmpty() || !ParseDWordList(strText, values)))
            values.RemoveAll();
    }

    void Lists(LPCTSTR pszFormat, std::vector<std::unique_ptr<CRecentlyUsedItems>>& lists)
    {
        if (!bLoad) {
            for (size_t i = 0; i < lists.size(); ++i) {
                CString strName;
                strName.Format(pszFormat, int(i));
                bOk &= key.WriteString(strName, lists[i]->SaveToText());
            }
            return;
        }
        lists.clear();
        // No count is stored, so reading stops at the first index that is missing or does not
        // load: with 0, 1 and 3 stored, two lists come back.
        for (;;) {
            CString strName, strText;
            strName.Format(pszFormat, int(lists.size()));
            auto list = std::make_unique<CRecentlyUsedItems>();
            if (!key.ReadString(strName, strText) || !list->LoadFromText(strText))
                return;
            lists.push_back(std::move(list));
        }
    }

    // A map kept as a string list of alternating names and values; an odd count loads
    // nothing, and with numbers a pair whose number does not parse is left out.
    template <class VALUE, class MAP, class PARSE, class FORMAT>
    void Map(LPCTSTR pszName, MAP& map, PARSE parse, FORMAT format)
    {
        CStringArray pairs;
        if (!bLoad) {
            POSITION pos = map.GetStartPosition();
            while (pos != nullptr) {
                CString strKey;
                VALUE value{};
                map.GetNextAssoc(pos, strKey, value);
                pairs.Add(strKey);
                pairs.Add(format(value));
            }
        }
        // Saving writes the pairs gathered above; loading fills the still empty array here.
        Strings(pszName, pairs);
        if (!bLoad)
            return;
        map.RemoveAll();
        if (pairs.GetSize() % 2 != 0)
            return;
        // Four strings give the pairs (0,1) and (2,3); for a repeated name the last value that
        // parses wins.
        for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2) {
            VALUE value{};
            if (parse(pairs[i + 1], value))
                map.SetAt(pairs[i], value);
        }
    }
};
