#ifndef PROGRAMS_PANEL_ACCESSIBLE_LABEL_H
#define PROGRAMS_PANEL_ACCESSIBLE_LABEL_H

#include <string>

#include <gtkmm.h>

// Sets what the accessibility tree reads for widget.
void SetAccessibleLabel(Gtk::Widget& widget, const std::string& text);

// Sets what the accessibility tree reads for widget beside its name: what
// it is for.
void SetAccessibleDescription(Gtk::Widget& widget, const std::string& text);

// Names a button with a mnemonic ("_Start") by its text alone ("Start"):
// its label and the label inside it would both be read otherwise.
void NameButton(Gtk::Button& button, const std::string& text);

#endif
