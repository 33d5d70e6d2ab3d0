// The "test" generator's operation stream, and the visitor's errors, through
// the real tarn executable.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "../tarnbackendtest.h"
#include <testlib/goldenfile.h>

using namespace TarnBackendTest;

namespace {

// Makes the output independent of the temporary directory and the build tree.
QByteArray portable(QByteArray out, const QString &dir)
{
    // The executable's path goes first, in its canonical form, with symbolic links resolved, so
    // that messages starting with the program's path become "<tarn>: ..." in whatever build tree
    // the test runs.
    out.replace(QFileInfo(QStringLiteral(TARN_EXECUTABLE)).canonicalFilePath().toUtf8(), "<tarn>");
    const QByteArray canonical = QDir(dir).canonicalPath().toUtf8();
    // This form has to be replaced before the plain one. With a folder /tmp/x the engine's form is
    // //tmp/x; replacing /tmp/x first would leave "/<tmp>" behind, and the expected texts would no
    // longer match.
    out.replace("/" + canonical, "<tmp>"); // normalized form
    out.replace(canonical, "<tmp>");
    return out;
}

} // namespace

// QtTest pairs each slot with its "_data" slot, which fills a table of rows, and runs the test
// once per row. Each run gets a fresh temporary folder, so rows neither share files nor depend on
// their order.
class tst_TarnOps : public QObject
{
    Q_OBJECT

private slots:
    void stream_data();
    void stream();
    void errors_data();
    void errors();
    void library_data();
    void library();
    void walkedOncePerVisit_data();
    void walkedOncePerVisit();
    void copyCommand_data();
    void copyCommand();
};

void tst_TarnOps::stream_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("params");

    // The row's tag doubles as the name of its golden file: this one is compared with
    // ops-gcc-linux.expected in DATA_DIR. Renaming a tag means renaming that file, while several
    // rows may share one project folder.
    QTest::newRow("ops-gcc-linux") << "ops" << "{ target_toolchain = 'gcc', target_os = 'linux' }";
    QTest::newRow("ops-clang-macos") << "ops" << "{ target_toolchain = 'clang', target_os = 'macos' }";
    QTest::newRow("ops-clang-win32") << "ops" << "{ target_toolchain = 'clang', target_os = 'win32' }";
    QTest::newRow("ops-msvc-win32") << "ops" << "{ target_toolchain = 'msvc', target_os = 'win32' }";
    QTest::newRow("msvc-worked-example") << "msvc" << "{ target_toolchain = 'msvc', target_os = 'win32' }";
    QTest::newRow("ops-debug-prefix")
        << "ops" << "{ target_toolchain = 'gcc', target_os = 'linux', "
                    "target_toolchain_prefix = 'arm-', target_toolchain_path = '//opt/tc' }";
}

void tst_TarnOps::stream()
{
    QFETCH(QString, project);
    QFETCH(QString, params);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Works on a copy, so that 'src' and 'build' lie side by side below the temporary folder and
    // the test data stays as it is.
    QVERIFY(copyTree(QStringLiteral(DATA_DIR "/") + project, tmp.path() + "/src"));

    // The parameters are pasted in as Lua source, which is why the rows hold whole table
    // constructors and the error rows below can pass a plain "nil".
    const Run r = runTarn(tmp.path(), QString("TARN.generate('test', TARN.compile('src', 'build', %1))")
                                          .arg(params));
    // Compared before the exit code: QCOMPARE leaves the function at the first mismatch, so a
    // failing run shows its error text rather than a bare number.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    const QByteArray actual = portable(r.out, tmp.path());

    TESTLIB_COMPARE_GOLDEN(actual, QStringLiteral(DATA_DIR "/") + QTest::currentDataTag() + ".expected");
}

void tst_TarnOps::errors_data()
{
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QByteArray>("message");

    // When a is declared, b does not exist yet, so the loop is closed by the last statement, which
    // adds b to the dependencies of a.
    QTest::newRow("cycle") << QByteArray("var a! : Library { .sources += ./a.c }\n"
                                         "var b : Library { .sources += ./b.c\n .deps += [ a ] }\n"
                                         "a.deps += [ b ]\n")
                           << "nil" << QByteArray("<tarn>: dependency cycle between products 'a' and 'b'");
    // The object's name is made of the product and the file name without its folder: ./x/u.c and
    // ./y/u.c in product a both become a_u.c.o, so one would overwrite the other.
    QTest::newRow("same-object") << QByteArray("let a! : Library { .sources += [ ./x/u.c ./y/u.c ] }\n")
                                 << "nil"
                                 << QByteArray("<tarn>: sources ./x/u.c and ./y/u.c give the same object file "
                                               "<tmp>/build/a_u.c.o");
    QTest::newRow("bad-source-type") << QByteArray("let a! : Executable { .sources += ./a.txt }\n")
                                     << "nil" << QByteArray("<tarn>: source file type not supported: ./a.txt");
    QTest::newRow("copy-no-outputs") << QByteArray("let c! : Copy { .sources += ./a.txt }\n")
                                     << "nil"
                                     << QByteArray("<tarn>: outputs in Copy instance 'c' cannot be empty");
    QTest::newRow("copy-bad-placeholder")
        << QByteArray("let c! : Copy { .sources += ./a.txt\n .outputs += ./{{source_dir}}/x }\n")
        << "nil"
        << QByteArray("<tarn>: cannot do source expansion, invalid placeholders in path: ./{{source_dir}}/x");
    QTest::newRow("copy-absolute-output")
        << QByteArray("let c! : Copy { .sources += ./a.txt\n .outputs += //tmp/{{source_file_part}} }\n")
        << "nil" << QByteArray("<tarn>: outputs in Copy instance 'c' require relative paths");
    QTest::newRow("script-absolute-output")
        << QByteArray("let s! : LuaScript { .script = ./s.lua\n .outputs += //tmp/x.c }\n")
        << "nil" << QByteArray("<tarn>: the 'outputs' field requires relative paths");
    QTest::newRow("relative-moc-path")
        << QByteArray("let m! : Moc { .sources += ./w.h\n .tool_dir = ./bin }\n")
        << "nil" << QByteArray("<tarn>: moc_path cannot be relative: ./bin");
    // The text holds a percent sign followed by a letter on purpose. It has to arrive unchanged,
    // which it would not if it were used as a printf format anywhere on its way.
    QTest::newRow("message-error")
        << QByteArray("let e : Message { .msg_type = `error\n .text = \"100% broken\" }\n"
                      "let a! : Executable { .sources += ./a.c\n .deps += [ e ] }\n")
        << "nil" << QByteArray("# ERR: 100% broken");
}

// Each error stops the visit with its message on stderr and a failing exit.
void tst_TarnOps::errors()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QString, params);
    QFETCH(QByteArray, message);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The module file is all that is written; sources named in the rows, such as ./a.c, do not
    // exist on disk. The expected errors therefore have to come from names and types alone.
    QVERIFY(writeFile(tmp.path() + "/src/TARN", tarn));

    const Run r = runTarn(tmp.path(), QString("TARN.generate('test', TARN.compile('src', 'build', %1))")
                                          .arg(params));
    QCOMPARE(r.exitCode, 1);
    const QByteArray err = portable(r.err, tmp.path());
    // Just the first line counts, so whatever follows the message on stderr can change without
    // touching the rows.
    QCOMPARE(err.left(err.indexOf('\n')), message);
}

void tst_TarnOps::library_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QByteArray tarn = "<tarn>: ";
    QTest::newRow("execute-not-module") << "TARN.execute({})" << 1 << QByteArray()
                                        << tarn + "expecting a module definition";
    QTest::newRow("generate-number") << "TARN.generate(1, {})" << 1 << QByteArray()
                                     << tarn + "invalid generator selected";
    QTest::newRow("generate-not-module") << "TARN.generate('test', {})" << 1 << QByteArray()
                                         << tarn + "expecting a module definition";
    // Lua evaluates the argument first, so the module is parsed, and logged on stdout, before the
    // generator's name is found to be unknown. The failing call still has five lines of regular
    // output.
    QTest::newRow("generate-unknown")
        << "TARN.generate('nope', TARN.compile('src', 'build'))" << 1
        << QByteArray("# running parser\n# root source directory is <tmp>/src\n"
                      "# analyzing <tmp>/src/TARN\n# running generator 'nope' for <tmp>/src\n"
                      "# root output directory is <tmp>/build\n")
        << tarn + "unknown generator 'nope'";
    // The title is data, not a format: its "%s" must be printed as it stands, followed by a second
    // line with the value.
    QTest::newRow("dump-default-logger") << "TARN.dump(7, '100%s')" << 0
                                         << QByteArray("DGB: 100%s\nDGB: int 7\n") << QByteArray();
    // An empty title gives no line of its own, so the value's line is the whole output.
    QTest::newRow("dump-empty-title") << "TARN.dump('x', '')" << 0 << QByteArray("DGB: string \"x\"\n")
                                      << QByteArray();
}

void tst_TarnOps::library()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A minimal project for the row that compiles one; the other scripts do not refer to it.
    QVERIFY(writeFile(tmp.path() + "/src/TARN", "let a! : Group {\n}\n"));
    const Run r = runTarn(tmp.path(), script);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(portable(r.out, tmp.path()), out);
    const QByteArray e = portable(r.err, tmp.path());
    // With nothing on stderr, indexOf gives -1 and left an empty array, which equals the empty
    // "err" of the rows that succeed.
    QCOMPARE(e.left(e.indexOf('\n')), err);
}

void tst_TarnOps::walkedOncePerVisit_data()
{
    QTest::addColumn<QString>("klass");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("line");

    // "%1" is filled in by the test with the product's number, so p0 copies to ./o0/r.txt and p1
    // to ./o1/r.txt and no two products share an output.
    const QString copy = ".sources += [ ./r.txt ]\n .outputs += [ ./o%1/{{source_file_part}} ]\n";
    const QString each = ".script = ./s.lua\n .sources += [ ./r.txt ]\n";
    const QString generate = "TARN.generate('test', TARN.compile('src', 'build'))";
    const QString execute = "TARN.execute(TARN.compile('src', 'build'))";
    QTest::newRow("copy-generate") << "Copy" << copy << generate << QByteArray("COPY: ");
    QTest::newRow("foreach-generate") << "LuaScriptForeach" << each << generate << QByteArray("LUA: ");
    QTest::newRow("copy-execute") << "Copy" << copy << execute << QByteArray("# building Copy ");
    QTest::newRow("foreach-execute") << "LuaScriptForeach" << each << execute
                                     << QByteArray("# building LuaScriptForeach ");
}

// Copies and per-source scripts keep no result, yet one visit walks each once:
// a chain of products each depending twice on the one before doubled the work.
void tst_TarnOps::walkedOncePerVisit()
{
    QFETCH(QString, klass);
    QFETCH(QString, body);
    QFETCH(QString, script);
    QFETCH(QByteArray, line);
    const int n = 8;
    QByteArray tarn;
    for (int k = 0; k < n; ++k) {
        // The first product has no dependencies and ends the chain; each later one names its
        // predecessor twice.
        const QString deps = k ? QString(" .deps += [ p%1 p%1 ]\n").arg(k - 1) : QString();
        // The body's own "%1" is replaced before the body is inserted, and the three-argument
        // arg() fills %2 to %4 in one pass, so inserted text is not searched again. For k = 1 the
        // Copy rows get outputs below ./o1 and ".deps += [ p0 p0 ]".
        tarn += QString("let p%1 : %2 {\n %3%4}\n").arg(k).arg(klass, QString(body).replace("%1", QString::number(k)), deps).toUtf8();
    }
    // Following every dependency anew would visit p7 twice, p6 four times and p0 256 times, 510
    // visits in all, where 8 are expected.
    tarn += QString("let top! : Group {\n .deps += [ p%1 p%1 ]\n}\n").arg(n - 1).toUtf8();
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(writeFile(tmp.path() + "/src/TARN", tarn));
    // The execute rows really run the copies and scripts, so their input has to exist. An empty
    // s.lua is enough, as it is the runs that are counted.
    QVERIFY(writeFile(tmp.path() + "/src/r.txt", "r\n"));
    QVERIFY(writeFile(tmp.path() + "/src/s.lua", "\n"));

    const Run r = runTarn(tmp.path(), script);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    // The leading newline ties the match to the start of a line, so the same words inside another
    // line do not count. A match on the very first line would be missed, but the parser's messages
    // come before it.
    QCOMPARE(int(r.out.count("\n" + line)), n);
}

void tst_TarnOps::copyCommand_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("err"); // empty: the copy succeeds
    QTest::addColumn<QByteArray>("target");

    const QByteArray text = "precious\n";
    // Neither out nor out/sub exists beforehand; the copy has to create both.
    QTest::newRow("new-file") << "out/sub/b.txt" << QByteArray() << text;
    // The old text has 23 bytes, the new one 9, so a target that is overwritten but not cut to
    // length would show the rest of the old text.
    QTest::newRow("replaces-longer") << "old.txt" << QByteArray() << text;
    QTest::newRow("onto-itself") << "./a.txt" << QByteArray("<tarn>: cannot copy ./a.txt to ./a.txt")
                                 << text;
    QTest::newRow("through-link") << "link.txt"
                                  << QByteArray("<tarn>: cannot copy ./a.txt to ./link.txt") << text;
    // A hard link is a second name of the same file with nothing to resolve, so comparing paths,
    // even canonical ones, cannot tell that source and target are one.
    QTest::newRow("hard-link") << "hard.txt"
                               << QByteArray("<tarn>: cannot copy ./a.txt to ./hard.txt") << text;
    // Opening a FIFO for writing blocks until a reader appears, so this row would hang rather than
    // fail. The empty target keeps the test from opening it for reading, which would block as
    // well.
    QTest::newRow("fifo") << "fifo" << QByteArray("<tarn>: cannot copy ./a.txt to ./fifo")
                          << QByteArray();
}

// TARN.copy replaces its target, but never empties its own source or waits on a FIFO.
void tst_TarnOps::copyCommand()
{
    QFETCH(QString, to);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, target);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.path();
    QVERIFY(writeFile(dir + "/a.txt", "precious\n"));
    QVERIFY(writeFile(dir + "/old.txt", "a much longer old text\n"));
    // The link's target is relative and is resolved from the folder the link lies in, so it points
    // to the a.txt written above.
    QVERIFY(QFile::link("a.txt", dir + "/link.txt"));
    QCOMPARE(::link(QFile::encodeName(dir + "/a.txt").constData(),
                    QFile::encodeName(dir + "/hard.txt").constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600), 0);

    const Run r = runTarn(dir, QString("TARN.copy('a.txt', '%1')").arg(to));
    const QByteArray e = portable(r.err, dir);
    QCOMPARE(e.left(e.indexOf('\n')), err);
    // The exit code follows from the expected message: no message means 0, any message means 1.
    QCOMPARE(r.exitCode, err.isEmpty() ? 0 : 1);
    QFile source(dir + "/a.txt");
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Checked for failing rows too: opening the target for writing before noticing that it is the
    // source would have emptied it.
    QCOMPARE(source.readAll(), QByteArray("precious\n"));
    if (!target.isEmpty()) {
        QFile copy(dir + "/" + to);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), target);
    }
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_TarnOps)

#include "tst_tarnops.moc"
