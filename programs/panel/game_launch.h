#ifndef PROGRAMS_PANEL_GAME_LAUNCH_H
#define PROGRAMS_PANEL_GAME_LAUNCH_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glibmm.h>

#include "process/child_process.h"

// The launcher run by the New Game dialog for one game, on the GLib main
// loop: its output passed on to ours, the end of its standard error kept,
// so that the dialog can show why a game did not start or ended in failure.
class CGameLaunch {
public:
    // What the launcher said, at its end: its exit status (1 for a signal)
    // and the last lines of its standard error (four at most), or when it
    // wrote none there, the last line of its output (the game windows say
    // their faults there).
    std::function<void(int status, const std::string& said)> onEnded;

    // The launcher next to this program (the game's programs lie together).
    static std::string LauncherPath();

    CGameLaunch() = default;
    ~CGameLaunch();
    CGameLaunch(const CGameLaunch&) = delete;
    CGameLaunch& operator=(const CGameLaunch&) = delete;

    // Starts the launcher with words; false, with the reason in problem,
    // when it cannot be run.
    bool Start(const std::vector<std::string>& words, std::string& problem);
    bool Running() const { return child != nullptr; }
    // Ends the launcher and with it its game.
    void Stop();

    // The most of the launcher's standard error, and of its output, kept.
    static constexpr size_t KEPT_ERROR_BYTES = 8 * 1024;

private:
    bool Read(CChildProcess::Stream stream, Glib::IOCondition condition);
    void CheckEnd();

    std::unique_ptr<CChildProcess> child;
    sigc::connection outputWatch, errorWatch, endWatch;
    std::string errors;  // the end of its standard error
    std::string output;  // and of its output
};

#endif
