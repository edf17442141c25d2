/*
 * Describes the panel's command line and its help text. DescribePanelLine ties each word and
 * option to a field of CPanelOptions, then adds one rule that checks the fields together and
 * answers with an error's text, or with an empty string when the combination stands. The help and
 * the rule both take the kinds of game from OpponentWordsText, so they name the same ones.
 */
#include "programs/panel/panel_options.h"

#include "new_game/new_game_choices.h"

std::string PanelHelp(const std::string& command)
{
    return "usage: " + command + " HOST PORT [--failures-on-input]\n" + "       " + command
           + " --message TEXT\n" + "       " + command + " --new-game [--page KIND]\n"
           + "       " + command + " --help | --version\n"
           + "Shows a game beside its board windows: the players, whose move it is, the\n"
    "moves as a scoresheet, the ending, the clocks, the connection, the\n"
    "spectators and where the game is kept, read from the events feed of the\n"
    "game's referee at HOST on PORT. It tries to connect for 30 s while the\n"
    "feed is not up yet, and once the feed ends it keeps showing the game as\n"
    "it ended. A line of the feed it cannot read is reported on standard error\n"
    "and skipped.\n"
    "  --failures-on-input\n"
    "                  show each line of standard input in the window, below the\n"
    "                  game: the report of a failure (the launcher's, when it has\n"
    "                  no terminal)\n"
    "  --message TEXT  show TEXT in a message window, and end when it is closed\n"
    "  --new-game      open the New Game dialog, which starts the game chosen\n"
    "  --page KIND     the dialog's first page (default: the last one chosen):\n"
    "                  " + OpponentWordsText() + "\n"
    "  --help          show this text\n"
    "  --version       show the version\n";
}

void DescribePanelLine(CCommandLine& line, CPanelOptions& options)
{
    // Optional because --message and --new-game take neither word; the rule below asks for them
    // when a feed is wanted.
    line.Word("HOST", options.host, EGiven::kOptional);
    line.Port("PORT", options.port, EGiven::kOptional);
    line.TextOption("--message", "a text", options.messageText);
    line.Flag("--failures-on-input", options.failuresOnInput);
    line.Flag("--new-game", options.newGame);
    line.TextOption("--page", "a kind of game", options.page);
    // A message, the dialog or a feed: the message and the dialog take no
    // HOST, the feed both words.
    line.Rule([&options] {
        // The first check that fails gives the text, so --page without --new-game is reported
        // before its word is looked at. Literals are wrapped in std::string because a lambda
        // without a declared return type needs the same type from each return.
        if (!options.page.empty() && !options.newGame)
            return std::string("--page goes with --new-game");
        if (!options.page.empty() && !FindOpponent(options.page))
            return "--page must be " + OpponentWordsText() + ", not " + Quoted(options.page);
        if (options.newGame && !options.messageText.empty())
            return std::string("--new-game and --message: one or the other");
        if ((options.newGame || !options.messageText.empty()) && options.failuresOnInput)
            return std::string("--failures-on-input goes with HOST PORT alone");
        // With --new-game or a message, a HOST is one word too many: "--new-game somehost" ends in
        // UnexpectedText.
        if (options.newGame || !options.messageText.empty())
            return options.host.empty() ? std::string() : UnexpectedText(options.host);
        // A port still at its default of 0 counts as not given.
        return options.port != 0 ? std::string() : MissingText("", {"HOST", "PORT"});
    });
}
