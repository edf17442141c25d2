/*
 * Builds the New Game dialog as GTK widgets and carries a game from the form to a child process
 * and back. The constructor fills one page per kind of game, and ChooseOpponent switches between
 * them. Start turns the form into the launcher's words, and StartLaunch runs them and hides the
 * window, for a hosted game only once OnEvent sees black join. Ended then closes the dialog or
 * brings it back with a message. Everything runs on the GTK main loop, and the members opponent,
 * waitingForBlack and heldApplication hold the state between these steps.
 */
#include "programs/panel/new_game_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include <glib.h>

#include "engine_peer_options/engine_levels.h"
#include "input/port_number.h"
#include "net/lan_addresses.h"
#include "new_game/remembered_choices.h"
#include "programs/panel/accessible_label.h"
#include "saved_games/games_folder.h"

namespace {

// The class names here are matched by the add_css_class calls below, so renaming one means
// changing both places.
const char* const STYLE = R"(
.dialog-heading { font-weight: bold; font-size: 120%; }
.section { font-weight: bold; }
.problem { color: #c01c28; font-weight: bold; }
.host-line { font-family: monospace; padding: 6px 8px; border-radius: 4px; background: #eef2f8; }
)";

// How long the dialog tries to reach the hosted game's events feed.
const std::chrono::seconds FEED_FOR{30};

// A label that says a section's name.
Gtk::Label* Heading(const std::string& text)
{
    // The label is managed: the container it is appended to owns it, so callers never delete it.
    Gtk::Label* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class("section");
    label->set_xalign(0);
    return label;
}

Gtk::Label* Note(const std::string& text)
{
    Gtk::Label* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->set_wrap(true);
    // The cap on the natural width makes a long note wrap instead of widening the whole dialog.
    label->set_max_width_chars(48);
    return label;
}

// A row of the saved games' list, named for the accessibility tree before
// it joins the list: a property set on a row already in a shown list reaches
// the toolkit's accessibility bridge before the row is registered there,
// which GTK 4.8 does not survive.
Gtk::ListBoxRow* SavedGameRow(const std::string& text)
{
    Gtk::Label* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->set_margin(4);
    Gtk::ListBoxRow* row = Gtk::make_managed<Gtk::ListBoxRow>();
    row->set_child(*label);
    // The C call takes a list of property and value pairs, which the -1 ends; leaving it out would
    // make GTK read past the arguments.
    gtk_accessible_update_property(GTK_ACCESSIBLE(row->gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   text.c_str(), -1);
    return row;
}

// A saved game as its row reads: "2026-12-30 · Ann – Bob · 0-1 · 2 moves".
std::string SavedGameText(const CSavedGame& game)
{
    // A date of "?" reads "no date", and a game without a result reads "unfinished", so an undated
    // broken-off game starts "no date · Ann – Bob · unfinished".
    return (game.date == "?" ? std::string("no date") : game.date) + " · " + game.white + " – "
           + game.black + " · " + (game.Finished() ? game.result : std::string("unfinished"))
           + " · " + MovesText(game.plies);
}

}  // namespace

// Shown both on the computer page and by Start. The text in engineProblem is never displayed here:
// the dialog only tests whether it is empty.
const char* const CNewGameWindow::NO_ENGINE_TEXT =
    "No chess engine found. Install the stockfish package.";

// Needs an open default display, so it is called once the application is activated, before the
// window is made. The provider serves the whole display, not one window.
void CNewGameWindow::LoadStyle()
{
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(STYLE);
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The order matters near the end: ChooseOpponent touches the pages, the clock rows, the Start
// button and the problem label, so it is called last, once all of them are filled.
CNewGameWindow::CNewGameWindow(const CNewGameChoices& choices, std::string path,
                               std::string noEngine)
    : remembered(choices),
      choicesPath(std::move(path)),
      engineProblem(std::move(noEngine)),
      opponent(choices.opponent)
{
    set_title("New game — Velmora");
    set_default_size(660, 500);
    content.set_margin(14);
    heading.set_text("New game");
    heading.add_css_class("dialog-heading");
    heading.set_xalign(0);
    content.append(heading);

    // The kinds of game, a radio button each, and the chosen kind's page.
    kinds.append(*Heading("Opponent"));
    Gtk::CheckButton* first = nullptr;
    for (const COpponentRow& row : OpponentRows()) {
        Gtk::CheckButton* button = Gtk::make_managed<Gtk::CheckButton>(row.label);
        if (first)
            button->set_group(*first);
        else
            first = button;
        // Set before the toggled handler is connected, so that preparing the buttons does not call
        // ChooseOpponent while the stack still has no pages.
        button->set_active(row.opponent == choices.opponent);
        SetAccessibleDescription(*button, "Opponent");
        const EOpponent kind = row.opponent;
        // Choosing another kind toggles two buttons, the one going off and the one coming on; the
        // test for active lets only the second one act.
        button->signal_toggled().connect([this, button, kind] {
            if (button->get_active())
                ChooseOpponent(kind);
        });
        kindButtons.emplace_back(kind, button);
        kinds.append(*button);
    }
    columns.append(kinds);
    pages.set_hexpand(true);
    pages.set_vexpand(true);
    const std::pair<EOpponent, Gtk::Widget*> kindPages[] = {
        {EOpponent::kComputer, &ComputerPage()}, {EOpponent::kTwoPlayers, &TwoPlayersPage()},
        {EOpponent::kHost, &HostPage()},         {EOpponent::kJoin, &JoinPage()},
        {EOpponent::kWatch, &WatchPage()},       {EOpponent::kSaved, &SavedPage()},
    };
    // Each page is stored under its row's word, the same key ChooseOpponent passes to
    // set_visible_child.
    for (const auto& [kind, page] : kindPages)
        pages.add(*page, OpponentRow(kind).word, OpponentRow(kind).label);
    columns.append(pages);
    content.append(columns);
    content.append(ClockRow());

    problem.add_css_class("problem");
    problem.set_xalign(0);
    problem.set_wrap(true);
    // Breaking inside words too lets a long path in a message wrap, which has no spaces to break
    // at.
    problem.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    problem.set_visible(false);
    content.append(problem);
    status.set_xalign(0);
    status.set_wrap(true);
    status.set_visible(false);
    content.append(status);

    quit.set_label("_Quit");
    quit.set_use_underline(true);
    quit.signal_clicked().connect([this] { close(); });
    start.set_label("_Start");
    start.set_use_underline(true);
    start.add_css_class("suggested-action");
    NameButton(quit, "Quit");
    NameButton(start, "Start");
    start.signal_clicked().connect([this] { Start(); });
    buttons.set_halign(Gtk::Align::END);
    buttons.append(quit);
    buttons.append(start);
    content.append(buttons);
    set_child(content);
    // Enter in the address fields reaches Start through this, as they are set to activate the
    // default widget.
    set_default_widget(start);

    auto keys = Gtk::ShortcutController::create();
    for (const char* key : {"Escape", "<Control>w", "<Control>q"})
        keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(key),
                                                 Gtk::NamedAction::create("window.close")));
    add_controller(keys);

    launch.onEnded = [this](int code, const std::string& errors) { Ended(code, errors); };
    // Closed, the window gives up the focus first (see HideForGame).
    signal_close_request().connect(
        [this] {
            // Returning false lets the close go on, and the false given to connect runs this
            // handler ahead of the default one, while the window is still there to give up its
            // focus.
            unset_focus();
            return false;
        },
        false);
    ChooseOpponent(choices.opponent);
}

// The feed goes first because it holds a reference to this window as its listener; the launcher is
// stopped next, so a game still running ends with the dialog.
CNewGameWindow::~CNewGameWindow()
{
    hostFeed.reset();
    launch.Stop();
}

// Values and labels are paired by position, so labels must be at least as long as values. The
// buttons are added to rows, the caller's member, through which Read later finds the active one;
// the widgets themselves belong to the returned column.
Gtk::Box& CNewGameWindow::RadioColumn(const std::string& title,
                                      const std::vector<std::string>& values,
                                      const std::vector<std::string>& labels,
                                      const std::string& chosen, std::vector<CRadioRow>& rows,
                                      Gtk::Orientation orientation)
{
    Gtk::Box* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    column->append(*Heading(title));
    Gtk::Box* line = column;
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        column->append(*line);
    }
    Gtk::CheckButton* first = nullptr;
    for (size_t i = 0; i < values.size(); ++i) {
        Gtk::CheckButton* button = Gtk::make_managed<Gtk::CheckButton>(labels[i]);
        // The first button starts the group and the later ones join it, which is what makes them
        // exclude each other.
        if (first)
            button->set_group(*first);
        else
            first = button;
        button->set_active(values[i] == chosen);
        SetAccessibleDescription(*button, title);
        rows.push_back({button, values[i]});
        line->append(*button);
    }
    // A remembered value that is no longer offered, such as a level since renamed, would leave the
    // group with nothing chosen, so the first button is then taken. With values a, b, c and chosen
    // "x", a ends up active.
    if (first && !first->get_active()) {
        bool any = false;
        for (const CRadioRow& row : rows)
            any = any || row.button->get_active();
        if (!any)
            first->set_active(true);
    }
    return *column;
}

Gtk::Widget& CNewGameWindow::ComputerPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    Gtk::Box* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 24);
    // The three labels follow the order of ColourChoices(); a change there needs the same change
    // here, or a button would stand for another colour than it names.
    row->append(RadioColumn("Your colour", ColourChoices(), {"White", "Black", "Random"},
                            remembered.colour, colourRows));
    std::vector<std::string> levels, levelLabels;
    for (const CEngineLevel& level : EngineLevels()) {
        levels.push_back(level.name);
        levelLabels.push_back(level.name);
    }
    row->append(RadioColumn("Level", levels, levelLabels, remembered.level, levelRows));
    page->append(*row);
    engineMissing.set_text(NO_ENGINE_TEXT);
    engineMissing.add_css_class("problem");
    engineMissing.set_xalign(0);
    engineMissing.set_wrap(true);
    engineMissing.set_visible(!engineProblem.empty());
    page->append(engineMissing);
    return *page;
}

Gtk::Widget& CNewGameWindow::ClockRow()
{
    std::vector<std::string> labels;
    for (const std::string& control : TimeControlChoices())
        labels.push_back(control == "untimed"  ? "Untimed"
                         : control == "custom" ? "Custom"
                                               : control);
    clockRow.append(RadioColumn("Time control", TimeControlChoices(), labels,
                                remembered.timeControl, clockRows, Gtk::Orientation::HORIZONTAL));
    // Both spin buttons are set up by one loop. They differ in their lowest value: a game needs at
    // least 1 minute, while the increment may be 0 for no added time.
    for (auto [spin, value, highest, text] :
         {std::make_tuple(&customMinutes, remembered.customMinutes, MAX_CUSTOM_MINUTES,
                          "M_inutes for the game"),
          std::make_tuple(&customIncrement, remembered.customIncrement,
                          CTimeControl::MAX_INCREMENT_SECONDS, "S_econds added after each move")}) {
        Gtk::Label* label = Gtk::make_managed<Gtk::Label>(text, true);
        spin->set_adjustment(
            Gtk::Adjustment::create(value, spin == &customMinutes ? 1 : 0, highest, 1, 10));
        spin->set_numeric(true);
        spin->set_width_chars(5);
        label->set_mnemonic_widget(*spin);
        customRow.append(*label);
        customRow.append(*spin);
    }
    clockRow.append(customRow);
    // A change of time control fires this twice, for the old button and the new one. That does no
    // harm, as ShowClockRow works everything out afresh from the buttons' state.
    for (const CRadioRow& row : clockRows)
        row.button->signal_toggled().connect([this] { ShowClockRow(); });
    return clockRow;
}

// Called for a change of opponent as well as of time control. The row disappears for kinds of game
// that take no clock, and the two number fields can be edited only while "custom" is active;
// greyed out, they keep their values, and Read still takes them.
void CNewGameWindow::ShowClockRow()
{
    clockRow.set_visible(TakesClock(opponent));
    bool custom = false;
    for (const CRadioRow& row : clockRows)
        custom = custom || (row.button->get_active() && row.value == "custom");
    customMinutes.set_sensitive(custom);
    customIncrement.set_sensitive(custom);
}

Gtk::Widget& CNewGameWindow::TwoPlayersPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    page->append(*Heading("Two players on this computer"));
    page->append(
        *Note("White's board and black's open side by side; each player moves in "
              "the board of his colour."));
    return *page;
}

// Port 0 is ruled out by the lower bound of 1. The upper bound is the caller's, since a hosted
// game needs free numbers above its own port.
Gtk::SpinButton& CNewGameWindow::MakePort(Gtk::SpinButton& port, int value, int highest)
{
    port.set_adjustment(Gtk::Adjustment::create(value, 1, highest, 1, 10));
    port.set_numeric(true);
    port.set_digits(0);
    port.set_width_chars(6);
    return port;
}

// Takes two rows of the grid from row on when there is a host field, and one when host is null, as
// on the host page. The underscore in each label marks the mnemonic key, which moves the focus to
// the field tied to that label.
void CNewGameWindow::HostAndPort(Gtk::Grid& grid, int row, Gtk::Entry* host, Gtk::SpinButton& port,
                                 const std::string& portLabel)
{
    if (host) {
        Gtk::Label* label = Gtk::make_managed<Gtk::Label>("_Address of the host", true);
        label->set_xalign(0);
        label->set_mnemonic_widget(*host);
        host->set_hexpand(true);
        host->set_activates_default(true);
        grid.attach(*label, 0, row);
        grid.attach(*host, 1, row);
        ++row;
    }
    Gtk::Label* label = Gtk::make_managed<Gtk::Label>(portLabel, true);
    label->set_xalign(0);
    label->set_mnemonic_widget(port);
    grid.attach(*label, 0, row);
    grid.attach(port, 1, row);
}

Gtk::Widget& CNewGameWindow::HostPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    page->append(*Heading("Host a network game"));
    page->append(
        *Note("You play white on this computer; black joins from another computer of "
              "the network."));
    Gtk::Grid* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(6);
    grid->set_column_spacing(8);
    // The highest port is two below the maximum because hosting uses the next two ports as well:
    // with 5000 for the game, spectators connect to 5001 and this dialog reads the events feed on
    // 5002.
    HostAndPort(*grid, 0, nullptr, MakePort(hostPort, remembered.hostPort, MAX_PORT - 2),
                "_Port of the game");
    page->append(*grid);
    hostLine.add_css_class("host-line");
    hostLine.set_xalign(0);
    hostLine.set_wrap(true);
    hostLine.set_selectable(true);
    page->append(hostLine);
    // Connected after MakePort has set the first value, so the direct call that follows is what
    // fills the line at the start; later changes of port rewrite it.
    hostPort.signal_value_changed().connect([this] { ShowHostLine(); });
    ShowHostLine();
    return *page;
}

Gtk::Widget& CNewGameWindow::JoinPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    page->append(*Heading("Join a network game"));
    page->append(*Note("You play black against the white player who hosts the game."));
    Gtk::Grid* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(6);
    grid->set_column_spacing(8);
    joinHost.set_text(remembered.joinHost);
    HostAndPort(*grid, 0, &joinHost, MakePort(joinPort, remembered.joinPort, MAX_PORT),
                "P_ort of the game");
    page->append(*grid);
    return *page;
}

Gtk::Widget& CNewGameWindow::WatchPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    page->append(*Heading("Watch a game"));
    page->append(
        *Note("A board that follows a game played over the network, through its "
              "host's spectator port (the game's port + 1)."));
    Gtk::Grid* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(6);
    grid->set_column_spacing(8);
    watchHost.set_text(remembered.watchHost);
    // The number typed here is the spectator port itself, already one above the game's, so nothing
    // is added to it and the full range is allowed.
    HostAndPort(*grid, 0, &watchHost, MakePort(watchPort, remembered.watchPort, MAX_PORT),
                "Spectator p_ort");
    page->append(*grid);
    return *page;
}

Gtk::Widget& CNewGameWindow::SavedPage()
{
    Gtk::Box* page = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    page->append(*Heading("Open a saved game"));
    Gtk::ScrolledWindow* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller->set_vexpand(true);
    scroller->set_min_content_height(160);
    savedList.set_selection_mode(Gtk::SelectionMode::SINGLE);
    // A click chooses a game; a double click or Enter starts it.
    savedList.set_activate_on_single_click(false);
    SetAccessibleLabel(savedList, "Saved games, newest first");
    // Row activation goes through the same Start as the button, with all its checks, including the
    // one that ignores a second start while a game runs.
    savedList.signal_row_activated().connect([this](Gtk::ListBoxRow*) { Start(); });
    scroller->set_child(savedList);
    page->append(*scroller);
    savedNote.set_xalign(0);
    savedNote.set_wrap(true);
    savedNote.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    page->append(savedNote);
    Gtk::Button* open = Gtk::make_managed<Gtk::Button>("Open a PGN _file…", true);
    open->set_halign(Gtk::Align::START);
    NameButton(*open, "Open a PGN file…");
    open->signal_clicked().connect([this] { ChooseFile(); });
    page->append(*open);
    FillSavedGames();
    return *page;
}

// Run once, when the page is built, so games saved later are not added by it. If the games folder
// cannot be determined, the reason stands in the note and the list stays empty.
void CNewGameWindow::FillSavedGames()
{
    std::string folder;
    try {
        folder = GamesFolder();
    } catch (const CSavedGamesError& error) {
        savedNote.set_text(error.message);
        return;
    }
    const CSavedGameList list = ListSavedGames(folder);
    for (const CSavedGame& game : list.games) {
        // The game and its row are appended together: the index of a row must stay the index of
        // its game in savedGames, as Start looks the game up that way.
        savedGames.push_back(game);
        savedList.append(*SavedGameRow(SavedGameText(game)));
    }
    std::string note;
    if (list.games.empty())
        note = "No saved game yet: the games played here are kept in " + folder + ".";
    // Only the first problem is quoted, after the count: two unreadable files give "2 files could
    // not be read: " and the message for the first. When the list is empty as well, this goes on a
    // second line under the note about the folder.
    if (!list.problems.empty())
        note += (note.empty() ? "" : "\n") + std::to_string(list.problems.size())
                + (list.problems.size() == 1 ? " file" : " files")
                + " could not be read: " + list.problems[0];
    savedNote.set_text(note);
    savedNote.set_visible(!note.empty());
    // The first row is selected beforehand, so Start works on this page without a click;
    // get_row_at_index would give null on an empty list.
    if (!savedGames.empty())
        savedList.select_row(*savedList.get_row_at_index(0));
}

void CNewGameWindow::ChooseFile()
{
    // One chooser, kept for the next file: it is in the accessibility tree
    // once shown, and a screen reader may still hold its nodes.
    if (fileChooser) {
        fileChooser->show();
        return;
    }
    // The desktop's own chooser when it has one (a portal), the toolkit's
    // otherwise.
    fileChooser = Gtk::FileChooserNative::create(
        "Open a game", *this, Gtk::FileChooser::Action::OPEN, "_Open", "_Cancel");
    fileChooser->set_modal(true);
    // It opens on the games folder.
    try {
        // Failing to get or set this folder is ignored on purpose: only the starting place is
        // lost, and the chooser still opens.
        fileChooser->set_current_folder(Gio::File::create_for_path(GamesFolder()));
    } catch (const CSavedGamesError&) {
    } catch (const Glib::Error&) {
    }
    auto pgn = Gtk::FileFilter::create();
    pgn->set_name("Chess games (PGN)");
    // Outside Windows these patterns tell upper from lower case, so both spellings are listed; a
    // name ending in ".Pgn" appears only under the other filter.
    pgn->add_pattern("*.pgn");
    pgn->add_pattern("*.PGN");
    fileChooser->add_filter(pgn);
    auto any = Gtk::FileFilter::create();
    any->set_name("Every file");
    any->add_pattern("*");
    fileChooser->add_filter(any);
    fileChooser->signal_response().connect([this](int response) {
        std::string path;
        if (response == Gtk::ResponseType::ACCEPT && fileChooser->get_file())
            path = fileChooser->get_file()->get_path();
        if (!path.empty())
            std::cerr << "chosen " << path << std::endl;
    });
    fileChooser->show();
}

void CNewGameWindow::AddFileGames(const std::string& path)
{
    struct stat info;
    CSavedGameList list;
    ListPgnFile(path, stat(path.c_str(), &info) == 0 ? info.st_mtime : 0, list);
    ShowProblem(list.problems.empty() ? "" : list.problems[0]);
    // The file's games go first, in its order, but those listed already
    // (a file of the games folder), which stay where they are; the file's
    // first game is chosen.
    int first = -1, added = 0;
    for (const CSavedGame& game : list.games) {
        int at = -1;
        for (size_t i = 0; i < savedGames.size() && at < 0; ++i)
            if (savedGames[i].path == game.path && savedGames[i].number == game.number)
                at = (int)i;
        if (at < 0) {
            at = added++;
            savedGames.insert(savedGames.begin() + at, game);
            savedList.insert(*SavedGameRow(SavedGameText(game)), at);
        }
        if (first < 0)
            first = at;
    }
    if (first >= 0)
        savedList.select_row(*savedList.get_row_at_index(first));
}

// Rewrites the whole text from the port field, the network addresses and waitingForBlack, so it
// must be called again after any change to the port or the flag.
void CNewGameWindow::ShowHostLine()
{
    const int port = hostPort.get_value_as_int();
    std::vector<std::string> addresses = LanAddresses();
    std::string text;
    if (addresses.empty()) {
        text =
            "This computer has no network address but its loopback one: only a player on "
            "this computer can join:\n  velmora client 127.0.0.1 "
            + std::to_string(port);
        addresses.push_back("127.0.0.1");
    } else {
        text = "On the other computer, black runs:";
        for (const std::string& address : addresses)
            text += "\n  velmora client " + address + " " + std::to_string(port);
    }
    text += "\nSpectators run:\n  velmora watch " + addresses[0] + " " + std::to_string(port + 1);
    if (waitingForBlack)
        text = "Waiting for black to join.\n" + text;
    hostLine.set_text(text);
}

void CNewGameWindow::ChooseOpponent(EOpponent kind)
{
    opponent = kind;
    pages.set_visible_child(OpponentRow(kind).word);
    ShowClockRow();
    // Start is greyed out while a launcher runs, and on the computer page when there is no engine;
    // moving to another page enables it again. SetBusy applies the same engine rule.
    start.set_sensitive(!launch.Running()
                        && !(kind == EOpponent::kComputer && !engineProblem.empty()));
    // A message about the previous kind of game would mislead on the new page, so it is cleared.
    ShowProblem("");
}

// Begins with the remembered choices, so a value with no active button keeps what it had. Fields
// of every page are read, not only the visible one's, which lets each page's entries be remembered
// whichever game is started.
CNewGameChoices CNewGameWindow::Read() const
{
    CNewGameChoices choices = remembered;
    choices.opponent = opponent;
    for (const CRadioRow& row : colourRows)
        if (row.button->get_active())
            choices.colour = row.value;
    for (const CRadioRow& row : levelRows)
        if (row.button->get_active())
            choices.level = row.value;
    choices.hostPort = hostPort.get_value_as_int();
    choices.joinHost = joinHost.get_text();
    choices.joinPort = joinPort.get_value_as_int();
    choices.watchHost = watchHost.get_text();
    choices.watchPort = watchPort.get_value_as_int();
    for (const CRadioRow& row : clockRows)
        if (row.button->get_active())
            choices.timeControl = row.value;
    choices.customMinutes = customMinutes.get_value_as_int();
    choices.customIncrement = customIncrement.get_value_as_int();
    return choices;
}

// Checks run before anything is saved or launched, and a failed one leaves the form as it was with
// the reason shown. Enter and row activation arrive here too, so the checks for a running game and
// a missing engine are needed besides the greyed-out button.
void CNewGameWindow::Start()
{
    if (launch.Running())
        return;
    if (opponent == EOpponent::kComputer && !engineProblem.empty())
        return ShowProblem(NO_ENGINE_TEXT);
    CNewGameChoices choices = Read();
    std::vector<std::string> words;
    if (opponent == EOpponent::kSaved) {
        Gtk::ListBoxRow* row = savedList.get_selected_row();
        // With no row selected, or an index beyond savedGames, there is no game to open; the
        // negative test comes before the cast, which would turn -1 into a huge number.
        if (!row || row->get_index() < 0 || (size_t)row->get_index() >= savedGames.size())
            return ShowProblem("Choose a game in the list, or open a PGN file.");
        const CSavedGame& game = savedGames[(size_t)row->get_index()];
        words = SavedGameWords(game.path, game.Finished(), game.number);
    } else {
        const std::string wrong = ChoicesProblem(choices);
        if (!wrong.empty())
            return ShowProblem(wrong);
        words = LaunchWords(choices, g_random_boolean());
    }
    // The choices are saved before the launch, so they are kept even if the launcher fails. Not
    // being able to save them goes to standard error only and does not stop the game.
    const std::string notKept = SaveChoices(choices, choicesPath);
    if (!notKept.empty())
        std::cerr << "velmora: " << notKept << std::endl;
    remembered = choices;
    StartLaunch(words);
}

// When the launcher cannot be run, the reason is shown and the form stays usable, as SetBusy has
// not been called yet.
void CNewGameWindow::StartLaunch(const std::vector<std::string>& words)
{
    ShowProblem("");
    std::string failure;
    if (!launch.Start(words, failure))
        return ShowProblem(failure);
    // Comes before HideForGame because it moves the focus to a button, which hiding the window
    // requires.
    SetBusy(true);
    if (opponent == EOpponent::kHost) {
        // The dialog stays up with the line black types, until black joins.
        waitingForBlack = true;
        ShowHostLine();
        ShowStatus("Waiting for black to join…");
        // The feed is on this computer, two ports above the game's. The port field is greyed out
        // by now, so it still holds the number given to the launcher. The cast to CFeedListener is
        // made here because the base is private: make_unique could not convert the window itself.
        hostFeed = std::make_unique<CFeedConnection>(
            "127.0.0.1", hostPort.get_value_as_int() + 2,
            std::chrono::duration_cast<std::chrono::milliseconds>(FEED_FOR),
            static_cast<CFeedListener&>(*this));
        hostFeed->Start();
    } else {
        ShowStatus("The game is on.");
        HideForGame();
    }
}

// Acts on the first joined event only; clearing waitingForBlack makes later events fall through.
// The feed is not dropped here, since this runs inside its call: Ended or the destructor does
// that.
void CNewGameWindow::OnEvent(const CEvent& event)
{
    if (!waitingForBlack || !std::holds_alternative<CJoinedEvent>(event))
        return;
    waitingForBlack = false;
    ShowHostLine();
    ShowStatus("Black has joined: the game is on.");
    HideForGame();
}

// Status 0 ends the dialog, any other brings it back. The feed is moved into a shared pointer held
// by the idle callback, because a slot must be copyable and a unique pointer is not; hostFeed is
// then null, ready for another hosted game.
void CNewGameWindow::Ended(int code, const std::string& errors)
{
    waitingForBlack = false;
    // Not from within the feed's own call: the loop drops it later.
    if (hostFeed)
        Glib::signal_idle().connect_once(
            [feed = std::shared_ptr<CFeedConnection>(std::move(hostFeed))] {});
    SetBusy(false);
    ShowHostLine();
    if (code == 0) {
        // The game is over: so is the dialog.
        if (heldApplication)
            heldApplication->release();
        // Nothing is held if a hosted game ends before black joins, as the window was never
        // hidden; the reset is harmless then.
        heldApplication.reset();
        close();
        return;
    }
    const std::string& said = errors;
    ShowStatus("");
    // A launcher that said nothing still gets a message with its status, for example "The game
    // ended in failure (status 2).".
    ShowProblem(said.empty() ? "The game ended in failure (status " + std::to_string(code) + ")."
                             : said);
    ComeBack();
}

// The application is held once at most: a set heldApplication means the hold is already taken, and
// each hold must be matched by one release in ComeBack or Ended. It is fetched before hiding, as
// the hidden window may no longer belong to it.
void CNewGameWindow::HideForGame()
{
    if (!heldApplication) {
        heldApplication = get_application();
        if (heldApplication)
            heldApplication->hold();
    }
    set_visible(false);
}

// Also called when the window was never hidden, in which case it only raises it and moves the
// focus.
void CNewGameWindow::ComeBack()
{
    if (heldApplication) {
        if (!get_application())
            heldApplication->add_window(*this);
        // Released only after the window is back in the application, so that there is no moment
        // with neither a hold nor a window to keep it running.
        heldApplication->release();
        heldApplication.reset();
    }
    present();
    // Start again is the likely next step; and a text field given the focus
    // back while the display has it elsewhere blinks on and warns.
    start.grab_focus();
}

// An empty text hides the label altogether, so it leaves no gap in the layout; passing "" is how
// callers clear the message.
void CNewGameWindow::ShowProblem(const std::string& text)
{
    problem.set_text(text);
    problem.set_visible(!text.empty());
}

void CNewGameWindow::ShowStatus(const std::string& text)
{
    status.set_text(text);
    status.set_visible(!text.empty());
}

void CNewGameWindow::SetBusy(bool busy)
{
    // A text field made insensitive, or hidden, while it has the focus
    // misses its focus-out, which the toolkit warns of: the focus goes to
    // a button first.
    if (busy)
        quit.grab_focus();
    // Worked out again when the busy state ends, so that Start does not come back to life on the
    // computer page without an engine. Ended relies on this running before ComeBack, since an
    // insensitive button cannot take the focus.
    start.set_sensitive(!busy && !(opponent == EOpponent::kComputer && !engineProblem.empty()));
    columns.set_sensitive(!busy);
}
