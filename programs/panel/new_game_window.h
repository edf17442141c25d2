#ifndef PROGRAMS_PANEL_NEW_GAME_WINDOW_H
#define PROGRAMS_PANEL_NEW_GAME_WINDOW_H

#include <memory>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "new_game/new_game_choices.h"
#include "programs/panel/feed_connection.h"
#include "programs/panel/game_launch.h"
#include "saved_games/game_list.h"

// The New Game dialog: the kind of game (against the computer, two players
// here, hosting or joining a network game, watching one, a saved game),
// each kind's choices on a page of its own, and Start, which runs the
// launcher for that game. Every control is reached with Tab and named for
// the accessibility tree; Enter starts, Escape and Ctrl+Q close. A game
// that fails to start, or ends in failure, brings the dialog back with the
// launcher's message; a game that ends well ends the dialog. Hosting, the
// dialog shows the line black types on the other computer and waits there
// until black has joined (the referee's events feed).
class CNewGameWindow : public Gtk::ApplicationWindow, private CFeedListener {
public:
    // choices: as remembered, kept in choicesPath when a game starts;
    // engineProblem: why no engine can be run (empty when one can).
    CNewGameWindow(const CNewGameChoices& choices, std::string choicesPath,
                   std::string engineProblem);
    ~CNewGameWindow() override;
    CNewGameWindow(const CNewGameWindow&) = delete;
    CNewGameWindow& operator=(const CNewGameWindow&) = delete;

    // The message shown when no chess engine can be run.
    static const char* const NO_ENGINE_TEXT;

    // The style of the dialog's own widgets.
    static void LoadStyle();

private:
    struct CRadioRow {
        Gtk::CheckButton* button;
        std::string value;
    };

    Gtk::Widget& ComputerPage();
    Gtk::Widget& TwoPlayersPage();
    Gtk::Widget& HostPage();
    Gtk::Widget& JoinPage();
    Gtk::Widget& WatchPage();
    Gtk::Widget& SavedPage();
    // A column (or a row) of radio buttons under a heading, one per value.
    Gtk::Box& RadioColumn(const std::string& heading, const std::vector<std::string>& values,
                          const std::vector<std::string>& labels, const std::string& chosen,
                          std::vector<CRadioRow>& rows,
                          Gtk::Orientation orientation = Gtk::Orientation::VERTICAL);
    // The time control, for the kinds of game that choose one.
    Gtk::Widget& ClockRow();
    void ShowClockRow();
    // A labelled text entry and a port, in grid at row.
    void HostAndPort(Gtk::Grid& grid, int row, Gtk::Entry* host, Gtk::SpinButton& port,
                     const std::string& portLabel);
    Gtk::SpinButton& MakePort(Gtk::SpinButton& port, int value, int highest);

    void ChooseOpponent(EOpponent opponent);
    void ShowHostLine();
    void FillSavedGames();
    void ChooseFile();
    void AddFileGames(const std::string& path);
    CNewGameChoices Read() const;
    void Start();
    void StartLaunch(const std::vector<std::string>& words);
    void Ended(int status, const std::string& errors);
    void ShowProblem(const std::string& text);
    void ShowStatus(const std::string& text);
    void SetBusy(bool busy);
    // Hides the dialog while its game is played, the application held,
    // and brings it back.
    void HideForGame();
    void ComeBack();

    // The host's wait for black, read from its events feed.
    void OnEvent(const CEvent& event) override;
    void OnEventsRead() override {}
    void OnBadLine(int, const std::string&) override {}
    void OnFeed(EFeed, const std::string&) override {}

    CNewGameChoices remembered;
    std::string choicesPath;
    std::string engineProblem;
    EOpponent opponent;

    Gtk::Box content{Gtk::Orientation::VERTICAL, 10};
    Gtk::Label heading;
    Gtk::Box columns{Gtk::Orientation::HORIZONTAL, 18};
    Gtk::Box kinds{Gtk::Orientation::VERTICAL, 4};
    std::vector<std::pair<EOpponent, Gtk::CheckButton*>> kindButtons;
    Gtk::Stack pages;

    std::vector<CRadioRow> colourRows, levelRows, clockRows;
    Gtk::Box clockRow{Gtk::Orientation::VERTICAL, 4};
    Gtk::Box customRow{Gtk::Orientation::HORIZONTAL, 8};
    Gtk::SpinButton customMinutes, customIncrement;
    Gtk::Label engineMissing;
    Gtk::SpinButton hostPort, joinPort, watchPort;
    Gtk::Entry joinHost, watchHost;
    Gtk::Label hostLine;
    Gtk::ListBox savedList;
    Gtk::Label savedNote;
    std::vector<CSavedGame> savedGames;  // the list's rows, in order
    Glib::RefPtr<Gtk::FileChooserNative> fileChooser;

    Gtk::Label problem, status;
    Gtk::Box buttons{Gtk::Orientation::HORIZONTAL, 8};
    Gtk::Button quit, start;

    CGameLaunch launch;
    std::unique_ptr<CFeedConnection> hostFeed;
    bool waitingForBlack = false;
    // While hidden: the application, held (it would end with its last
    // window shown), which the dialog is added to again when it comes back.
    Glib::RefPtr<Gtk::Application> heldApplication;
};

#endif
