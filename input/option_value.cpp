/*
 * Reads the values that follow options on a command line. Named and Number both fetch through
 * Word, then apply their own check and word the error. argv is kept as a pointer, so the caller's
 * array must outlive the object.
 */
#include "input/option_value.h"

#include "input/decimal_number.h"

COptionValues::COptionValues(int count, const char* const* words, const std::string& start)
    : argc(count), argv(words), prefix(start)
{
}

// at moves onto the value only on success; at the end of the line it stays on the option.
bool COptionValues::Word(int& at, std::string& value, std::string& error) const
{
    if (at + 1 >= argc) {
        error = prefix + argv[at] + " needs a value";
        return false;
    }
    value = argv[++at];
    return true;
}

bool COptionValues::Named(int& at, const char* what, std::string& value, std::string& error) const
{
    // Taken before Word moves at, so the error names the option and not its value.
    const char* const option = argv[at];
    std::string word;
    if (!Word(at, word, error))
        return false;
    if (word.empty()) {
        error = prefix + option + " needs " + what;
        return false;
    }
    value = word;
    return true;
}

bool COptionValues::Number(int& at, const char* what, int low, int high, int& value,
                           std::string& error) const
{
    const char* const option = argv[at];
    std::string word;
    if (!Word(at, word, error))
        return false;
    // On a bad number value is unchanged, but at has already moved past the option.
    if (!ReadDecimalInt(word, low, high, value)) {
        error = prefix + option + " takes " + what + " from " + std::to_string(low) + " to "
                + std::to_string(high) + ", not \"" + word + "\"";
        return false;
    }
    return true;
}
