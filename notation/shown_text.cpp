/*
 * Makes text printable for messages: ShownWord leaves a short plain word bare and hands any other
 * to ShownText for quoting.
 */
#include "notation/shown_text.h"

#include <cstdio>

std::string ShownText(const std::string& text)
{
    std::string shown = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Bounds the bytes read, not the output: one byte can add four characters.
        if (i == MAX_SHOWN_CHARS) {
            shown += "...";
            break;
        }
        const unsigned char c = (unsigned char)text[i];
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            shown += (char)c;
        } else if (c == '"' || c == '\\') {
            shown += '\\';
            shown += (char)c;
        } else {
            // Holds four characters, such as \x0a, and the ending null.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown + "\"";
}

std::string ShownWord(const std::string& word)
{
    // An empty word is shown as "".
    bool plain = !word.empty() && word.size() <= MAX_SHOWN_CHARS;
    for (const char c : word)
        plain = plain && c > 0x20 && c < 0x7f && c != '"' && c != '\\';
    return plain ? word : ShownText(word);
}
