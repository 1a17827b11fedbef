// Reads outside bytes as an imported text file, delimited or fixed width as the first
// bytes choose: every record has exactly the layout's number of values, and reading ends.
#include "interchange/import_text_decoder.h"
#include "interchange/text_record_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t choice = data[0];
    const uint8_t count = data[1];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    CImportTextDecoder decoder;
    const CString strText =
        decoder.Decode(bytes, CImportTextDecoder::Detect(bytes, CImportTextDecoder::CHARSET_UNKNOWN));

    CTextRecordReader reader;
    reader.m_bDelimited = (choice & 1) != 0;
    reader.m_chDelimiter = CTextRecordReader::DelimiterOf((choice >> 1) & 3, ";");
    reader.m_chQuote = CTextRecordReader::QuoteOf((choice >> 3) & 3, "'");
    reader.m_bIgnoreHeader = (choice & 0x20) != 0;
    reader.m_nValueCount = count % 12;
    for (int i = 0; i < reader.m_nValueCount; ++i)
        reader.m_columns.push_back({(count * (i + 3)) % 40 - 2, (i * 7) % 30});
    reader.Open(strText, (choice & 0x40) != 0);

    CStringArray values;
    int nRecords = 0;
    while (reader.ReadRecord(values)) {
        if (values.GetSize() != reader.m_nValueCount)
            abort();
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            if (values[i].GetLength() > strText.GetLength())
                abort();
        if (++nRecords > strText.GetLength() + 1)
            abort(); // every record takes at least one character
    }
    // Unclosed quotes are noted in line order, and only so many before reading stops.
    const auto& unclosed = reader.GetUnclosedQuotes();
    if (unclosed.size() > size_t(CTextRecordReader::MAX_UNCLOSED_QUOTES) + 1)
        abort();
    for (size_t i = 1; i < unclosed.size(); ++i)
        if (unclosed[i].nLine <= unclosed[i - 1].nLine || unclosed[i - 1].bReadingStopped)
            abort();
    return 0;
}
