#ifndef PROGRAMS_PANEL_PANEL_WINDOW_H
#define PROGRAMS_PANEL_PANEL_WINDOW_H

#include <gtkmm.h>

#include "panel/panel_model.h"
#include "programs/panel/panel_view.h"

// The panel's window: the view of a model, under the title the model gives
// it ("Velmora — black wins"). Ctrl+W and Ctrl+Q close it.
class CPanelWindow : public Gtk::ApplicationWindow {
public:
    explicit CPanelWindow(const CPanelModel& model);

    // Shows the model as it is at now.
    void Show(CPanelModel::Time now);

    CPanelView& View() { return view; }

private:
    const CPanelModel& model;
    CPanelView view;
};

#endif
