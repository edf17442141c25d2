#ifndef COMMAND_LINE_COMMAND_LINE_H
#define COMMAND_LINE_COMMAND_LINE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/port_number.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// Whether a word must stand in its place on the line.
enum class EGiven { kRequired, kOptional };

// What a command line asks for.
enum class ECommandRequest {
    kRun,      // everything on it was read
    kHelp,     // "-h" or "--help", wherever it stands
    kVersion,  // "--version", wherever it stands
    kMisuse,   // something on it is wrong: CCommandLine::Error says what
};

// The arguments of a command, or of one of its modes (a first word that
// names what to do, "server PORT"): the words in their places, in order,
// and the options ("--pgn FILE") and flags ("--watch"), anywhere after the
// mode's word and each at most once. Each is bound to where its value goes,
// written once the whole line has been read (CLI11). A fault is said in a
// few words, the value shown as given:
//   "say LISTEN_PORT, SERVER_HOST and SERVER_PORT", "server needs PORT"
//   "unknown option '--depth'", "unknown mode 'x'", "unexpected argument 'x'"
//   "--pgn is given twice", "--pgn needs a file name", "HOST is empty"
//   "--watch takes no value"
//   "--skill must be a level from 0 to 20, not '21'"
//   "PORT must be a port number from 1 to 65535, not '0'"
//   "COLOUR must be white or black, not 'blue'"
class CArguments {
public:
    ~CArguments();
    CArguments(const CArguments&) = delete;
    CArguments& operator=(const CArguments&) = delete;

    // A word in the next place: any text but an empty one.
    void Word(const char* name, std::string& value, EGiven given = EGiven::kRequired);
    // A word in the next place, one of choices.
    void Choice(const char* name, const std::vector<std::string>& choices, std::string& value,
                EGiven given = EGiven::kRequired);
    // A port in the next place: a number from 1 to MAX_PORT.
    void Port(const char* name, int& value, EGiven given = EGiven::kRequired);
    // "--name TEXT", any text but an empty one; what says what it is ("a
    // file name").
    void TextOption(const char* name, const char* what, std::string& value);
    // "--name N", a whole number from low to high (ReadDecimalInt); what
    // says of what ("a level").
    void NumberOption(const char* name, const char* what, int low, int high, int& value);
    // "--name PORT".
    void PortOption(const char* name, int& value);
    // "--name TEXT" of the program's own kind, what saying what it is ("a
    // name"): read takes the text (an empty one "needs" what, before read
    // sees it), sets its value and returns what is wrong with it, or an
    // empty text.
    void ReadOption(const char* name, const char* what,
                    std::function<std::string(const std::string& text)> read);
    // "--name" alone.
    void Flag(const char* name, bool& value);
    // A mode, named by word as the first word of the line. The mode's own
    // arguments are added to what this returns; those added here may stand
    // after its word too.
    CArguments& Mode(const char* word);
    // For a mode, once the line is read: whether the line names it.
    bool Given() const;
    // A rule of the program's own, checked once every argument above has
    // been read and found right (for a mode, when the line names it): check
    // returns what is wrong, or an empty text.
    void Rule(std::function<std::string()> check);

protected:
    CArguments();

    // What is wrong with the line as read (its words, argv[1] on), or an
    // empty text.
    std::string Checked(const std::vector<std::string>& words) const;
    CLI::App& App() const { return *app; }

private:
    explicit CArguments(CLI::App* modeApp, std::string modeWord);

    struct CItem;
    // A word in its place, an option with its value, or a flag.
    enum class EKind { kWord, kValue, kFlag };
    void Add(const char* name, EKind kind, EGiven given,
             std::function<std::string(const std::string&)> read);
    // The words CLI11 left, of the line and of the mode given (or null).
    std::string CheckedExtras(const std::vector<std::string>& words, const CArguments* given) const;

    std::unique_ptr<CLI::App> owned;  // the line's own; a mode's is its line's
    CLI::App* app;
    std::string word;  // the mode's word; empty for the line itself
    std::vector<std::unique_ptr<CItem>> items;
    std::vector<std::function<std::string()>> rules;
    std::vector<std::unique_ptr<CArguments>> modes;
};

// A value as the texts of faults show it: quoted, on one line whatever it
// holds.
std::string Quoted(const std::string& text);
// The texts of two faults that a rule may find too: word where nothing is
// expected; names missing, where mode is the mode's word (empty for the
// line itself).
std::string UnexpectedText(const std::string& word);
std::string MissingText(const std::string& mode, const std::vector<std::string>& names);

// A program's command line, argv as main has it.
class CCommandLine : public CArguments {
public:
    // The command is named by argv[0] as it was started (CommandName),
    // ownName when argv[0] names nothing.
    CCommandLine(int argc, const char* const* argv, const char* ownName);

    const std::string& Command() const { return command; }
    // Reads the line: help and version are answered wherever they stand,
    // before anything else is read.
    ECommandRequest Read();
    // After Read gave Misuse, the line that says why, with a pointer to the
    // help: "velmora: unknown mode 'x' (try 'velmora --help')".
    const std::string& Error() const { return error; }

private:
    std::vector<std::string> words;  // argv[1] on
    std::string command;
    std::string error;
};

// Reads argv with the arguments describe adds, bound to a fresh Options:
// options is set only when the line is right. After Misuse, error holds
// the line's Error.
template <class Options>
ECommandRequest ReadCommandLine(int argc, const char* const* argv, const char* ownName,
                                void (*describe)(CCommandLine&, Options&), Options& options,
                                std::string& error)
{
    CCommandLine line(argc, argv, ownName);
    Options read{};
    describe(line, read);
    const ECommandRequest request = line.Read();
    if (request == ECommandRequest::kRun)
        options = read;
    error = line.Error();
    return request;
}

#endif
