#include "cli/InProcessRun.h"

#include "cli/CommandLine.h"

#include <sstream>

namespace launcher::testing {

Outcome runInProcess(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "veyra2-launcher");
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runCLI(arguments, out, err);
    return {status, out.str(), err.str()};
}

} // namespace launcher::testing
