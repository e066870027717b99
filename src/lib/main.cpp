#include "lib/run_application.h"
#include "shell/fatal.h"

#include <exception>
#include <string>

// program_entry: everything the program starts with is built in, so the arguments are not
// read. A failure that escapes start-up is reported and ends the process with code 101.
int main()
{
    try {
        kelvo::run_application();
    } catch (std::exception const& e) {
        shell::fatal_exit(std::string("fatal error: ") + e.what());
    } catch (...) {
        shell::fatal_exit("fatal error during start-up");
    }
}
