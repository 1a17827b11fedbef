// The record of the kept versions beside a database may be damaged, cut short, or any
// file of that name: any bytes must read as a record (of nothing, if need be), what was
// read must come back the same once written and read again, and every line given in the
// form the record writes must be read, as it was: a reader that left lines out, or read
// them otherwise, would cost the user versions.
#include "document/version_ledger.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t nStart = 0;
    for (;;) {
        const size_t nEnd = text.find(separator, nStart);
        parts.push_back(text.substr(nStart, nEnd == std::string_view::npos ? std::string_view::npos : nEnd - nStart));
        if (nEnd == std::string_view::npos)
            return parts;
        nStart = nEnd + 1;
    }
}

// A number written as the record writes it: its digits, no sign but a leading "-" where
// `bSigned`, no leading zero, in range.
template <typename T>
bool IsWritten(std::string_view text, bool bSigned = false)
{
    const std::string_view digits = bSigned && text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits[0] == '0') || (digits != text && digits == "0"))
        return false;
    T value{};
    const auto [pEnd, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && pEnd == text.data() + text.size();
}

bool IsNanoseconds(std::string_view text)
{
    long value = 0;
    return IsWritten<long>(text) && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc() &&
           value < 1000000000;
}

// The places as the record writes them: "-", or places 1 to 9 each followed by its "~"
// name where that is one, in that order, each once.
bool ArePlacesWritten(std::string_view text)
{
    if (text == "-")
        return true;
    int nLast = 0;
    for (const std::string_view place : Split(text, ',')) {
        if (place.empty() || place.size() > 2 || place[0] < '1' || place[0] > '9' ||
            (place.size() == 2 && place[1] != '~'))
            return false;
        const int nOrder = (place[0] - '0') * 2 + (place.size() == 2 ? 1 : 0);
        if (nOrder <= nLast)
            return false;
        nLast = nOrder;
    }
    return true;
}

// A line of a record in the form the record writes it (of the second form, with places
// and the status-change time, or of the first, without either): the reader must keep it
// as it is.
bool IsWrittenLine(std::string_view line, bool bWithPlaces)
{
    const std::vector<std::string_view> fields = Split(line, ' ');
    const size_t nPlaces = bWithPlaces ? 1 : 0;
    // The identity: six numbers, or eight with the status-change time.
    if (fields.size() != 7 + nPlaces && fields.size() != 9 + nPlaces)
        return false;
    if (!IsWritten<std::uint32_t>(fields[0]) || fields[0] == "0" || fields[0].size() > 9)
        return false;
    if (bWithPlaces && !ArePlacesWritten(fields[1]))
        return false;
    const std::string_view checksum = fields[nPlaces + 2];
    const std::string_view hex = checksum.starts_with('-') ? checksum.substr(1) : checksum;
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return false;
    if (!IsWritten<std::uint64_t>(fields[nPlaces + 1]) || !IsWritten<std::uint64_t>(fields[nPlaces + 3]) ||
        !IsWritten<std::uint64_t>(fields[nPlaces + 4]) || !IsWritten<std::int64_t>(fields[nPlaces + 5], true) ||
        !IsNanoseconds(fields[nPlaces + 6]))
        return false;
    if (fields.size() == 7 + nPlaces)
        return true;
    return fields.size() == 9 + nPlaces && IsWritten<std::int64_t>(fields[nPlaces + 7], true) &&
           IsNanoseconds(fields[nPlaces + 8]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Read as the record's file is read: up to the first zero byte.
    const std::string given(reinterpret_cast<const char*>(data), size);
    CVersionLedger ledger;
    ledger.Parse(CString(given.c_str()));
    const CString written = ledger.FormatText();
    CVersionLedger again;
    again.Parse(written);
    if (again.FormatText() != written)
        std::abort();

    // The lines given in the record's own form, in their order, are the lines read: as
    // written again they are the same, with "-" for the places of the first form.
    const std::string_view text(given.c_str());
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::string_view& line : lines) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
    }
    const bool bWithPlaces = lines.front() == "Stirpex previous versions 2";
    if (!bWithPlaces && lines.front() != "Stirpex previous versions 1")
        return 0;
    std::string expected = "Stirpex previous versions 2\n";
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!IsWrittenLine(lines[i], bWithPlaces))
            continue;
        if (bWithPlaces) {
            expected += std::string(lines[i]) + "\n";
        } else {
            const size_t nSpace = lines[i].find(' ');
            expected += std::string(lines[i].substr(0, nSpace)) + " -" + std::string(lines[i].substr(nSpace)) + "\n";
        }
    }
    // A reader may read more forms than it writes, never fewer of them.
    std::string_view read(written);
    for (std::string_view line : Split(expected, '\n')) {
        if (line.empty())
            continue;
        const size_t nAt = read.find(std::string(line) + "\n");
        if (nAt == std::string_view::npos)
            std::abort();
        read.remove_prefix(nAt + line.size() + 1);
    }
    return 0;
}
