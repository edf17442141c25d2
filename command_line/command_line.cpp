#include "command_line/command_line.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <utility>

#include "input/command_name.h"
#include "input/decimal_number.h"
#include "input/printable.h"

namespace {

// "A", "A and B", "A, B and C": names joined as a sentence, with "and" or "or".
std::string Listed(const std::vector<std::string>& names, const char* last)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? std::string(" ") + last + " " : ", ";
        text += names[i];
    }
    return text;
}

// A word such as -1 is a faulty number, not an option.
bool IsOptionLike(const std::string& word)
{
    return word.size() > 1 && word[0] == '-' && !std::isdigit((unsigned char)word[1]);
}

// Reads text as a number from low to high into value, or says what is wrong
// with it.
std::string ReadNumber(const std::string& name, const char* what, int low, int high,
                       const std::string& text, int& value)
{
    if (ReadDecimalInt(text, low, high, value))
        return "";
    return name + " must be " + what + " from " + std::to_string(low) + " to "
           + std::to_string(high) + ", not " + Quoted(text);
}

const char* const PORT_WHAT = "a port number";

}  // namespace

std::string Quoted(const std::string& text) { return "'" + Printable(text) + "'"; }

std::string UnexpectedText(const std::string& word)
{
    return "unexpected argument " + Quoted(word);
}

std::string MissingText(const std::string& mode, const std::vector<std::string>& names)
{
    return (mode.empty() ? "say " : mode + " needs ") + Listed(names, "and");
}

// One argument: its option in CLI11, which takes one word at a time, and
// how its text is read into its value ("" or what is wrong).
struct CArguments::CItem {
    CLI::Option* option;
    bool positional;
    EGiven given;
    std::function<std::string(const std::string&)> read;
    std::string word;                 // a word in its place, as CLI11 took it
    std::vector<std::string> values;  // an option's values, one for each time given
};

CArguments::CArguments() : owned(new CLI::App), app(owned.get())
{
    // Help and version are answered before CLI11 reads anything
    // (CCommandLine::Read); what it does not know is left to CheckedExtras.
    app->set_help_flag();
    app->allow_extras();
}

CArguments::CArguments(CLI::App* modeApp, std::string modeWord)
    : app(modeApp), word(std::move(modeWord))
{
    app->allow_extras();
    // The line's own options and flags may follow the mode's word.
    app->fallthrough();
}

CArguments::~CArguments() = default;

void CArguments::Add(const char* name, EKind kind, EGiven given,
                     std::function<std::string(const std::string&)> read)
{
    std::unique_ptr<CItem> item(
        new CItem{nullptr, kind == EKind::kWord, given, std::move(read), "", {}});
    if (kind == EKind::kFlag)
        item->option = app->add_flag(name);
    else if (kind == EKind::kWord)
        item->option = app->add_option(name, item->word);
    else
        // A missing value is read as an empty one, and a value never takes
        // the words after it.
        item->option = app->add_option(name, item->values)
                           ->expected(0, 1)
                           ->allow_extra_args(false)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    items.push_back(std::move(item));
}

void CArguments::Word(const char* name, std::string& value, EGiven given)
{
    Add(name, EKind::kWord, given, [name, &value](const std::string& text) {
        if (text.empty())
            return std::string(name) + " is empty";
        value = text;
        return std::string();
    });
}

void CArguments::Choice(const char* name, const std::vector<std::string>& choices,
                        std::string& value, EGiven given)
{
    Add(name, EKind::kWord, given, [name, choices, &value](const std::string& text) {
        for (const std::string& choice : choices)
            if (text == choice) {
                value = text;
                return std::string();
            }
        return std::string(name) + " must be " + Listed(choices, "or") + ", not " + Quoted(text);
    });
}

void CArguments::Port(const char* name, int& value, EGiven given)
{
    Add(name, EKind::kWord, given, [name, &value](const std::string& text) {
        return ReadNumber(name, PORT_WHAT, 1, MAX_PORT, text, value);
    });
}

void CArguments::TextOption(const char* name, const char* what, std::string& value)
{
    ReadOption(name, what, [&value](const std::string& text) {
        value = text;
        return std::string();
    });
}

void CArguments::ReadOption(const char* name, const char* what,
                            std::function<std::string(const std::string&)> read)
{
    Add(name, EKind::kValue, EGiven::kOptional,
        [name, what, read = std::move(read)](const std::string& text) {
            if (text.empty())
                return std::string(name) + " needs " + what;
            return read(text);
        });
}

void CArguments::NumberOption(const char* name, const char* what, int low, int high, int& value)
{
    Add(name, EKind::kValue, EGiven::kOptional,
        [name, what, low, high, &value](const std::string& text) {
            if (text.empty())
                return std::string(name) + " needs " + what + " from " + std::to_string(low)
                       + " to " + std::to_string(high);
            return ReadNumber(name, what, low, high, text, value);
        });
}

void CArguments::PortOption(const char* name, int& value)
{
    NumberOption(name, PORT_WHAT, 1, MAX_PORT, value);
}

void CArguments::Flag(const char* name, bool& value)
{
    // CLI11 takes "--name=VALUE" for a flag too, and keeps "true" for the
    // flag alone.
    Add(name, EKind::kFlag, EGiven::kOptional, [name, &value](const std::string& text) {
        if (text != "true")
            return std::string(name) + " takes no value";
        value = true;
        return std::string();
    });
}

CArguments& CArguments::Mode(const char* modeWord)
{
    // One mode a line: a second mode's word is a word of the first.
    app->require_subcommand(0, 1);
    modes.push_back(
        std::unique_ptr<CArguments>(new CArguments(app->add_subcommand(modeWord), modeWord)));
    return *modes.back();
}

bool CArguments::Given() const { return app->parsed(); }

void CArguments::Rule(std::function<std::string()> check) { rules.push_back(std::move(check)); }

std::string CArguments::CheckedExtras(const std::vector<std::string>& words,
                                      const CArguments* given) const
{
    // Where the mode's word stands: a word before it stands where a mode's
    // word should.
    size_t modeAt = words.size();
    for (size_t i = 0; given && i < words.size(); ++i)
        if (words[i] == given->word) {
            modeAt = i;
            break;
        }
    for (const CArguments* part : {this, given}) {
        if (!part)
            continue;
        for (const std::string& extra : part->app->remaining()) {
            if (extra == "--" || IsOptionLike(extra))
                return "unknown option " + Quoted(extra);
            size_t at = 0;
            while (at < words.size() && words[at] != extra)
                ++at;
            if (!modes.empty() && at < modeAt)
                return "unknown mode " + Quoted(extra);
            return UnexpectedText(extra);
        }
    }
    return "";
}

std::string CArguments::Checked(const std::vector<std::string>& words) const
{
    const CArguments* given = nullptr;
    for (const std::unique_ptr<CArguments>& mode : modes)
        if (mode->Given())
            given = mode.get();
    std::string wrong = CheckedExtras(words, given);
    if (!wrong.empty())
        return wrong;

    std::vector<std::string> required;
    bool missing = false;
    for (const std::unique_ptr<CItem>& item : items) {
        if (!item->positional || item->given != EGiven::kRequired)
            continue;
        required.push_back(item->option->get_name());
        missing = missing || item->option->count() == 0;
    }
    if (missing)
        return MissingText(word, required);
    for (const std::unique_ptr<CItem>& item : items) {
        const std::vector<std::string>& results = item->option->results();
        if (item->option->count() == 0)
            continue;
        if (!item->positional && item->option->count() > 1)
            return item->option->get_name() + " is given twice";
        wrong = item->read(results.empty() ? "" : results.front());
        if (!wrong.empty())
            return wrong;
    }
    for (const std::function<std::string()>& rule : rules) {
        wrong = rule();
        if (!wrong.empty())
            return wrong;
    }
    return given ? given->Checked(words) : "";
}

CCommandLine::CCommandLine(int argc, const char* const* argv, const char* ownName)
    : command(CommandName(argc > 0 ? argv[0] : nullptr, ownName))
{
    for (int i = 1; i < argc; ++i)
        words.push_back(argv[i]);
    App().name(command);
}

ECommandRequest CCommandLine::Read()
{
    for (const std::string& each : words) {
        if (each == "-h" || each == "--help")
            return ECommandRequest::kHelp;
        if (each == "--version")
            return ECommandRequest::kVersion;
    }
    std::string wrong;
    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        App().parse(reversed);
        wrong = Checked(words);
    } catch (const CLI::ParseError& failure) {
        wrong = Printable(failure.what());
    }
    if (wrong.empty())
        return ECommandRequest::kRun;
    error = command + ": " + wrong + " (try '" + command + " --help')";
    return ECommandRequest::kMisuse;
}
