/*
 * Checks the choice coverFormFor makes from the session type and the desktop name: Maximized needs
 * both Wayland and a desktop list holding GNOME, and the other combinations get Fullscreen.
 */
#include "platform/gtk/window_form.h"

#include <gtest/gtest.h>

using hoopsweep::gtk::CoverForm;
using hoopsweep::gtk::coverFormFor;

TEST(CoverForm, MaximizedOnlyOnWaylandUnderGnome) {
    struct Case {
        bool wayland;
        const char* desktop;
        CoverForm form;
    };
    // Names match by whole colon-separated entry and by case: "GNOME:" counts, "GNOME-Flashback"
    // and "gnome" do not.
    const Case cases[] = {
        {true, "GNOME", CoverForm::Maximized},
        {true, "ubuntu:GNOME", CoverForm::Maximized},
        {true, "GNOME-Classic:GNOME", CoverForm::Maximized},
        {true, "GNOME:", CoverForm::Maximized},
        {true, "GNOME-Flashback", CoverForm::Fullscreen},
        {true, "KDE", CoverForm::Fullscreen},
        {true, "sway", CoverForm::Fullscreen},
        {true, "", CoverForm::Fullscreen},
        {true, "gnome", CoverForm::Fullscreen},
        {false, "GNOME", CoverForm::Fullscreen},
        {false, "ubuntu:GNOME", CoverForm::Fullscreen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverFormFor(c.wayland, c.desktop), c.form)
            << (c.wayland ? "Wayland " : "X11 ") << '"' << c.desktop << '"';
}
