/*
 * Turns a string list into one text and back, with all lengths ahead of the characters so that no
 * separator or escaping is needed. Encoding first counts the runs of equal strings, picks the
 * form, then writes the items and the strings in separate passes. Decoding reads the items first,
 * checks their sums against the characters that are really left, and only then cuts out strings,
 * so a failure leaves the array empty.
 */
#include "foundation/string_array_codec.h"

#include "foundation/fixed_string_buffer.h"
#include "foundation/number_text.h"

#include <cstring>
#include <vector>

namespace {

// Guards against damaged texts that claim millions of (empty) strings, or
// runs that would repeat a string into gigabytes; no list the program keeps
// comes near either.
const int kMaxStrings = 1 << 22;
const long long kMaxRunCharacters = 1LL << 26;

void AppendNumber(CFixedStringBuffer<2000>& out, int n) { out.Append(FormatUInt(static_cast<UINT>(n))); }

void AppendItem(CFixedStringBuffer<2000>& out, int count, int length)
{
    // A count of 1 is left out; ReadItem takes a missing count as 1 and refuses a written one
    // below 2.
    if (count >= 2) {
        AppendNumber(out, count);
        out.AppendChar(':');
    }
    AppendNumber(out, length);
    out.AppendChar(',');
}

// Reads a non-negative count from text[pos] up to the next `stop`
// character; returns the position after it, -1 when malformed.
int ReadNumberTo(const char* text, int pos, char stop, int* value)
{
    const char* end = strchr(text + pos, stop);
    if (end == nullptr)
        return -1;
    CString number(text + pos, static_cast<int>(end - (text + pos)));
    int v;
    if (!ParseInt(number, &v))
        return -1;
    *value = v;
    return static_cast<int>(end - text) + 1;
}

// Reads one length item "L," or "k:L,"; returns the position after it.
int ReadItem(const char* text, int pos, int* count, int* length)
{
    if (text[pos] < '0' || text[pos] > '9')
        return -1;
    const char* comma = strchr(text + pos, ',');
    if (comma == nullptr)
        return -1;
    // The colon is looked for only before the comma, since later items and the strings themselves
    // may hold one too.
    const char* colon = static_cast<const char*>(memchr(text + pos, ':', static_cast<size_t>(comma - (text + pos))));
    int k = 1;
    const char* lengthStart = text + pos;
    if (colon != nullptr) {
        if (!ParseInt(CString(text + pos, static_cast<int>(colon - (text + pos))), &k) || k < 2)
            return -1;
        lengthStart = colon + 1;
    }
    int L;
    if (!ParseInt(CString(lengthStart, static_cast<int>(comma - lengthStart)), &L) || L < 0)
        return -1;
    *count = k;
    *length = L;
    return static_cast<int>(comma - text) + 1;
}

} // namespace

CString EncodeStringArray(const CStringArray& array)
{
    int N = static_cast<int>(array.GetSize());
    int runs = 0;
    for (int i = 0; i < N; ++i)
        if (i == 0 || array[i] != array[i - 1])
            ++runs;

    CFixedStringBuffer<2000> out;
    // With "ab" five times and "c" once, N is 6 and runs is 2, below 3, which gives
    // "r6,2,5:2,1,abc". The list "ab", "cd", "x" has 3 runs, not below 1, and gives
    // "a3,2:2,1,abcdx". An empty list has 0 runs, not below 0, and takes form "a".
    if (runs < N / 2) {
        out.AppendChar('r');
        AppendNumber(out, N);
        out.AppendChar(',');
        AppendNumber(out, runs);
        out.AppendChar(',');
        for (int i = 0; i < N;) {
            int j = i + 1;
            while (j < N && array[j] == array[i])
                ++j;
            AppendItem(out, j - i, array[i].GetLength());
            i = j;
        }
        for (int i = 0; i < N; ++i)
            if (i == 0 || array[i] != array[i - 1])
                out.Append(array[i]);
    } else {
        out.AppendChar('a');
        AppendNumber(out, N);
        out.AppendChar(',');
        for (int i = 0; i < N;) {
            int j = i + 1;
            while (j < N && array[j].GetLength() == array[i].GetLength())
                ++j;
            AppendItem(out, j - i, array[i].GetLength());
            i = j;
        }
        for (int i = 0; i < N; ++i)
            out.Append(array[i]);
    }
    return CString(out.GetText(), out.GetLength());
}

BOOL DecodeStringArray(const char* text, CStringArray& array)
{
    array.RemoveAll();
    if (text == nullptr || *text == '\0')
        return FALSE;
    const char form = text[0];
    if (form != 'a' && form != 'r')
        return FALSE;

    int N;
    int pos = ReadNumberTo(text, 1, ',', &N);
    if (pos < 0 || N < 0 || N > kMaxStrings)
        return FALSE;
    if (N == 0)
        return TRUE;

    // Each item stands for at least one string, so a text can never list
    // more items than N (form "a") or R (form "r"); nothing is allocated
    // beyond what the text itself can justify.
    int itemsWanted = N;
    if (form == 'r') {
        pos = ReadNumberTo(text, pos, ',', &itemsWanted);
        if (pos < 0 || itemsWanted < 1)
            return FALSE;
    }

    std::vector<int> counts, lengths;
    long long total = 0;
    long long collected = 0;
    long long expanded = 0;
    // Form "a" is complete when the items account for N strings, form "r" when R items are read;
    // its sum is compared with N after the loop.
    while (form == 'a' ? collected < N : static_cast<int>(counts.size()) < itemsWanted) {
        int k, L;
        pos = ReadItem(text, pos, &k, &L);
        if (pos < 0)
            return FALSE;
        if (form == 'a' && collected + k > N)
            return FALSE;
        counts.push_back(k);
        lengths.push_back(L);
        collected += k;
        // Form "a" holds the characters of all k strings, form "r" those of one string per run;
        // long long because k * L can pass the int range.
        total += form == 'a' ? static_cast<long long>(k) * L : static_cast<long long>(L);
        expanded += static_cast<long long>(k) * L;
        // A short text of form "r" can ask for huge output: one run of 4000000 strings of 100
        // characters would be 400000000, over the limit of 67108864. Form "a" needs no such limit,
        // as its strings must all be present in the text.
        if (expanded > kMaxRunCharacters && form == 'r')
            return FALSE;
    }

    const char* rest = text + pos;
    // Missing and surplus characters are both refused, which keeps the cuts below within the text.
    if (static_cast<long long>(strlen(rest)) != total)
        return FALSE;
    if (form == 'r' && collected != N)
        return FALSE;

    for (size_t item = 0; item < counts.size(); ++item) {
        int L = lengths[item];
        if (form == 'a') {
            for (int k = 0; k < counts[item]; ++k, rest += L)
                array.Add(CString(rest, L));
        } else {
            CString s(rest, L);
            rest += L;
            for (int k = 0; k < counts[item]; ++k)
                array.Add(s);
        }
    }
    return TRUE;
}
