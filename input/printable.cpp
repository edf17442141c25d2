/*
 * Copies the text byte by byte, replacing control bytes with four-character escapes.
 */
#include "input/printable.h"

std::string Printable(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = (unsigned char)c;
        // Bytes from 128 up pass unchanged, which keeps UTF-8 text intact.
        if (byte >= 32 && byte != 127) {
            shown += c;
            continue;
        }
        shown += "\\x";
        shown += digits[byte >> 4];
        shown += digits[byte & 15];
    }
    return shown;
}
