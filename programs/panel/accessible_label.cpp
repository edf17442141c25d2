/*
 * Sets the name and description that GTK reports to assistive technology, through GTK's C
 * functions on each widget's underlying object.
 */
#include "programs/panel/accessible_label.h"

void SetAccessibleLabel(Gtk::Widget& widget, const std::string& text)
{
    // The -1 ends the list of property and value pairs.
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   text.c_str(), -1);
}

void SetAccessibleDescription(Gtk::Widget& widget, const std::string& text)
{
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()),
                                   GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, text.c_str(), -1);
}

void NameButton(Gtk::Button& button, const std::string& text)
{
    // A labelled-by relation outranks the label property, so it goes first.
    gtk_accessible_reset_relation(GTK_ACCESSIBLE(button.gobj()),
                                  GTK_ACCESSIBLE_RELATION_LABELLED_BY);
    SetAccessibleLabel(button, text);
}
