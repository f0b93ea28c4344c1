// The independent readers the tests check written files with: ezdxf (tests/support/
// dxf_readback.py) and GDAL's ogrinfo, both Linux programs, their command lines in the table
// of tests/support/linux_readers.py. Built for Linux, the tests run a reader through that
// script directly; built for Windows (the tests run under wine), the request goes to the
// script's reader service on the Linux side (started by a CTest fixture), which reads the
// very file the Windows test wrote.
#pragma once

#include "tests/support/run_command.hpp"

#include <string>

namespace test_support {

// `reader` is "dxf_readback" or "ogrinfo"; `path` a file this process can open. The result
// is the reader's exit status (-1 when it could not be run at all) and what it printed.
command_result run_reader(const std::string& reader, const std::string& path);

} // namespace test_support
