/*
 * Puts the view in a window and keeps its title in step with the model, which must outlive the
 * window.
 */
#include "programs/panel/panel_window.h"

#include "panel/panel_texts.h"

CPanelWindow::CPanelWindow(const CPanelModel& shown) : model(shown), view(shown)
{
    set_default_size(340, 560);
    set_child(view);
    auto keys = Gtk::ShortcutController::create();
    // Both keys trigger GTK's own window.close action, the same path as the close button.
    for (const char* key : {"<Control>w", "<Control>q"})
        keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(key),
                                                 Gtk::NamedAction::create("window.close")));
    add_controller(keys);
}

void CPanelWindow::Show(CPanelModel::Time now)
{
    const Glib::ustring title = TitleText(model);
    if (get_title() != title)
        set_title(title);
    view.Show(now);
}
