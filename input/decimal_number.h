#ifndef INPUT_DECIMAL_NUMBER_H
#define INPUT_DECIMAL_NUMBER_H

#include <string>

// Reads text as a decimal number from low to high, both within 0 and
// LONG_MAX. The whole text must be ASCII digits: no sign, no blank (leading,
// trailing or embedded), no NUL, nothing else. Returns false, leaving value
// unchanged, for any other text and for a number outside the range.
bool ReadDecimal(const std::string& text, long low, long high, long& value);

// The same into an int, from low to high within 0 and INT_MAX.
bool ReadDecimalInt(const std::string& text, int low, int high, int& value);

#endif
