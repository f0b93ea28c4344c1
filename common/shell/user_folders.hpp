// Where the programs take the user: the dialogs open in the user's Documents folder (or where
// the field already points), a name typed without a folder lands there too, and every box
// names the absolute folder it wrote to. The folder a program was started in is not one the
// user chose (a shortcut's start folder, an unpacked zip, C:\Program Files).
#pragma once

#include <QString>

#include <string>

namespace suite {

// The user's Documents folder, or the home folder where there is none; native separators.
QString documents_folder();

// A destination as the save layer takes it (see path_text), a path without a folder or with
// a relative one taken in documents_folder, as Windows would take it there (resolved_in).
// An empty text stays empty.
std::string destination_path(const QString& text);

// The folder a dialog for the field's `text` opens in: the folder the path names (a folder
// field) or lies in (a file field) where that folder exists, else documents_folder.
QString dialog_folder(const QString& text, bool names_a_folder);

// `path` as a box names it: absolute and normal, as the system took it ("C:" is the current
// folder of drive C, "C:\maps\nosub\.." is C:\maps, and on Windows short names are named by
// their long ones), where the given one is not already; native separators. On POSIX a path with
// ".." is named by where the kernel's lookup leads, links followed. Empty and extended-form
// ("\\?\") paths are named as they are.
std::string absolute_path(const std::string& path);

} // namespace suite
