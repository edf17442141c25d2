/*
 * Builds the number digit by digit and writes value only once every check has passed.
 */
#include "input/decimal_number.h"

#include <climits>

bool ReadDecimal(const std::string& text, long low, long high, long& value)
{
    if (text.empty())
        return false;
    long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined. With a 64-bit long,
        // 922337203685477580 may take a 7 but not an 8.
        if (number > (LONG_MAX - digit) / 10)
            return false;  // beyond any range a caller can give
        number = number * 10 + digit;
    }
    if (number < low || number > high)
        return false;
    value = number;
    return true;
}

bool ReadDecimalInt(const std::string& text, int low, int high, int& value)
{
    long number = 0;
    if (!ReadDecimal(text, low, high, number))
        return false;
    value = (int)number;
    return true;
}
