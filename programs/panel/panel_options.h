#ifndef PROGRAMS_PANEL_PANEL_OPTIONS_H
#define PROGRAMS_PANEL_PANEL_OPTIONS_H

#include <string>

// What the panel's command line asks for: a feed to show, or a message.
struct CPanelOptions {
    bool help = false;
    bool version = false;
    std::string host;      // the referee's machine
    int port = 0;          // its events port
    bool message = false;  // --message: show messageText in a dialog, no feed
    std::string messageText;
};

// The name the program was started as (CommandName), its own name when
// argv0 names nothing.
std::string PanelCommandName(const char* argv0);
// The usage text, naming the program as command.
std::string PanelUsage(const std::string& command);
// What --help adds to the usage.
extern const char* const PANEL_HELP;

// Reads "HOST PORT", "--message TEXT", "--help" or "--version". Returns
// false, with error saying what is wrong, for anything else.
bool ParsePanelOptions(int argc, const char* const* argv, CPanelOptions& options,
                       std::string& error);

#endif
