#include "lib/run_application.h"
#include "shell/core/fatal.h"

#include <exception>
#include <string>

// program_entry: everything the program starts with is built in, so the arguments are not
// read. The one place where a start-up failure is reported: it ends the process with code 101.
int main()
{
    std::string report;
    try {
        report = kelvo::run_application().error();
    } catch (std::exception const& e) {
        report = std::string("fatal error: ") + e.what();
    } catch (...) {
        report = "fatal error during start-up";
    }
    shell::fatal_exit(report);
}
