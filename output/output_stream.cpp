#include "output/output_stream.h"

namespace {

// Unflushed text is passed on past this size, at a line end.
const size_t HELD_BYTES = 4096;

}  // namespace

COutputStream::COutputStream(CTextOutput& output) : std::ostream(nullptr), buffer(output)
{
    rdbuf(&buffer);
}

COutputStream::~COutputStream() { buffer.pubsync(); }

COutputStream::CBuffer::int_type COutputStream::CBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    text += traits_type::to_char_type(c);
    PassOnIfLong();
    return c;
}

std::streamsize COutputStream::CBuffer::xsputn(const char* bytes, std::streamsize size)
{
    text.append(bytes, (size_t)size);
    PassOnIfLong();
    return size;
}

int COutputStream::CBuffer::sync()
{
    if (!text.empty()) {
        output.Write(text);
        text.clear();
    }
    return 0;
}

void COutputStream::CBuffer::PassOnIfLong()
{
    if (text.size() <= HELD_BYTES)
        return;
    // Up to the last line end; all of a line that long.
    const size_t lineEnd = text.rfind('\n');
    const size_t size = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    output.Write(text.data(), size);
    text.erase(0, size);
}
