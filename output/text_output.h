#ifndef OUTPUT_TEXT_OUTPUT_H
#define OUTPUT_TEXT_OUTPUT_H

#include <cstddef>
#include <string>

// Where a program's text goes without its writer ever waiting for it.
class CTextOutput {
public:
    virtual ~CTextOutput() = default;
    // Never waits for the descriptor behind it.
    virtual void Write(const char* text, size_t size) = 0;
    void Write(const std::string& text) { Write(text.data(), text.size()); }
};

#endif
