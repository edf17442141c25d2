// Lines that are not events of the feed: each refused with its kind of
// error and a text that says what is wrong.
#include "events/event_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs ReadEventLine over lines it must refuse and compares the kind and the text left in the
// CEventError. The first test holds a whole line per case, going from text that does not parse,
// through JSON of the wrong shape and unknown types, to members that are absent or have a bad
// value. The second starts from one accepted game line and swaps a single piece of it per case.
// The third looks only at the length and the bytes of the error's text. MOVE_END closes move lines
// whose fault lies before it, so what precedes it must end in a comma.
const char* const MOVE_END = R"("uci":"e2e4","fen":"f"})";

// Needed because the string constructor repeats only a single character, while an escape such as
// \x7f takes four. With times at 0 or below the loop does not run and the result is empty.
std::string Repeated(const std::string& text, int times)
{
    // Grows by one copy of text a pass, so 15 copies of a four-character escape give 60
    // characters.
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// One refused line and what the reader must say about it. An empty text does not mean that no
// message is expected: it marks the cases whose wording comes from the parser, where only the
// start of the message is compared.
struct CRefusal {
    // A std::string rather than a char pointer, so that a line can hold a NUL byte. Such a case
    // must pass its length: the one with a\0b counts 30 bytes, and without the count it would stop
    // at the NUL.
    std::string line;
    // Tells an absent member from a refused value: a notice with no text is kMissingMember, while
    // one whose text is null is kWrongMember.
    EEventError kind;
    std::string text;  // the error's text
};

// Null is not refused everywhere: the move with a null san is refused for its absent black_ms, not
// for san. That case also fixes that a move giving white_ms must give black_ms too.
TEST(EventReader, LinesThatAreNotEventsAreRefusedSayingWhy)
{
    // Several cases sit right at a limit. Eight nested arrays still parse and are refused as an
    // array, nine are too deep. A quoted type is cut at 60 shown characters before the dots: \x1b
    // takes 4 and [2J takes 3, which leaves room for 53 of the 70 x, and 15 escapes of 4 fill it
    // exactly. A ply of 2147483648 is one more than a 32-bit int holds, and 18446744073709551615
    // is the largest unsigned 64-bit value, too large for a signed one.
    const CRefusal cases[] = {
        // Not JSON.
        {"", EEventError::kBadJson, "an empty line"},
        {" \t\r", EEventError::kBadJson, "an empty line"},
        {"{\"type\":\"notice\",\"text\":\"x\"", EEventError::kBadJson, ""},
        {"{\"type\":\"notice\",\"text\":\"x\"}}", EEventError::kBadJson, ""},
        {"{\"type\":\"notice\",\"text\":\"x\"} {}", EEventError::kBadJson, ""},
        {"{'type':'notice'}", EEventError::kBadJson, ""},
        {"{\"type\":\"notice\",\"text\":\"caf\xe9\"}", EEventError::kBadJson, ""},  // Latin-1
        {"{\"type\":\"notice\",\"text\":\"a\nb\"}", EEventError::kBadJson, ""},
        {std::string("{\"type\":\"notice\",\"text\":\"a\0b\"}", 30), EEventError::kBadJson, ""},
        {"{\"type\":\"notice\",\"text\":\"x\"} // more", EEventError::kBadJson, ""},
        {"[[[[[[[[[1]]]]]]]]]", EEventError::kBadJson, "JSON nested deeper than 8 levels"},
        {std::string(100000, '['), EEventError::kBadJson, "JSON nested deeper than 8 levels"},
        // JSON, but not an object.
        {"[[[[[[[[1]]]]]]]]", EEventError::kNotAnObject, "not a JSON object but array"},
        {"[{\"type\":\"notice\",\"text\":\"x\"}]", EEventError::kNotAnObject,
         "not a JSON object but array"},
        {"\"notice\"", EEventError::kNotAnObject, "not a JSON object but string"},
        {"12", EEventError::kNotAnObject, "not a JSON object but number"},
        {"null", EEventError::kNotAnObject, "not a JSON object but null"},
        // No type, or one this reader does not know.
        {"{}", EEventError::kMissingMember, "an object without a \"type\""},
        {"{\"type\":7}", EEventError::kWrongMember, "an object whose \"type\" is not a string"},
        {"{\"type\":\"draw_offer\"}", EEventError::kUnknownType,
         "an event of unknown type \"draw_offer\""},
        {"{\"type\":\"Move\"}", EEventError::kUnknownType, "an event of unknown type \"Move\""},
        {"{\"type\":\"\\u001b[2J" + std::string(70, 'x') + "\"}", EEventError::kUnknownType,
         "an event of unknown type \"\\x1b[2J" + std::string(53, 'x') + "...\""},
        // The quote is cut as it is shown: escapes count what they take.
        {"{\"type\":\"" + std::string(100, '\x7f') + "\"}", EEventError::kUnknownType,
         "an event of unknown type \"" + Repeated("\\x7f", 15) + "...\""},
        // A member missing.
        {"{\"type\":\"notice\"}", EEventError::kMissingMember, "notice event without its \"text\""},
        {R"({"type":"move","side":"white","text":"1. e4","san":"e4",)" + std::string(MOVE_END),
         EEventError::kMissingMember, "move event without its \"ply\""},
        {R"({"type":"move","ply":1,"side":"white","text":"1. e4","uci":"e2e4","fen":"f"})",
         EEventError::kMissingMember, "move event without its \"san\""},
        {R"({"type":"move","ply":1,"side":"white","text":"t","san":null,"uci":"u","fen":"f",)"
         R"("white_ms":5})",
         EEventError::kMissingMember, "move event without its \"black_ms\""},
        {R"({"type":"ending","kind":"flag","text":"t","result":"0-1"})",
         EEventError::kMissingMember, "ending event without its \"side\""},
        {R"({"type":"clock","white_ms":1,"running":null})", EEventError::kMissingMember,
         "clock event without its \"black_ms\""},
        {R"({"type":"game","version":1,"white":"W","black":"B","computer":null,"start":"s",)"
         R"("record":null,"time_control":{"text":"5+3","base_ms":300000},"port":4000,)"
         R"("addresses":[],"watch_port":null,"fen":"f"})",
         EEventError::kMissingMember, "game event without its \"increment_ms\""},
        // A member of the wrong type or out of its range.
        {"{\"type\":\"notice\",\"text\":null}", EEventError::kWrongMember,
         "notice event whose \"text\" is not a string"},
        {"{\"type\":\"notice\",\"text\":[\"x\"]}", EEventError::kWrongMember,
         "notice event whose \"text\" is not a string"},
        {R"({"type":"move","ply":"1","side":"white","text":"t","san":"e4",)"
             + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"ply\" is not a whole number from 1 up"},
        {R"({"type":"move","ply":1.5,"side":"white","text":"t","san":"e4",)"
             + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"ply\" is not a whole number from 1 up"},
        {R"({"type":"move","ply":0,"side":"white","text":"t","san":"e4",)" + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"ply\" is not a whole number from 1 up"},
        {R"({"type":"move","ply":2147483648,"side":"white","text":"t","san":"e4",)"
             + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"ply\" is not a whole number from 1 up"},
        {R"({"type":"move","ply":true,"side":"white","text":"t","san":"e4",)"
             + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"ply\" is not a whole number from 1 up"},
        {R"({"type":"move","ply":1,"side":"White","text":"t","san":"e4",)" + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"side\" is not \"white\" or \"black\""},
        {R"({"type":"move","ply":1,"side":"white","text":"t","san":5,)" + std::string(MOVE_END),
         EEventError::kWrongMember, "move event whose \"san\" is not a string"},
        {R"({"type":"clock","white_ms":-1,"black_ms":0,"running":null})", EEventError::kWrongMember,
         "clock event whose \"white_ms\" is not a whole number from 0 up"},
        {R"({"type":"clock","white_ms":18446744073709551615,"black_ms":0,"running":null})",
         EEventError::kWrongMember,
         "clock event whose \"white_ms\" is not a whole number from 0 up"},
        {R"({"type":"clock","white_ms":1,"black_ms":0,"running":"both"})",
         EEventError::kWrongMember, "clock event whose \"running\" is not \"white\" or \"black\""},
        {R"({"type":"ending","kind":"resignation","text":"t","result":"1-0"})",
         EEventError::kWrongMember, "ending event whose \"kind\" is not a kind of ending"},
        {R"({"type":"ending","kind":"checkmate","text":"t","result":"1-1"})",
         EEventError::kWrongMember,
         "ending event whose \"result\" is not \"1-0\", \"0-1\", \"1/2-1/2\" or null"},
        {R"({"type":"ending","kind":"checkmate","text":"t","result":"1-0","side":null})",
         EEventError::kWrongMember, "ending event whose \"side\" is not \"white\" or \"black\""},
        {R"({"type":"spectators","count":-1,"text":"t"})", EEventError::kWrongMember,
         "spectators event whose \"count\" is not a whole number from 0 up"},
        {R"({"type":"record","path":"p","error":7})", EEventError::kWrongMember,
         "record event whose \"error\" is not a string"},
        {R"({"type":"left","side":null,"text":"t"})", EEventError::kWrongMember,
         "left event whose \"side\" is not \"white\" or \"black\""},
        {R"({"type":"joined","side":"black","white_ms":"5","black_ms":5})",
         EEventError::kWrongMember,
         "joined event whose \"white_ms\" is not a whole number from 0 up"},
    };
    // The checks are EXPECT, not ASSERT, so one failing case does not hide those after it.
    for (const CRefusal& c : cases) {
        // Made anew on each pass, so a kind or text left by the case before cannot satisfy the
        // checks.
        CEvent event;
        CEventError error;
        // The failure message shows only the first 100 bytes, since one of the lines is 100000
        // bytes long.
        EXPECT_FALSE(ReadEventLine(c.line, event, error)) << c.line.substr(0, 100);
        EXPECT_EQ(c.kind, error.kind) << c.line.substr(0, 100) << ": " << error.text;
        // With no text given, the error must start with "not JSON: " and the rest is left open, so
        // the parser's wording may change. Searching backwards from position 0 can match only at
        // the start, so a result of 0 means that the prefix is there.
        if (!c.text.empty())
            EXPECT_EQ(c.text, error.text) << c.line.substr(0, 100);
        else
            EXPECT_EQ(0u, error.text.rfind("not JSON: ", 0)) << error.text;
    }
}

// The game event's members, each wrong in turn on an otherwise good line.
TEST(EventReader, EachMemberOfTheGameEventIsChecked)
{
    // Every member is present and holds an accepted value, so after one swap the refusal can only
    // come from the swapped piece. Each from below must match this text byte for byte.
    const std::string good =
        R"({"type":"game","version":1,"white":"W","black":"B","computer":"white","start":"s",)"
        R"("record":"r","time_control":{"text":"1+0","base_ms":60000,"increment_ms":0},)"
        R"("port":4000,"addresses":["10.0.0.1"],"watch_port":4001,"fen":"f"})";
    CEvent event;
    CEventError error;
    // Stops the test if the unchanged line is refused, because the refusals below would then prove
    // nothing about the swapped member.
    ASSERT_TRUE(ReadEventLine(good, event, error)) << error.text;
    const struct {
        // Includes the member's opening quote where it names one, so that "port" does not match
        // inside "watch_port".
        const char* from;
        // Must leave the line valid JSON, or the error would be kBadJson. That is why the
        // time_control case adds an "x": the new value is [], and the old object's body, still in
        // the line, becomes the value of "x".
        const char* to;
        // Only the end of the message; the check below puts "game event whose " before it. Members
        // inside time_control, such as base_ms, are reported with the same beginning.
        const char* text;
    } cases[] = {
        {R"("version":1)", R"("version":0)", "\"version\" is not a whole number from 1 up"},
        {R"("white":"W")", R"("white":1)", "\"white\" is not a string"},
        {R"("black":"B")", R"("black":null)", "\"black\" is not a string"},
        {R"("computer":"white")", R"("computer":"both")",
         "\"computer\" is not \"white\" or \"black\""},
        {R"("start":"s")", R"("start":{})", "\"start\" is not a string"},
        {R"("record":"r")", R"("record":false)", "\"record\" is not a string"},
        {R"("time_control":{)", R"("time_control":[],"x":{)",
         "\"time_control\" is not an object or null"},
        {R"("base_ms":60000)", R"("base_ms":0)", "\"base_ms\" is not a whole number from 1 up"},
        {R"("increment_ms":0)", R"("increment_ms":-5)",
         "\"increment_ms\" is not a whole number from 0 up"},
        {R"("text":"1+0")", R"("text":1)", "\"text\" is not a string"},
        {R"("port":4000)", R"("port":0)", "\"port\" is not a whole number from 1 to 65535"},
        {R"("port":4000)", R"("port":65536)", "\"port\" is not a whole number from 1 to 65535"},
        {R"(["10.0.0.1"])", R"("10.0.0.1")", "\"addresses\" is not an array of strings"},
        {R"(["10.0.0.1"])", R"(["10.0.0.1",7])", "\"addresses\" is not an array of strings"},
        {R"("watch_port":4001)", R"("watch_port":"4001")",
         "\"watch_port\" is not a whole number from 1 to 65535"},
        {R"("fen":"f")", R"("fen":null)", "\"fen\" is not a string"},
    };
    for (const auto& c : cases) {
        std::string line = good;
        // Finds the first match only, so a from that occurs twice would change just the earlier
        // place.
        const size_t at = line.find(c.from);
        // Must stop here when from is not found, since replace throws when given npos as its
        // position.
        ASSERT_NE(std::string::npos, at) << c.from;
        // Removes as many bytes as from has, whatever the length of to, so the rest of the line
        // stays as it was.
        line.replace(at, std::string(c.from).size(), c.to);
        EXPECT_FALSE(ReadEventLine(line, event, error)) << line;
        EXPECT_EQ(EEventError::kWrongMember, error.kind) << line;
        EXPECT_EQ(std::string("game event whose ") + c.text, error.text) << line;
    }
}

// The parser's message quotes what it read: the error keeps it printable
// and short, whatever the line holds.
TEST(EventReader, AnErrorsTextIsPrintableAndShort)
{
    // The bytes to keep out of the message are raw control characters, and the long runs are 60000
    // bytes. The last entry gives its length, 9, because it has a NUL after its third byte.
    const std::string lines[] = {
        "\x1b]0;owned\x07",
        "{\"type\":\"notice\",\"text\":\"" + std::string(60000, 'a') + "\x01\"}",
        "\"" + std::string(60000, 'b'),
        std::string("nul\0\x7f\x1b[2J", 9),
    };
    for (const std::string& line : lines) {
        CEvent event;
        CEventError error;
        EXPECT_FALSE(ReadEventLine(line, event, error));
        // Counts bytes as they stand in the finished text, so an escape written for a control byte
        // counts with its full length.
        EXPECT_LE(error.text.size(), 200u) << error.text;
        // The cast matters where char is signed: a byte from 0x80 up would be negative and fail
        // the comparison with 32. Such bytes are accepted here; those below 32 and DEL, 127, are
        // not.
        for (const char c : error.text)
            EXPECT_TRUE((unsigned char)c >= 32 && c != 127) << error.text;
    }
}

}  // namespace
