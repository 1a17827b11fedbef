// Reads typed texts as dates, times of day, measurements and currency
// amounts under patterns taken from the input too, and checks that whatever
// is read formats and reads back to the same value.
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/time_of_day.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first NUL, if any, separates the pattern from the text.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t nul = input.find('\0');
    std::string pattern = nul == std::string::npos ? std::string("dd/mmm/yyyy") : input.substr(0, nul);
    std::string text = nul == std::string::npos ? input : input.substr(nul + 1);
    text = text.c_str();

    CDate date;
    CString error;
    if (ParseDate(date, text.c_str(), pattern.c_str(), TRUE, &error) && !date.IsEmpty()) {
        FormatDate(date, pattern.c_str(), 2020, 2, 29);
        CDate back;
        if (!ParseDate(back, FormatDate(date, "dd/mm/yyyy"), "dd/mm/yyyy", TRUE) || back != date)
            abort();
    }

    CTimeOfDay time;
    if (time.Parse(text.c_str(), &error) && time.HasTime()) {
        CTimeOfDay back;
        if (!back.Parse(time.Format()) || !(back == time))
            abort();
    }

    CDecimal measure;
    if (measure.ParseMeasurement(text.c_str()))
        measure.FormatMeasurement();

    CCurrencyAmount amount;
    if (amount.Parse(text.c_str(), pattern.c_str(), "(SX.Y)") && amount.HasValue()) {
        CCurrencyAmount back;
        if (!back.Parse(amount.Format("SX.Y", "-SX.Y"), "SX.Y", "-SX.Y") || back.Compare(amount) != 0)
            abort();
    }
    return 0;
}
