// The three sheet programs as the tests that drive all of them take them: one row a program,
// its window, its form and its texts.
#pragma once

#include "Splitmask/splitmask_window.hpp"
#include "common/shell/sheet_form.hpp"
#include "framewright/framewright_window.hpp"
#include "rectwright/rectwright_window.hpp"
#include "tests/support/program_texts.hpp"

#include <QWidget>

namespace test_support {

struct sheet_program {
    QWidget* (*build_window)();
    const suite::sheet_form* form;
    const program_texts* texts;
    bool names_folder; // the box names the folder of the destination, not the destination
};

inline const sheet_program sheet_programs[] = {
    {framewright::build_window, &framewright::window, &framewright_texts, true},
    {splitmask::build_window, &splitmask::window, &splitmask_texts, false},
    {rectwright::build_window, &rectwright::window, &rectwright_texts, false},
};

} // namespace test_support
