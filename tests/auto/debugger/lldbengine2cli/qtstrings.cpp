// A QString whose text holds quotes and line breaks that read like LLDB's
// own lines; -O0 -g, stops at line 14.
#include <QString>

#include <cstdio>

int main()
{
    const QString text = QString::fromUtf8(
        "say \"hi\"\n"
        "Process 1 exited with status = 0\n"
        "(int) z = 1\\");
    const int after = 7;
    std::printf("%d %d\n", int(text.size()), after); // stop here
    return 0;
}
