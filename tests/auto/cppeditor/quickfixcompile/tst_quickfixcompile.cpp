#include <benchmarks/cppquickfix/compilecheck/quickfixcompilecheck.h>

#include <testlib/requiretool.h>

#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QtTest>

namespace {

bool haveGcc()
{
    return !QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty();
}

// The words after "// <key>:" on the file's first lines.
QStringList headerWords(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n').mid(0, 5)) {
        const QByteArray marker = "// " + key + ':';
        if (line.startsWith(marker))
            return QString::fromUtf8(line.mid(marker.size())).split(' ', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

// Every quick fix at every position of the small files in data/, each
// result compiled by g++ with what the fix promises to keep checked and no
// new warning of a broken program; a file with main is also built and run
// sanitized, before and after, for a sample of its results. The files'
// first line names the fix kinds that must have applied. A file whose fixes
// broke it once holds that case; one with a "known:" line holds a fault not
// fixed yet.
class tst_QuickFixCompile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void corpus_data();
    void corpus();
    void helpers();

private:
    QuickFixCompile::Harness m_harness;
    bool m_ready = false;
};

void tst_QuickFixCompile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (!haveGcc())
        return;
    QString error;
    QVERIFY2(m_harness.setUp(&error), qPrintable(error));
    QVERIFY2(m_harness.mirror(QStringLiteral(DATA_DIR), &error), qPrintable(error));
    m_ready = true;
}

void tst_QuickFixCompile::cleanupTestCase()
{
    if (m_ready)
        m_harness.tearDown();
}

void tst_QuickFixCompile::corpus_data()
{
    QTest::addColumn<QString>("path");
    const QStringList names = QDir(QStringLiteral(DATA_DIR)).entryList({"*.cpp"}, QDir::Files,
                                                                       QDir::Name);
    for (const QString &name : names)
        QTest::newRow(qPrintable(QFileInfo(name).completeBaseName()))
                << QDir(QStringLiteral(DATA_DIR)).filePath(name);
}

void tst_QuickFixCompile::corpus()
{
    VORTANE_REQUIRE_TOOL(haveGcc(), "g++");
    QVERIFY(m_ready);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    if (QuickFixCompile::isProgram(text))
        VORTANE_REQUIRE_TOOL(m_harness.sanitizersWork(), "g++'s address and undefined sanitizers");

    QuickFixCompile::Options options;
    options.jobs = qBound(2, QThread::idealThreadCount(), 8);
    // Each run builds a sanitized program: a sample of the results keeps
    // the test short; the benchmark runs them all.
    options.runsPerFile = 24;
    QuickFixCompile::Counts counts;
    QString error;
    QVERIFY2(m_harness.check({path, {"-std=gnu++17"}}, options, &counts, &error),
             qPrintable(error));
    // The mirrored neighbours are as they were: a result compiled with its
    // changed neighbours in their place put the copies back.
    const QDir data(QStringLiteral(DATA_DIR));
    const QDir mirror(m_harness.scratch() + QStringLiteral("/mirror") + data.absolutePath());
    QDirIterator headers(data.absolutePath(), {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        const QString name = data.relativeFilePath(headers.next());
        QFile original(data.filePath(name));
        QFile copy(mirror.filePath(name));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QVERIFY2(copy.readAll() == original.readAll(), qPrintable(name));
    }
    const QString report = QuickFixCompile::report(counts);
    QStringList missing;
    for (const QString &kind : headerWords(text, "kinds")) {
        if (counts.kinds.value(kind).offered == 0)
            missing << kind;
    }
    // A fault found and not fixed yet keeps its row, expected to fail.
    const QStringList known = headerWords(text, "known");
    // The whole table and every finding: a failure message is cut short.
    if (known.isEmpty()
            && (counts.filesBrokenBefore || !missing.isEmpty() || counts.broken()
                || counts.meaningChanged() || counts.outputChanged())) {
        qInfo().noquote() << report;
    }
    QVERIFY2(counts.filesBrokenBefore == 0, qPrintable(counts.brokenBefore.join('\n')));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("never applied: ") + missing.join(' ')));
    if (!known.isEmpty())
        QEXPECT_FAIL("", qPrintable(known.join(' ')), Abort);
    QCOMPARE(counts.broken(), 0);
    QCOMPARE(counts.meaningChanged(), 0);
    QCOMPARE(counts.outputChanged(), 0);
}

// What the comparisons ignore and what they do not.
void tst_QuickFixCompile::helpers()
{
    using namespace QuickFixCompile;
    QCOMPARE(tokenText("# 1 \"a.cpp\"\nint  *p;\n\tint\n x ;\n"), QByteArray("int*p;int x;"));
    QVERIFY(tokenText("int x") != tokenText("intx"));
    QCOMPARE(codeText("\t.file\t\"a.cpp\"\n\tret\n\t.ident\t\"GCC\"\n"), QByteArray("\tret\n"));
    QCOMPARE(codeText(".L12:\n\tje\t.L3\n\tleaq\t.LC0(%rip), %rdi\n"),
             QByteArray(".L:\n\tje\t.L\n\tleaq\t.LC(%rip), %rdi\n"));
    // Inline assembly's line markers name the line, which an edit above moves.
    QCOMPARE(codeText("#APP\n# 5333 \"gtest.cc\" 1\n\tnop\n# 0 \"\" 2\n#NO_APP\n"),
             QByteArray("#APP\n\tnop\n#NO_APP\n"));
    // googletest's elapsed times vary from run to run; its other words do not.
    QCOMPARE(programOutputText("[       OK ] Suite.Name (1 ms)\n"
                               "[----------] 2 tests from Suite (13 ms total)\n"
                               "[==========] 2 tests from 1 test suite ran. (0 ms total)\n"),
             programOutputText("[       OK ] Suite.Name (0 ms)\n"
                               "[----------] 2 tests from Suite (2 ms total)\n"
                               "[==========] 2 tests from 1 test suite ran. (7 ms total)\n"));
    QVERIFY(programOutputText("[       OK ] Suite.Name (1 ms)\n")
            != programOutputText("[       OK ] Suite.Other (1 ms)\n"));
    QVERIFY(programOutputText("waited (1 ms)\n") != programOutputText("waited (2 ms)\n"));
    QCOMPARE(symbolNames("0000000000000000 T f()\n0000000000000010 W Shape::sides() const\n"
                         "                 U g()\n"),
             QStringList({"Shape::sides() const", "f()"}));
    QCOMPARE(symbolNames("0000000000000000 T f(int)\n0000000000000000 t f(int) [clone .localalias]\n"),
             QStringList({"f(int)"}));
    QCOMPARE(symbolNames("0000000000000000 t f()::{lambda()#2}::operator()() const\n"),
             QStringList({"f()::{lambda()#}::operator()() const"}));
    QCOMPARE(reorderedTokens("if (a < b && c)"), reorderedTokens("if (c && b > a)"));
    QCOMPARE(reorderedTokens("if (!a && !b)"), reorderedTokens("if (!(a || b))"));
    QVERIFY(reorderedTokens("if (a < b)") != reorderedTokens("if (b < b)"));
    QCOMPARE(reorderedTokens("check(\"a < b\")"), reorderedTokens("check(\"b > a\")"));
    QCOMPARE(meaningOf("MoveFuncDefOutside"), Meaning::Symbols);
    QCOMPARE(meaningOf("ConvertNumericLiteral"), Meaning::Code);
    QCOMPARE(meaningOf("WrapStringLiteral"), Meaning::Compiles);

    // The warnings of a broken program count by message, wherever they are;
    // other errors are the compiler's own.
    const QByteArray errors =
            "a.cpp:3:9: error: 'n' is used uninitialized [-Werror=uninitialized]\n"
            "a.cpp:9:1: error: no return statement in function returning non-void "
            "[-Werror=return-type]\n"
            "a.cpp:12:9: error: 'n' is used uninitialized [-Werror=uninitialized]\n"
            "a.cpp:14:2: warning: unused variable 'k' [-Wunused-variable]\n";
    const QMap<QString, int> warnings = brokenProgramWarnings(errors);
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(warnings.value("'n' is used uninitialized [-Werror=uninitialized]"), 2);
    QCOMPARE(firstRealError(errors), QString());
    QCOMPARE(firstRealError("a.cpp:1:1: error: 'x' was not declared in this scope\n" + errors),
             QString("a.cpp:1:1: error: 'x' was not declared in this scope"));
    QCOMPARE(newWarning(warnings, warnings), QString());
    QMap<QString, int> fewer = warnings;
    --fewer["'n' is used uninitialized [-Werror=uninitialized]"];
    QCOMPARE(newWarning(fewer, warnings),
             QString("new warning: 'n' is used uninitialized [-Werror=uninitialized]"));
    QVERIFY(isProgram("#include <cstdio>\nint main()\n{\n}\n"));
    QVERIFY(isProgram("int main(int argc, char **argv) { return argc; }\n"));
    QVERIFY(!isProgram("int domain() { return 0; }\n// int main() in a comment\n"));
    QVERIFY(editsOneDeclaration("RearrangeParamDeclarationList"));
    QVERIFY(!editsOneDeclaration("FlipLogicalOperands"));
}

QTEST_MAIN(tst_QuickFixCompile)
#include "tst_quickfixcompile.moc"
