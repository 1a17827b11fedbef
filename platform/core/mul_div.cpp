#include "platform/core/mul_div.h"

#include <climits>

// Weak so that a second definition elsewhere in the platform (the drawing
// layer had one of its own) does not break the link; they must agree.
__attribute__((weak)) int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const long long half = divisor / 2;
    const long long result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}
