// The C++ indenter in a generated 100,000-line file:
//   - a '}' typed at line 90,000 on a fresh line with every record above cached (warm), the median
//     of several runs; limit 5 ms;
//   - the same right after an edit at line 10, which outdates the records
//     from there on;
//   - a whole-file re-indent of the flattened file and the first indentation
//     at line 90,000 after the records were cleared (cold).
// Run by hand: bench_cppindenter [runs]

#include <testlib/benchreport.h>

#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppqtstyleindenter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

using namespace CppTools;
using namespace TextEditor;

static const int fileLines = 100000;
static const int typedLine = 90000;

// Functions of twenty lines with nested blocks, a switch and a call broken
// over two lines, flattened to column 0.
static QString generatedSource()
{
    static const char *const body[] = {
        "int function%1(int a, int b)", "{", "int sum = 0;", "for (int i = 0; i < a; ++i) {",
        "if (i % 2)", "sum += i;", "else", "sum -= compute(i,", "b);", "}",
        "switch (b) {", "case 1:", "sum = 2;", "break;", "default:", "return sum;", "}",
        "return sum;", "}", ""};
    const int bodyLines = int(sizeof(body) / sizeof(body[0]));
    QString text;
    for (int line = 0; line < fileLines; ++line) {
        text += QString::fromLatin1(body[line % bodyLines])
                .replace(QLatin1String("%1"), QString::number(line / bodyLines));
        text += QLatin1Char('\n');
    }
    return text;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    TestLib::reportMachineLoad("before");

    TabSettings tabs;
    tabs.tabSize = 4;
    CppCodeStylePreferences preferences;
    CppQtStyleIndenter indenter;
    indenter.setCodeStylePreferences(&preferences);

    QTextDocument document(generatedSource());
    // The editor's layout: edits then cost what they cost in the editor.
    document.setDocumentLayout(new TextDocumentLayout(&document));
    QTextBlock typed = document.findBlockByNumber(typedLine - 1);
    while (typed.text() != QLatin1String("}"))
        typed = typed.previous();

    // The user types '}' on a fresh line, where the line before leaves the
    // cursor one level deep; only the typing is timed.
    const auto typeBrace = [&] {
        QTextCursor line(typed);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(QStringLiteral("    }"));
        return TestLib::timedRuns(1, [&] {
            indenter.indentBlock(&document, typed, QLatin1Char('}'), tabs);
        }).front();
    };

    // The whole file first: typing then happens in indented code, as the
    // formatter takes the columns of statement starts from the text.
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    const double whole = TestLib::timedRuns(1, [&] {
        indenter.indent(&document, all, QChar::Null, tabs);
    }).front();

    indenter.invalidateCache(&document);
    const double cold = typeBrace();
    std::vector<double> warmRuns;
    for (int i = 0; i < runs; ++i)
        warmRuns.push_back(typeBrace());
    const double warm = median(warmRuns);
    const bool reindented = typed.text() == QLatin1String("}");
    // The same request on the unchanged line: the walk over the cached records alone.
    const double unchanged = median(TestLib::timedRuns(runs, [&] {
        indenter.indentBlock(&document, typed, QChar::Null, tabs);
    }));

    std::vector<double> afterEdit;
    for (int i = 0; i < runs; ++i) {
        QTextCursor edit(document.findBlockByNumber(9));
        edit.insertText(QStringLiteral(" "));
        afterEdit.push_back(typeBrace());
    }

    TestLib::reportTime("'}' at line 90,000, first (cold)", qint64(cold), 1000);
    TestLib::reportTime("'}' at line 90,000, warm (median)", qint64(warm), 5);
    std::printf("  warm median %.3f ms over %d runs; on the unchanged line %.3f ms\n", warm, runs,
                unchanged);
    TestLib::reportTime("'}' at line 90,000 after an edit at line 10 (median)",
                        qint64(median(afterEdit)), 1000);
    TestLib::reportTime("whole-file re-indent, 100,000 flattened lines (cold)", qint64(whole),
                        10000);
    if (!reindented)
        std::printf("the typed '}' was not re-indented: the figures measure nothing\n");
    TestLib::reportMachineLoad("after");
    return reindented && warm < 5 ? 0 : 1;
}
