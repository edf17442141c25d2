#ifndef INPUT_OPTION_VALUE_H
#define INPUT_OPTION_VALUE_H

#include <string>

// The values of a program's command-line options, "--name VALUE": the word
// after the option at argv[at]. Each reader moves at onto the value and
// returns true, or returns false with error saying what is wrong after
// prefix (the program's "NAME: "), value left unchanged:
//   "NAME: --pgn needs a value"  (no word follows)
//   "NAME: --pgn needs a file name"  (an empty one, what "a file name")
//   "NAME: --skill takes a level from 0 to 20, not \"21\""
class COptionValues {
public:
    COptionValues(int argc, const char* const* argv, const std::string& prefix);

    // A word that is not empty, what saying which.
    bool Named(int& at, const char* what, std::string& value, std::string& error) const;
    // A whole decimal number from low to high (ReadDecimalInt), what saying
    // of what.
    bool Number(int& at, const char* what, int low, int high, int& value, std::string& error) const;

private:
    // Any word.
    bool Word(int& at, std::string& value, std::string& error) const;

    int argc;
    const char* const* argv;
    std::string prefix;
};

#endif
