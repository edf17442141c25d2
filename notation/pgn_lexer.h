#ifndef NOTATION_PGN_LEXER_H
#define NOTATION_PGN_LEXER_H

#include <cstddef>
#include <string>

// The tokens of PGN text.
enum class EPgnToken {
    kEnd,             // the end of the text
    kTagOpen,         // [
    kTagClose,        // ]
    kString,          // "..." with \" and \\ unescaped; text is the value
    kSymbol,          // a move, a move number, a tag name, a result: e4, Nxf7+, 12, 1-0, *
    kPeriods,         // one or more periods after a move number
    kAnnotation,      // !, ?, !!, ??, !?, ?! after a move
    kNag,             // $ and its number
    kComment,         // {...} or ; to the end of its line; text is what it says
    kVariationOpen,   // (
    kVariationClose,  // )
};

struct CPgnToken {
    EPgnToken kind = EPgnToken::kEnd;
    std::string text;
    int line = 1;  // where it starts, from 1
};

// The bounds of a token, whatever the text: a symbol (the longest a PGN
// symbol may be), a tag value and a comment.
const size_t MAX_SYMBOL_BYTES = 255;
const size_t MAX_STRING_BYTES = 4096;
const size_t MAX_COMMENT_BYTES = 64 * 1024;

// Splits PGN text into tokens, one at a time. Lines that start with % are
// escape lines and are skipped, as are blanks between tokens and a byte
// order mark at the start. A comment's text has each run of blanks, line
// ends included, made one space, and none at either end: a comment wrapped
// over lines reads as it was written.
class CPgnLexer {
public:
    // text must outlive the lexer.
    explicit CPgnLexer(const std::string& text);
    CPgnLexer(const CPgnLexer&) = delete;
    CPgnLexer& operator=(const CPgnLexer&) = delete;

    // Reads the next token. Returns false, with error saying why, for text
    // that makes no token: a character no token starts with, a string or
    // comment that does not end (a string ends on its line), a token longer
    // than its bound, a $ without a number.
    bool Next(CPgnToken& token, std::string& error);
    // The line the lexer has reached, from 1.
    int Line() const { return line; }

private:
    // Skips blanks and escape lines up to the next token's first character.
    void SkipBlanks();
    bool ReadString(CPgnToken& token, std::string& error);
    bool ReadBraceComment(CPgnToken& token, std::string& error);
    void ReadLineComment(CPgnToken& token);
    // Adds c to a comment's text, a run of blanks as one space.
    static void AddToComment(std::string& comment, char c);

    const std::string& text;
    size_t at = 0;
    int line = 1;
};

#endif
