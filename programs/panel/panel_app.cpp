#include "programs/panel/panel_app.h"

#include <errno.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

// gtkmm first: X11's headers define macros that glibmm's names clash with.
#include <gtkmm.h>
#include <gdk/x11/gdkx.h>
#include <glib-unix.h>

#include "engine/engine_error.h"
#include "engine/engine_path.h"
#include "events/line_splitter.h"
#include "input/printable.h"
#include "new_game/remembered_choices.h"
#include "programs/panel/feed_connection.h"
#include "programs/panel/new_game_window.h"
#include "programs/panel/panel_window.h"
#include "sanitizer/gl_driver.h"
#include "window_program/window_class.h"

namespace {

// How long the panel tries to reach a feed that is not up yet: the
// launcher starts it beside the referee, which may take a moment to listen.
const std::chrono::seconds CONNECT_FOR{30};

CPanelModel::Time Now() { return std::chrono::steady_clock::now(); }

// The application of one window: not unique (each game has its own panel,
// and no session bus is needed), named as the game's windows are.
Glib::RefPtr<Gtk::Application> Application()
{
    Glib::set_prgname(WINDOW_INSTANCE);
    Glib::set_application_name("Velmora");
    auto app = Gtk::Application::create("", Gio::Application::Flags::NON_UNIQUE);
    // Ended by the launcher (SIGTERM, or SIGINT from a terminal), the panel
    // closes as when its window is closed.
    for (const int signal : {SIGTERM, SIGINT})
        g_unix_signal_add(
            signal,
            [](gpointer application) -> gboolean {
                static_cast<Gtk::Application*>(application)->quit();
                return G_SOURCE_CONTINUE;
            },
            app.get());
    app->signal_startup().connect([] {
        // The game's windows carry one class, which the desktop groups them by.
        GdkDisplay* display = gdk_display_get_default();
        if (display && GDK_IS_X11_DISPLAY(display))
            gdk_x11_display_set_program_class(display, WINDOW_CLASS);
    });
    return app;
}

// Shows the feed's events in the window as they come; what cannot be read
// goes to standard error, one line each.
class CPanelController : public CFeedListener {
public:
    CPanelController(const CPanelOptions& options, const std::string& command)
        : model(options.host, options.port),
          window(model),
          feed(options.host, options.port, CONNECT_FOR, *this),
          prefix(command + ": " + options.host + " port " + std::to_string(options.port) + ": ")
    {
        window.View().onFailure = [this](const std::string& what) {
            std::cerr << prefix << what << std::endl;
        };
        if (options.failuresOnInput)
            input = Glib::signal_io().connect(
                sigc::mem_fun(*this, &CPanelController::InputReadable), STDIN_FILENO,
                Glib::IOCondition::IO_IN | Glib::IOCondition::IO_HUP);
    }
    ~CPanelController() override { input.disconnect(); }
    CPanelController(const CPanelController&) = delete;
    CPanelController& operator=(const CPanelController&) = delete;

    Gtk::Window& Window() { return window; }
    void Start()
    {
        window.Show(Now());
        feed.Start();
    }

    void OnEvent(const CEvent& event) override
    {
        ++line;
        const std::string error = model.Apply(event, Now());
        if (!error.empty())
            Report(line, error);
    }
    void OnEventsRead() override { window.Show(Now()); }
    void OnBadLine(int at, const std::string& error) override
    {
        line = at;
        Report(at, error);
    }
    void OnFeed(EFeed state, const std::string& detail) override
    {
        if (state == EFeed::kEnded && !detail.empty())
            std::cerr << prefix << "the feed broke: " << detail << std::endl;
        model.SetFeed(state, Now(), Printable(detail));
        if (state == EFeed::kFailed)
            std::cerr << prefix << "no feed: " << detail << std::endl;
        window.Show(Now());
    }

private:
    // Standard input's lines (--failures-on-input): a failure's report,
    // shown below the game, the window brought up to be seen; false at the
    // input's end, which ends the watch.
    bool InputReadable(Glib::IOCondition)
    {
        char bytes[4096];
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return true;
        if (got <= 0)
            return false;
        splitter.Take(bytes, (size_t)got, [this](CLineSplitter::EPiece, std::string_view text) {
            model.AddFailureLine(std::string(text));
        });
        window.Show(Now());
        window.present();
        return true;
    }

    void Report(int at, const std::string& error)
    {
        std::cerr << prefix << "line " << at << ": " << error << std::endl;
    }

    CPanelModel model;
    CPanelWindow window;
    CFeedConnection feed;
    std::string prefix;
    int line = 0;  // the feed's line the last event came on
    // Standard input's lines, each kept to a bound (a longer one's first
    // bytes), with --failures-on-input.
    CLineSplitter splitter{4 * CPanelModel::MOST_FAILURE_LINE_BYTES};
    sigc::connection input;
};

// Opens the display the windows go on, or raises CPanelFailure.
void OpenDisplay(const std::string& command)
{
    if (!gtk_init_check()) {
        const char* display = std::getenv("DISPLAY");
        throw CPanelFailure(command + ": cannot open the display"
                            + (display && *display ? std::string(" ") + display : ""));
    }
}

}  // namespace

int RunPanel(const CPanelOptions& options, const std::string& command)
{
    OpenDisplay(command);
    auto app = Application();
    std::unique_ptr<CPanelController> controller;
    app->signal_activate().connect([&] {
        CPanelView::LoadStyle();
        controller = std::make_unique<CPanelController>(options, command);
        app->add_window(controller->Window());
        // Shown without taking the keyboard's focus: the player plays on
        // the board beside it, where the focus stays.
        controller->Window().set_visible(true);
        KeepGlDriversLoaded();  // the window's renderer has loaded the GL driver
        controller->Start();
    });
    char* argv[] = {const_cast<char*>(WINDOW_INSTANCE), nullptr};
    const int status = app->run(1, argv);
    controller.reset();
    return status;
}

int RunNewGame(const CPanelOptions& options, const std::string& command)
{
    OpenDisplay(command);
    // The engine is looked for before anything else: without one the dialog
    // says so on its computer page at once.
    std::string noEngine;
    try {
        FindEngine("", std::getenv("PATH"));
    } catch (const CEngineError& error) {
        noEngine = error.message;
    }
    const std::string choicesPath = RememberedChoicesPath();
    CNewGameChoices choices = LoadChoices(choicesPath);
    if (const COpponentRow* page = FindOpponent(options.page))
        choices.opponent = page->opponent;
    auto app = Application();
    std::unique_ptr<CNewGameWindow> window;
    app->signal_activate().connect([&] {
        CNewGameWindow::LoadStyle();
        window = std::make_unique<CNewGameWindow>(choices, choicesPath, noEngine);
        app->add_window(*window);
        window->present();
        KeepGlDriversLoaded();
    });
    char* argv[] = {const_cast<char*>(WINDOW_INSTANCE), nullptr};
    const int status = app->run(1, argv);
    window.reset();
    return status;
}

int RunMessage(const std::string& text, const std::string& command)
{
    OpenDisplay(command);
    auto app = Application();
    std::unique_ptr<Gtk::MessageDialog> dialog;
    app->signal_activate().connect([&] {
        dialog = std::make_unique<Gtk::MessageDialog>(text, false, Gtk::MessageType::ERROR,
                                                      Gtk::ButtonsType::NONE, false);
        // A dialog's button is labelled by its label besides its own text,
        // and reads out twice ("_Close Close"): it is named by its text alone.
        Gtk::Button* close = dialog->add_button("Close", Gtk::ResponseType::CLOSE);
        gtk_accessible_reset_relation(GTK_ACCESSIBLE(close->gobj()),
                                      GTK_ACCESSIBLE_RELATION_LABELLED_BY);
        dialog->set_title("Velmora");
        dialog->signal_response().connect([&](int) { dialog->hide(); });
        app->add_window(*dialog);
        dialog->present();
        KeepGlDriversLoaded();
    });
    char* argv[] = {const_cast<char*>(WINDOW_INSTANCE), nullptr};
    const int status = app->run(1, argv);
    dialog.reset();
    return status;
}
