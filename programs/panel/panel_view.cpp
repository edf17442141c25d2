/*
 * Builds the panel's widgets once, in the constructor, and afterwards copies the model into them.
 * Show refreshes the texts, then the moves, then the clocks, and arms a timer for the next change
 * of a clock's face; the timer redraws the clocks and arms itself again without a Show. Move rows
 * are added and kept, with the marked cell remembered between calls. The scroll position decides
 * whether the list follows new moves.
 */
#include "programs/panel/panel_view.h"

#include "panel/panel_texts.h"
#include "programs/panel/accessible_label.h"

namespace {

// The class names are the ones the code below adds to its widgets; a name changed in one place
// alone loses its styling without an error.
const char* const STYLE = R"(
.player { font-size: 110%; }
.swatch { min-width: 16px; min-height: 16px; border: 1px solid #555; border-radius: 3px; }
.swatch.white { background: #ffffff; }
.swatch.black { background: #000000; }
.clock { font-family: monospace; font-size: 140%; padding: 0 6px; border-radius: 4px; }
.clock.running { font-weight: bold; background: #e0efd8; }
.clock.low { color: #c01c28; }
.turn { font-weight: bold; }
.banner { font-size: 120%; font-weight: bold; padding: 6px 8px; border-radius: 4px;
          background: #fcefc0; color: #3d3000; }
.move-number { color: #777; font-family: monospace; }
.heading { font-weight: bold; color: #555; font-size: 90%; }
.move { font-family: monospace; padding: 0 4px; border-radius: 3px; }
.move.last { font-weight: bold; background: #cfe0fb; }
.detail { color: #444; }
.failure { padding: 6px 8px; border-radius: 4px; background: #fbe3e4; color: #5c0a0f; }
)";

// Shows text in label, and the label only while there is one.
void ShowText(Gtk::Label& label, const std::string& text)
{
    // Set only when it differs, so a Show that brings nothing new leaves the label as it is.
    if (label.get_text() != Glib::ustring(text))
        label.set_text(text);
    label.set_visible(!text.empty());
}

void SetClass(Gtk::Widget& widget, const char* name, bool on)
{
    if (on)
        widget.add_css_class(name);
    else
        widget.remove_css_class(name);
}

// The label is managed: the container it is put in owns and frees it. The width in characters
// keeps a column equally wide from row to row, and WORD_CHAR lets a word too long for it break
// inside.
Gtk::Label* CellLabel(const char* style, int width)
{
    Gtk::Label* label = Gtk::make_managed<Gtk::Label>();
    label->add_css_class(style);
    label->set_xalign(0);
    label->set_width_chars(width);
    label->set_wrap(true);
    label->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    return label;
}

}  // namespace

void CPanelView::LoadStyle()
{
    // Needs an open display. Each call adds another provider to it, so one call per display is
    // enough.
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(STYLE);
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), provider,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Keeps a reference to the model, which must outlive the view.
CPanelView::CPanelView(const CPanelModel& shown)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 8), model(shown)
{
    set_margin(12);

    players.set_row_spacing(6);
    players.set_column_spacing(8);
    int row = 0;
    for (auto [swatch, name, clock, colour] :
         {std::make_tuple(&whiteSwatch, &whiteName, &whiteClock, "white"),
          std::make_tuple(&blackSwatch, &blackName, &blackClock, "black")}) {
        swatch->add_css_class("swatch");
        swatch->add_css_class(colour);
        // Centred, the swatch keeps its own height instead of stretching when a long name wraps.
        swatch->set_valign(Gtk::Align::CENTER);
        name->add_css_class("player");
        name->set_xalign(0);
        name->set_hexpand(true);
        name->set_wrap(true);
        clock->add_css_class("clock");
        // Hidden until ShowClocks finds a timed game.
        clock->set_visible(false);
        players.attach(*swatch, 0, row);
        players.attach(*name, 1, row);
        players.attach(*clock, 2, row);
        ++row;
    }
    append(players);

    turn.add_css_class("turn");
    turn.set_xalign(0);
    append(turn);
    banner.add_css_class("banner");
    banner.set_xalign(0);
    banner.set_wrap(true);
    append(banner);
    // The launcher's report of a failure, as the terminal would show it.
    failureReport.add_css_class("failure");
    failureReport.set_xalign(0);
    failureReport.set_wrap(true);
    failureReport.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    failureReport.set_selectable(true);
    failureReport.set_visible(false);
    append(failureReport);

    // The scoresheet's heading: the columns' sides.
    for (auto [label, text, width] :
         {std::make_tuple(&headingNumber, "", 5), std::make_tuple(&headingWhite, "White", 10),
          std::make_tuple(&headingBlack, "Black", 10)}) {
        label->set_text(text);
        label->add_css_class("heading");
        label->set_xalign(0);
        label->set_width_chars(width);
        heading.append(*label);
    }
    headingWhite.set_hexpand(true);
    headingBlack.set_hexpand(true);
    // Hidden, it takes no room in the heading; the margin below stands in for its column.
    headingNumber.set_visible(false);
    heading.set_spacing(4);
    heading.set_margin_start(52);  // past the move numbers, over the cells
    append(heading);

    moveList.set_selection_mode(Gtk::SelectionMode::NONE);
    SetAccessibleLabel(moveList, "Moves");
    scroller.set_child(moveList);
    scroller.set_vexpand(true);
    // No horizontal scrolling: the list has to fit the width, and its cells wrap.
    scroller.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller.set_has_frame(true);
    const auto adjustment = scroller.get_vadjustment();
    // Emitted when the list's height or the visible part changes, which is after the layout of a
    // new row; ShowMoves could not scroll to a row not yet laid out.
    adjustment->signal_changed().connect([this] { FollowLastMove(); });
    // Within 2 pixels of the end counts as at the end: with an upper of 1000 and a page of 400, a
    // value of 598 follows and 597 does not. Scrolling up thus stops the following, and scrolling
    // back down resumes it.
    adjustment->signal_value_changed().connect([this, adjustment] {
        following =
            adjustment->get_value() + adjustment->get_page_size() >= adjustment->get_upper() - 2;
    });
    append(scroller);

    for (Gtk::Label* detail : {&connection, &spectators, &record}) {
        detail->add_css_class("detail");
        detail->set_xalign(0);
        detail->set_wrap(true);
        detail->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
        detail->set_selectable(true);  // the line to type on the other computer can be copied
    }
    append(connection);
    append(spectators);
    record.set_hexpand(true);
    recordRow.set_spacing(8);
    recordRow.append(record);
    showFolder.set_label("Show folder");
    showFolder.set_valign(Gtk::Align::CENTER);
    showFolder.set_tooltip_text("Open the folder the game is kept in");
    showFolder.signal_clicked().connect([this] { OpenFolder(); });
    recordRow.append(showFolder);
    append(recordRow);
}

// The pending timer's callback holds this view, so it must not fire after the view is gone.
CPanelView::~CPanelView() { tick.disconnect(); }

void CPanelView::Show(CPanelModel::Time now)
{
    ShowText(whiteName, PlayerText(model, ESide::kWhite));
    ShowText(blackName, PlayerText(model, ESide::kBlack));
    ShowText(turn, TurnText(model));
    ShowText(banner, BannerText(model));
    // The lines come from other programs: made valid UTF-8 for the toolkit.
    ShowText(failureReport, Glib::ustring(FailureText(model)).make_valid());
    ShowText(connection, ConnectionText(model));
    ShowText(spectators, SpectatorsText(model));
    ShowText(record, RecordText(model));
    // Read back from the label, so this has to come after the record's text is set.
    recordRow.set_visible(!record.get_text().empty());
    showFolder.set_visible((bool)model.RecordPath());
    ShowMoves();
    // Both calls take the same now, so the wait is counted from the face just drawn.
    ShowClocks(now);
    ScheduleTick(now);
}

void CPanelView::ShowMoves()
{
    const std::vector<CScoreRow>& scoreRows = model.Moves().Rows();
    // The last row shown may have gained black's move: it is shown again.
    for (size_t i = rows.empty() ? 0 : rows.size() - 1; i < scoreRows.size(); ++i) {
        // Earlier rows are not visited again, so the score may only grow at its end. With 3 rows
        // shown and 4 in the model, the third is refreshed and the fourth is built here.
        if (i == rows.size()) {
            CRowWidgets widgets{Gtk::make_managed<Gtk::ListBoxRow>(), CellLabel("move-number", 5),
                                CellLabel("move", 10), CellLabel("move", 10)};
            Gtk::Box* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
            line->append(*widgets.number);
            line->append(*widgets.white);
            line->append(*widgets.black);
            widgets.white->set_hexpand(true);
            widgets.black->set_hexpand(true);
            widgets.row->set_child(*line);
            widgets.row->set_activatable(false);
            moveList.append(*widgets.row);
            rows.push_back(widgets);
        }
        const CScoreRow& score = scoreRows[i];
        // Bound after push_back, which may move the vector's elements.
        const CRowWidgets& widgets = rows[i];
        widgets.number->set_text(std::to_string(score.number) + ".");
        // A row that lacks white's move shows an ellipsis in its place.
        widgets.white->set_text(score.white.value_or("…"));
        // An empty cell keeps its column's place, hidden from the
        // accessibility tree (which would read it by its class).
        widgets.black->set_text(score.black.value_or(""));
        // The refresh that brings black's move also sets the hidden state back to false. The -1
        // ends the argument list.
        gtk_accessible_update_state(GTK_ACCESSIBLE(widgets.black->gobj()),
                                    GTK_ACCESSIBLE_STATE_HIDDEN, !score.black, -1);
        SetAccessibleLabel(*widgets.row, RowText(score));
    }
    // The last move's cell is marked, and its row says so.
    Gtk::Label* last = nullptr;
    if (!rows.empty() && model.Moves().Plies() > 0)
        last = model.Moves().LastColumn() == ESide::kWhite ? rows.back().white : rows.back().black;
    // Cells are compared by address: black's reply moves the mark within the row, a new row moves
    // it down, and an unchanged last move leaves it alone.
    if (last != marked) {
        // The old mark goes first: when white's and black's cells share a row, resetting the
        // description afterwards would erase the new one.
        if (marked) {
            marked->remove_css_class("last");
            gtk_accessible_reset_property(GTK_ACCESSIBLE(markedRow->gobj()),
                                          GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
        }
        if (last) {
            last->add_css_class("last");
            gtk_accessible_update_property(GTK_ACCESSIBLE(rows.back().row->gobj()),
                                           GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "the last move",
                                           -1);
        }
        marked = last;
        markedRow = last ? rows.back().row : nullptr;
    }
}

// Called by Show and by the timer. Without a time control both clocks are hidden and their faces
// are left untouched.
void CPanelView::ShowClocks(CPanelModel::Time now)
{
    const CGameClock& clock = model.Clock();
    for (auto [side, label] :
         {std::make_pair(ESide::kWhite, &whiteClock), std::make_pair(ESide::kBlack, &blackClock)}) {
        label->set_visible(model.Timed());
        if (!model.Timed())
            continue;
        const Glib::ustring face = clock.Face(side, now);
        if (label->get_text() != face)
            label->set_text(face);
        // Set for both sides each time, so the clock that has stopped loses the class as the other
        // gains it.
        SetClass(*label, "running", clock.Running() == side);
        SetClass(*label, "low", clock.IsLow(side, now));
        SetAccessibleLabel(*label, ClockDescription(model, side, now));
    }
}

void CPanelView::ScheduleTick(CPanelModel::Time now)
{
    // Show may come while a timer is pending; dropping that one keeps a single timer alive.
    tick.disconnect();
    // No value means no change to wait for, and no timer until the next Show.
    const auto until = model.Clock().UntilChange(now);
    if (!until)
        return;
    tick = Glib::signal_timeout().connect(
        [this] {
            // ScheduleTick starts by disconnecting tick, which must not destroy the callback now
            // running; an empty connection makes that disconnect do nothing.
            tick = sigc::connection();  // this source ends as it returns false
            const auto at = std::chrono::steady_clock::now();
            ShowClocks(at);
            ScheduleTick(at);
            return false;
        },
        (unsigned)until->count());
}

void CPanelView::FollowLastMove()
{
    if (!following)
        return;
    const auto adjustment = scroller.get_vadjustment();
    // The highest value an adjustment reaches is its upper less a page: 1000 - 400 = 600.
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
}

void CPanelView::OpenFolder()
{
    // The dereference below relies on this check, not on the button being hidden.
    if (!model.RecordPath())
        return;
    const std::string folder = Glib::path_get_dirname(*model.RecordPath());
    try {
        // Both calls throw Glib::Error, the conversion for a path that is not absolute, so either
        // failure reaches onFailure.
        Gio::AppInfo::launch_default_for_uri(Glib::filename_to_uri(folder));
    } catch (const Glib::Error& failure) {
        if (onFailure)
            onFailure("cannot open the folder " + folder + ": " + failure.what());
    }
}
