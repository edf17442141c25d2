#include "notation/tag_value.h"

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes the well-formed UTF-8 character at text[at] takes, or, as
// a negative number, how many bytes of it begin one before it goes wrong
// (at least one: the bytes U+FFFD stands for).
int CharacterLength(const std::string& text, size_t at)
{
    const unsigned char lead = (unsigned char)text[at];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // shorter forms are written with fewer bytes
        else if (lead == 0xED)
            high = 0x9F;  // the surrogates are no characters
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return -1;  // a continuation byte alone, or a byte no character begins with
    }
    for (int i = 1; i < length; ++i) {
        if (at + i >= text.size())
            return -i;
        const unsigned char byte = (unsigned char)text[at + i];
        const bool fits = i == 1 ? byte >= low && byte <= high : IsContinuation(byte);
        if (!fits)
            return -i;
    }
    return length;
}

// The character is a control character of C1 (U+0080 to U+009F): two bytes,
// 0xC2 then 0x80 to 0x9F.
bool IsC1Control(const std::string& text, size_t at, int length)
{
    return length == 2 && (unsigned char)text[at] == 0xC2 && (unsigned char)text[at + 1] <= 0x9F;
}

}  // namespace

std::string PgnTagValue(const std::string& value)
{
    std::string text;
    text.reserve(value.size());
    for (size_t at = 0; at < value.size();) {
        const unsigned char byte = (unsigned char)value[at];
        if (byte < 0x80) {
            if (byte == '"')
                text += '\'';
            else if (byte == '\\')
                text += '/';
            else if (byte >= 0x20 && byte != 0x7F)
                text += (char)byte;
            ++at;
            continue;
        }
        const int length = CharacterLength(value, at);
        if (length < 0) {
            text += REPLACEMENT;
            at += (size_t)-length;
            continue;
        }
        if (!IsC1Control(value, at, length))
            text.append(value, at, (size_t)length);
        at += (size_t)length;
    }
    return text;
}
