#ifndef PROGRAMS_PANEL_PANEL_VIEW_H
#define PROGRAMS_PANEL_PANEL_VIEW_H

#include <functional>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "panel/panel_model.h"

// The widgets that show a panel's model: the players with their colours
// and clocks, whose move it is, the ending's banner, the move list (one
// list row a move number, its text readable through the accessibility
// tree as "1. e4 e5"), the connection, the spectators and where the game
// is kept, with a button that opens its folder. Show brings every widget
// up to the model; between two calls, a running clock ticks by itself,
// waking only when its face changes.
class CPanelView : public Gtk::Box {
public:
    explicit CPanelView(const CPanelModel& model);
    ~CPanelView() override;
    CPanelView(const CPanelView&) = delete;
    CPanelView& operator=(const CPanelView&) = delete;

    // Shows the model as it is at now.
    void Show(CPanelModel::Time now);

    // The style sheet of the view's widgets, for the display they are on.
    static void LoadStyle();

    // Called with what went wrong when the record's folder cannot be opened.
    std::function<void(const std::string&)> onFailure;

private:
    // One row of the move list.
    struct CRowWidgets {
        Gtk::ListBoxRow* row;
        Gtk::Label* number;
        Gtk::Label* white;
        Gtk::Label* black;
    };

    void ShowMoves();
    void ShowClocks(CPanelModel::Time now);
    void ScheduleTick(CPanelModel::Time now);
    void OpenFolder();
    void FollowLastMove();

    const CPanelModel& model;

    Gtk::Grid players;
    Gtk::Box whiteSwatch, blackSwatch;
    Gtk::Label whiteName, blackName, whiteClock, blackClock;
    Gtk::Label turn, banner, failureReport;
    Gtk::Box heading;
    Gtk::Label headingNumber, headingWhite, headingBlack;
    Gtk::ScrolledWindow scroller;
    Gtk::ListBox moveList;
    Gtk::Label connection, spectators, record;
    Gtk::Box recordRow;
    Gtk::Button showFolder;

    std::vector<CRowWidgets> rows;
    Gtk::Label* marked = nullptr;          // the cell of the last move
    Gtk::ListBoxRow* markedRow = nullptr;  // its row
    bool following = true;                 // the list is scrolled to its end: keep it there
    sigc::connection tick;
};

#endif
