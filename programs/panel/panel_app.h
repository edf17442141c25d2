#ifndef PROGRAMS_PANEL_PANEL_APP_H
#define PROGRAMS_PANEL_PANEL_APP_H

#include <string>

#include "failure/failure.h"
#include "programs/panel/panel_options.h"

// A failure that ends the program before a window opens (no display).
class CPanelFailure : public CFailure {
public:
    explicit CPanelFailure(const std::string& text) : CFailure(text) {}
};

// Runs the panel of the feed the options name until its window is closed;
// what cannot be read of the feed is reported on standard error, each line
// starting with command. Returns the exit status.
int RunPanel(const CPanelOptions& options, const std::string& command);

// Runs the New Game dialog the options ask for (its first page) until it
// is closed, or until the game it started ends well. Returns the exit
// status.
int RunNewGame(const CPanelOptions& options, const std::string& command);

// Shows text in a message window until it is closed. Returns the exit
// status.
int RunMessage(const std::string& text, const std::string& command);

#endif
