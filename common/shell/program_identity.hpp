// What ties a running program to its launcher: desktops match its windows to the desktop
// entry by the application id (Wayland) or WM_CLASS (X11) and show the entry's icon for them.
#pragma once

#include <QString>

namespace suite {

// Call once the application exists, before the first window: the application name is
// `program` (the class part of the windows' WM_CLASS, which the desktop entry's
// StartupWMClass names), the desktop file name is `app_id` (the reverse-DNS id the program's
// desktop entry, AppStream component and icon share, which the build gives), and, as soon as
// the event loop runs, every window's icon is the installed theme icon of that id, else the
// SVG built into the program, else (on Windows) the .exe's own icon.
void identify_program(const QString& program, const QString& app_id);

} // namespace suite
