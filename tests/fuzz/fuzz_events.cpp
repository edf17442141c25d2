// Feeds arbitrary bytes to the panel's event reader as a feed would bring
// them: cut into lines by the line splitter, in pieces whose sizes the
// input's first byte chooses, each line read into an event or an error.
// An event read is written again and must read back equal; an error's text
// must be one short printable line; no line handed on may be longer than
// the feed allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "events/event_line.h"
#include "events/event_reader.h"
#include "events/line_splitter.h"

namespace {

void CheckError(const CEventError& error)
{
    if (error.text.empty() || error.text.size() > 200)
        abort();
    for (const char c : error.text)
        if ((unsigned char)c < 32 || c == 127)
            abort();
}

void ReadLine(std::string_view line)
{
    if (line.size() > MAX_EVENT_LINE)
        abort();
    CEvent event;
    CEventError error;
    if (!ReadEventLine(line, event, error)) {
        CheckError(error);
        return;
    }
    // What was read is written as one line, and reads back the same.
    const std::string written = EventLine(event);
    if (written.empty() || written.back() != '\n' || written.find('\n') != written.size() - 1)
        abort();
    CEvent again;
    if (!ReadEventLine(std::string_view(written).substr(0, written.size() - 1), again, error))
        abort();
    if (!(again == event))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    // A small most, now and then, so that lines too long are met often.
    const size_t most = bytes[0] & 0x80 ? 64 : MAX_EVENT_LINE;
    const size_t piece = 1 + (bytes[0] & 0x7f);
    CLineSplitter splitter(most);
    const char* text = reinterpret_cast<const char*>(bytes + 1);
    const size_t length = size - 1;
    for (size_t at = 0; at < length; at += piece)
        splitter.Take(text + at, std::min(piece, length - at),
                      [&](CLineSplitter::EPiece kind, std::string_view line) {
                          if (line.size() > most)
                              abort();
                          if (kind == CLineSplitter::EPiece::kLine)
                              ReadLine(line);
                          else if (line.size() != most)
                              abort();  // a line too long comes with its first most bytes
                      });
    return 0;
}
