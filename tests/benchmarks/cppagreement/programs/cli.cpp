// A command line parsed through the option library Debian ships.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

struct Options
{
    std::string input;
    int jobs = 1;
    bool verbose = false;
    std::vector<std::string> defines;
};

// The sum counts only when verbose is set: with input "a.pro", 4 jobs and the define "X=1" it is 4
// + 5 + 3 = 12, otherwise 0.
int run(const Options &options)
{
    int sum = options.jobs + int(options.input.size());
    for (const std::string &define : options.defines)
        sum += int(define.size());
    return options.verbose ? sum : 0;
}

int main(int argc, char **argv)
{
    CLI::App app{"Builds a project"};
    // The parser keeps references to these fields and writes them during parse, so the object must
    // outlive that call.
    Options options;
    app.add_option("input", options.input, "The project file")->required();
    CLI::Option *jobs = app.add_option("-j,--jobs", options.jobs, "Parallel jobs");
    // A value outside 1 to 64 makes parse throw, which the handler below catches.
    jobs->check(CLI::Range(1, 64));
    app.add_flag("-v,--verbose", options.verbose, "Say more");
    app.add_option("-D", options.defines)->expected(0, 8);
    CLI::App *clean = app.add_subcommand("clean", "Removes what a build made");
    clean->add_flag("--all");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        // A request for help arrives here as well; exit prints the fitting text and returns the
        // status, 0 for help.
        return app.exit(error);
    }
    if (clean->parsed())
        std::cout << clean->get_name() << '\n';
    // count() tells how often the option was given, not its value: "-j 4" yields 1, and leaving it
    // out yields 0.
    std::cout << jobs->count() << app.get_description() << '\n';
    return run(options);
}
