#ifndef PROGRAMS_PANEL_PANEL_OPTIONS_H
#define PROGRAMS_PANEL_PANEL_OPTIONS_H

#include <string>

#include "command_line/command_line.h"

// What the panel's command line asks for: a feed to show, or a message.
struct CPanelOptions {
    std::string host;              // the referee's machine
    int port = 0;                  // its events port
    std::string messageText;       // --message: shown in a dialog, no feed; empty: a feed
    bool failuresOnInput = false;  // --failures-on-input: standard input's lines shown
    bool newGame = false;          // --new-game: the New Game dialog, no feed
    std::string page;              // --page: the dialog's first page (an opponent's word)
};

// The name the panel goes by when argv[0] names nothing.
constexpr const char* PANEL_NAME = "panel";

// The usage and what the panel does, naming it as command.
std::string PanelHelp(const std::string& command);

// "HOST PORT [--failures-on-input]", "--message TEXT" or "--new-game
// [--page WORD]", read into options.
void DescribePanelLine(CCommandLine& line, CPanelOptions& options);

#endif
