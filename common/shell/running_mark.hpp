// The mark a program holds while it runs, so that the installer can tell it is running from
// the folder it is about to replace or remove: on Windows a named mutex, named after the
// exe's own path (packaging/windows/installer.nsi builds the same name); nothing elsewhere.
#pragma once

namespace suite {

// Takes the mark for the rest of the process; Windows drops it when the process ends.
void hold_running_mark();

} // namespace suite
