// The window fixture over one of the three sheet programs, for test functions that run once a
// program: add_program_rows() makes the rows in a test's _data function, open_program() opens
// the row's window.
#pragma once

#include "common/shell/sheet_form.hpp"
#include "tests/support/sheet_programs.hpp"
#include "tests/support/window_fixture.hpp"

#include <QTest>

#include <iterator>

namespace test_support {

class sheet_program_fixture : public window_fixture {
  protected:
    const sheet_program* program = nullptr;

    const suite::sheet_form& form() const { return *program->form; }

    void open_program() {
        QFETCH(int, program_index);
        program = &sheet_programs[program_index];
        start(program->build_window);
    }

    static void add_program_rows() {
        QTest::addColumn<int>("program_index");
        for (int i = 0; i < int(std::size(sheet_programs)); ++i) {
            QTest::newRow(sheet_programs[i].texts->name) << i;
        }
    }
};

} // namespace test_support
