#pragma once
// The command line run inside the test program, as the launcher's entry runs it,
// with what it printed.

#include <string>
#include <vector>

namespace launcher::testing {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The arguments follow the program's name, which this puts first.
Outcome runInProcess(std::vector<std::string> arguments);

} // namespace launcher::testing
