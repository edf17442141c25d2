/*
 * Cuts PGN text into tokens in one forward pass, one token for each call of Next. The reading
 * place and the line number are kept between calls, so every reader must leave at just past what
 * it took and count the newlines it goes over. Next skips blanks, clears the token and chooses a
 * reader by the first character. Strings, comments, words and runs of marks have bounds, so one
 * token's text cannot grow with the size of the input.
 */
#include "notation/pgn_lexer.h"

#include <cctype>

#include "notation/shown_text.h"

namespace {

const char BYTE_ORDER_MARK[] = "\xef\xbb\xbf";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsAsciiAlnum(char c)
{
    // Plain ranges give the same answer in every locale and also take a negative char, which
    // isalnum does not allow.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// The characters a symbol goes on with, after its first letter or digit.
bool ContinuesSymbol(char c)
{
    // Covers words such as Nf3+, e8=Q, O-O and 1/2-1/2. A period is not among them, so 1.e4
    // becomes three tokens: 1, the period and e4.
    return IsAsciiAlnum(c) || c == '_' || c == '+' || c == '#' || c == '=' || c == ':' || c == '-'
           || c == '/';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Refuse(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

}  // namespace

CPgnLexer::CPgnLexer(const std::string& source) : text(source)
{
    // The array's closing zero is left out of the size, so three bytes are compared and skipped.
    if (text.compare(0, sizeof BYTE_ORDER_MARK - 1, BYTE_ORDER_MARK) == 0)
        at = sizeof BYTE_ORDER_MARK - 1;
}

void CPgnLexer::SkipBlanks()
{
    while (at < text.size()) {
        const char c = text[at];
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        // A percent sign hides the rest of its line only as the line's first character; elsewhere
        // it is left for Next, which refuses it. The inner loop stops at the newline, so that the
        // branch for blanks counts it.
        if (c == '%' && lineStart) {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else if (IsBlank(c)) {
            line += c == '\n';
            ++at;
        } else {
            return;
        }
    }
}

// Drops blanks at the start and folds each later run, newlines included, into one space. A space
// may be left at the end, which the callers take off.
void CPgnLexer::AddToComment(std::string& comment, char c)
{
    if (!IsBlank(c))
        comment += c;
    else if (!comment.empty() && comment.back() != ' ')
        comment += ' ';
}

bool CPgnLexer::ReadString(CPgnToken& token, std::string& error)
{
    ++at;  // the opening quote
    for (;;) {
        if (at == text.size() || text[at] == '\n')
            return Refuse(error, "a string does not end on its line with \"");
        char c = text[at++];
        if (c == '"')
            return true;
        // A backslash escapes only a quote or another backslash; before anything else it stays in
        // the text. The escaped quote is taken here, so it never reaches the test that ends the
        // string.
        if (c == '\\' && at < text.size() && (text[at] == '"' || text[at] == '\\'))
            c = text[at++];
        // Tested before adding, so a string of exactly MAX_STRING_BYTES passes; an escaped pair
        // counts as one byte.
        if (token.text.size() == MAX_STRING_BYTES)
            return Refuse(error,
                          "a string is longer than " + std::to_string(MAX_STRING_BYTES) + " bytes");
        token.text += c;
    }
}

bool CPgnLexer::ReadBraceComment(CPgnToken& token, std::string& error)
{
    ++at;  // the opening brace
    size_t bytes = 0;
    for (;;) {
        if (at == text.size())
            return Refuse(error, "a comment opened with { on line " + std::to_string(token.line)
                                     + " does not end with }");
        const char c = text[at++];
        // The first closing brace ends the comment, whatever braces were opened inside it.
        if (c == '}')
            break;
        line += c == '\n';
        // Counts the bytes read, not those kept, so a long run of blanks reaches the bound
        // although it folds into one space.
        if (++bytes > MAX_COMMENT_BYTES)
            return Refuse(
                error, "a comment is longer than " + std::to_string(MAX_COMMENT_BYTES) + " bytes");
        AddToComment(token.text, c);
    }
    if (!token.text.empty() && token.text.back() == ' ')
        token.text.pop_back();
    return true;
}

void CPgnLexer::ReadLineComment(CPgnToken& token)
{
    ++at;  // the semicolon
    size_t bytes = 0;
    // The rest of a line too long for a comment is dropped: the line ends it.
    while (at < text.size() && text[at] != '\n') {
        if (++bytes <= MAX_COMMENT_BYTES)
            AddToComment(token.text, text[at]);
        ++at;
    }
    if (!token.text.empty() && token.text.back() == ' ')
        token.text.pop_back();
}

bool CPgnLexer::Next(CPgnToken& token, std::string& error)
{
    SkipBlanks();
    token = CPgnToken();
    // Taken after the blanks are skipped, so it is the line the token starts on, even when a
    // comment runs over several.
    token.line = line;
    // At the end of the text Next succeeds and leaves the token's kind at its default.
    if (at == text.size())
        return true;
    const char c = text[at];
    switch (c) {
    case '[':
    case ']':
    case '(':
    case ')':
        token.kind = c == '['   ? EPgnToken::kTagOpen
                     : c == ']' ? EPgnToken::kTagClose
                     : c == '(' ? EPgnToken::kVariationOpen
                                : EPgnToken::kVariationClose;
        token.text = c;
        ++at;
        return true;
    case '"':
        token.kind = EPgnToken::kString;
        return ReadString(token, error);
    case '{':
        token.kind = EPgnToken::kComment;
        return ReadBraceComment(token, error);
    case ';':
        token.kind = EPgnToken::kComment;
        ReadLineComment(token);
        return true;
    case '$': {
        token.kind = EPgnToken::kNag;
        size_t end = at + 1;
        // Takes three digits at most. For $1234 it stops with end at the 4, and the digit still
        // standing there makes the test below refuse it.
        while (end < text.size() && IsDigit(text[end]) && end - at <= 3)
            ++end;
        if (end == at + 1 || (end < text.size() && IsDigit(text[end])))
            return Refuse(error, "$ needs a number of 1 to 3 digits after it");
        token.text = text.substr(at, end - at);
        at = end;
        return true;
    }
    case '.':
    case '!':
    case '?': {
        token.kind = c == '.' ? EPgnToken::kPeriods : EPgnToken::kAnnotation;
        // Marks of one sort join into one token, so three periods or !? come out whole, while a
        // period after ! starts a new one.
        const std::string run = c == '.' ? "." : "!?";
        while (at < text.size() && run.find(text[at]) != std::string::npos) {
            if (token.text.size() == MAX_SYMBOL_BYTES)
                return Refuse(error, "a run of marks is longer than "
                                         + std::to_string(MAX_SYMBOL_BYTES) + " bytes");
            token.text += text[at++];
        }
        return true;
    }
    case '*':
        token.kind = EPgnToken::kSymbol;
        token.text = "*";
        ++at;
        return true;
    default:
        break;
    }
    // A word must start with a letter or digit; the other characters of ContinuesSymbol count only
    // after that.
    if (!IsAsciiAlnum(c))
        return Refuse(error, ShownText(std::string(1, c)) + " starts no token of PGN");
    token.kind = EPgnToken::kSymbol;
    while (at < text.size() && ContinuesSymbol(text[at])) {
        if (token.text.size() == MAX_SYMBOL_BYTES)
            return Refuse(error,
                          "a word is longer than " + std::to_string(MAX_SYMBOL_BYTES) + " bytes");
        token.text += text[at++];
    }
    return true;
}
