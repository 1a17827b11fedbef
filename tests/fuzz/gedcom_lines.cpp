// Reads outside bytes as a GEDCOM file: every line read has a level and a tag without
// blanks or line ends, and reading ends.
#include "interchange/gedcom_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGedcomReader reader;
    reader.Open(std::string_view(reinterpret_cast<const char*>(data), size));
    CGedcomReader::CLine line;
    size_t nLines = 0;
    while (reader.ReadLine(line)) {
        if (line.nLevel < 0 || line.strTag.IsEmpty() || line.strTag.FindOneOf(" \t\r\n") >= 0 || line.nLineNumber < 1)
            abort();
        if (++nLines > size)
            abort();
    }
    if (reader.GetReplacedCount() < 0 || reader.GetMalformedCount() < 0)
        abort();
    return 0;
}
