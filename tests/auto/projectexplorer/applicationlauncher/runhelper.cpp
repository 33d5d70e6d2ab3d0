// The program the run control tests start; the first argument picks what it does.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

// Flushes at once because stdout is block-buffered when it is a pipe: unflushed pieces would leave
// together at exit, and the pauses between them would separate nothing.
static void writeOut(const char *text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "split-utf8")) {
        // "ä" in two writes, the second after the first was surely read.
        writeOut("\xc3");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writeOut("\xa4\n");
        return 0;
    }
    if (!std::strcmp(mode, "split-utf8-both")) {
        // Each stream starts an "ä" before either finishes it.
        const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
        // The bytes leave in the order c3 (out), c3 (err), a4 (out), a4 (err), so a decoder shared
        // by both streams would see c3 c3 and garble both characters.
        writeOut("\xc3");
        pause();
        std::fputs("\xc3", stderr);
        std::fflush(stderr);
        pause();
        writeOut("\xa4\n");
        pause();
        std::fputs("\xa4\n", stderr);
        std::fflush(stderr);
        return 0;
    }
    if (!std::strcmp(mode, "stderr")) {
        writeOut("out1\n");
        // The two streams are separate pipes with no common order; the pauses let the reader take
        // one text before the next is written.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::fputs("err\n", stderr);
        std::fflush(stderr);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writeOut("out2\n");
        return 0;
    }
    if (!std::strcmp(mode, "env")) {
        const char *foo = std::getenv("FOO");
        std::printf("FOO=%s\n", foo ? foo : "(unset)");
        return 0;
    }
    if (!std::strcmp(mode, "cwd")) {
        char buffer[4096];
        std::printf("%s\n", getcwd(buffer, sizeof buffer) ? buffer : "(none)");
        return 0;
    }
    if (!std::strcmp(mode, "args")) {
        // The brackets show where an argument begins and ends: "a b" and "c" print as [a b][c].
        for (int i = 2; i < argc; ++i)
            std::printf("[%s]", argv[i]);
        std::printf("\n");
        return 0;
    }
    if (!std::strcmp(mode, "lines")) {
        // "lines N": N numbered lines as fast as the reader takes them.
        const long count = argc > 2 ? std::atol(argv[2]) : 0;
        for (long i = 0; i < count; ++i)
            std::printf("line %ld of the helper's output\n", i);
        return 0;
    }
    if (!std::strcmp(mode, "exit3")) {
        writeOut("bye\n");
        return 3;
    }
    // Ends by SIGABRT rather than with an exit code, which a parent sees as a crash.
    if (!std::strcmp(mode, "abort"))
        std::abort();
    if (!std::strcmp(mode, "stubborn")) {
        // Set before "ready" is written, so whoever has read that line knows SIGTERM no longer
        // ends the program.
        std::signal(SIGTERM, SIG_IGN);
        writeOut("ready\n");
        // The sleep is finite so that a helper nobody kills still goes away after a minute.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (!std::strcmp(mode, "sleep")) {
        writeOut("ready\n");
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    writeOut("hello\n");
    return 0;
}
