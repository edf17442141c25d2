#ifndef OUTPUT_OUTPUT_STREAM_H
#define OUTPUT_OUTPUT_STREAM_H

#include <ostream>
#include <streambuf>
#include <string>

#include "output/text_output.h"

// A std::ostream onto a CTextOutput (a CBoundedOutput), for code that writes its lines to
// an ostream: what is written goes on at each flush (std::endl), and
// past a few KiB, so it never waits for the descriptor.
class COutputStream : public std::ostream {
public:
    explicit COutputStream(CTextOutput& output);
    ~COutputStream() override;
    COutputStream(const COutputStream&) = delete;
    COutputStream& operator=(const COutputStream&) = delete;

private:
    class CBuffer : public std::streambuf {
    public:
        explicit CBuffer(CTextOutput& target) : output(target) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize size) override;
        int sync() override;

    private:
        // Passes the text on once it holds more than a few KiB, up to its
        // last line end, so text written without a flush stays bounded
        // here too.
        void PassOnIfLong();

        CTextOutput& output;
        std::string text;  // not passed on yet
    };

    CBuffer buffer;
};

#endif
