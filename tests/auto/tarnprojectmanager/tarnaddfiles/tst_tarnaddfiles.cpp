/*
 * Checks how source files are written into a product's block in a TARN file, and that the file
 * keeps its bytes when the addition is refused. Most tests write src/TARN, parse it with
 * product(), hand the product and absolute paths to addFiles(), then compare the messages and the
 * whole file. The product carries the position of its block from the parse, so tests that change
 * the file in between show when that position may still be used. The last two go further: one
 * builds and runs a program with the added file, the other goes through a project opened in the
 * environment.
 */
#include <tarnprojectmanager/tarnaddfiles.h>
#include <tarnprojectmanager/tarnprojectmanagerconstants.h>
#include <tarnprojectmanager/tarnprojectnodes.h>

#include <auto/TARN/tarnbackendtest.h>
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <auto/tarntools/tarntoolstest.h>
#include <testlib/hostilefiles.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>
#include <testlib/unprivileged.h>

#include <tarntools/tarnjobs.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarn;
using TarnBackendTest::readFile;
using TarnBackendTest::writeFile;
using TarnToolsTest::gccParams;
using TarnToolsTest::RecordingSink;

namespace {

// Puts each message on a line as "text@file:row:col", with the bare file name because the
// temporary directory differs from run to run. No messages give an empty string, so comparing with
// QString() means success, and a failure prints what went wrong.
QString describe(const QList<Message> &messages)
{
    QStringList lines;
    for (const Message &m : messages)
        lines.append(QString("%1@%2:%3:%4").arg(m.text, QFileInfo(m.file).fileName()).arg(m.row).arg(m.col));
    return lines.join('\n');
}

} // namespace

// All tests share one directory layout: the project in "src" and the build directory "build"
// beside it, both below m_dir.
class tst_TarnAddFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertion_data();
    void insertion();
    void refusedNames_data();
    void refusedNames();
    void relativePath_data();
    void relativePath();
    void folderReachedThroughLink();
    void parseWithText_data();
    void parseWithText();
    void textThatDoesNotParseIsNotWritten();
    void fileChangedSinceParse_data();
    void fileChangedSinceParse();
    void secondAdditionBeforeReparse_data();
    void secondAdditionBeforeReparse();
    void emptyListChangesNothing();
    void noConstructorBlock();
    void readOnlyFileStaysUnchanged();
    void hostileTarnFile_data();
    void hostileTarnFile();
    void addedFileIsBuilt();
    void tarnFileNotAProjectDocument();

private:
    // Parses the project in `src` and gives its product of that name.
    Product product(const QString &designator);

    std::unique_ptr<QTemporaryDir> m_dir;
    // The last project product() parsed; addedFileIsBuilt() creates its build job from it, so it
    // must outlive that job.
    std::unique_ptr<Project> m_project;
};

void tst_TarnAddFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnAddFiles::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_TarnAddFiles::cleanup()
{
    // The project is dropped before the directory that its files are in.
    m_project.reset();
    m_dir.reset();
}

Product tst_TarnAddFiles::product(const QString &designator)
{
    // A new project per call, so the file is read as it is now; a second call after addFiles() is
    // how the tests check the new text.
    m_project.reset(new Project(m_dir->filePath("src/TARN")));
    RecordingSink sink;
    if (!m_project->parse(gccParams(m_dir->filePath("build")), &sink)) {
        // The errors go to the test log, as the caller sees no more than an invalid product.
        qWarning("%s", qPrintable(formatMessages(m_project->getErrors())));
        return {};
    }
    for (const Product &p : m_project->getProducts(0, false)) {
        if (p.getDesig() == designator)
            return p;
    }
    // Not found looks the same to the caller as a failed parse, which is why the callers check
    // isValid() first.
    return {};
}

// Expected texts are compared byte for byte, so blanks, line ends and the place of the closing
// brace are part of what a row fixes.
void tst_TarnAddFiles::insertion_data()
{
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("expected");

    // Without a list of sources a statement of its own is added.
    const QByteArray head = "# app\n"
                            "let app! : Executable {\n"
                            "  .name = \"app\"\n";
    // The statement goes in front of the closing brace, four blanks deeper than the brace.
    QTest::newRow("brace-at-column-1")
        << head + "}\n" << QStringList{"extra.cpp"}
        << head + "    .sources += ./extra.cpp\n}\n";
    // Several files make a list with one path per line.
    QTest::newRow("two-files")
        << head + "}\n" << QStringList{"a.cpp", "b.cpp"}
        << head + "    .sources += [\n"
                  "        ./a.cpp\n"
                  "        ./b.cpp\n"
                  "    ]\n"
                  "}\n";
    // The brace stands four blanks in, so the statement gets four more and the brace returns to
    // its old column on a new line.
    QTest::newRow("indented-brace")
        << head + "    }\n" << QStringList{"a.cpp", "b.cpp"}
        << head + "        .sources += [\n"
                  "        ./a.cpp\n"
                  "        ./b.cpp\n"
                  "        ]\n"
                  "    }\n";
    // A brace that shares its line is moved to the next one and padded to its old column: 38
    // characters stood before it here, hence 38 blanks.
    QTest::newRow("brace-after-statement")
        << QByteArray("# app\nlet app! : Executable { .name = \"app\" }\n")
        << QStringList{"extra.cpp"}
        << "# app\nlet app! : Executable { .name = \"app\"     .sources += ./extra.cpp\n"
               + QByteArray(38, ' ') + "}\n";
    // The same in an empty block: the brace had "let app! : Executable {" before it, 23
    // characters.
    QTest::newRow("first-line")
        << QByteArray("let app! : Executable {}\n") << QStringList{"extra.cpp"}
        << "let app! : Executable {    .sources += ./extra.cpp\n" + QByteArray(23, ' ') + "}\n";
    // A name with a blank has to be quoted; the "./" goes inside the quotes.
    QTest::newRow("blanks-quoted")
        << head + "}\n" << QStringList{"my file.cpp"}
        << head + "    .sources += './my file.cpp'\n}\n";
    QTest::newRow("sibling-directory")
        << head + "}\n" << QStringList{"../other/x.cpp"}
        << head + "    .sources += ../other/x.cpp\n}\n";
    // The "./" is kept in front of a name that itself starts with a dot.
    QTest::newRow("hidden-file")
        << head + "}\n" << QStringList{".gen.cpp"}
        << head + "    .sources += ./.gen.cpp\n}\n";
    // New lines end as the file's own do; a bare line feed here would leave mixed line ends.
    QTest::newRow("crlf")
        << QByteArray("# app\r\nlet app! : Executable {\r\n  .name = \"app\"\r\n}\r\n")
        << QStringList{"a.cpp", "b.cpp"}
        << QByteArray("# app\r\nlet app! : Executable {\r\n  .name = \"app\"\r\n"
                      "    .sources += [\r\n        ./a.cpp\r\n        ./b.cpp\r\n    ]\r\n}\r\n");
    // The padding counts characters, not bytes: the two umlauts take four bytes, but the brace has
    // 37 characters before it and gets 37 blanks.
    QTest::newRow("utf8-before-brace")
        << QByteArray("# app\nlet app! : Executable { .name = \"\xc3\xa4\xc3\xb6\" }\n")
        << QStringList{"x.cpp"}
        << "# app\nlet app! : Executable { .name = \"\xc3\xa4\xc3\xb6\"     .sources += ./x.cpp\n"
               + QByteArray(37, ' ') + "}\n";

    // The list the product has takes the files, written as it is.
    const QByteArray listed = "# app\nlet app! : Executable {\n  .sources += ./main.cpp\n";
    // A single path without brackets is wrapped in a list, and the list stays on its line.
    QTest::newRow("lone-path-becomes-list")
        << listed + "}\n" << QStringList{"a.cpp", "b.cpp"}
        << QByteArray("# app\nlet app! : Executable {\n  .sources += [ ./main.cpp ./a.cpp ./b.cpp ]\n}\n");
    // Where the elements have lines of their own, the new one does too, with the indentation of
    // those before it.
    QTest::newRow("list-of-lines")
        << QByteArray("let app! : Executable {\n  .sources += [\n      ./main.cpp\n"
                      "      ./util.cpp\n  ]\n  .name = \"app\"\n}\n")
        << QStringList{"x.cpp"}
        << QByteArray("let app! : Executable {\n  .sources += [\n      ./main.cpp\n"
                      "      ./util.cpp\n      ./x.cpp\n  ]\n  .name = \"app\"\n}\n");
    QTest::newRow("list-on-one-line")
        << QByteArray("let app! : Executable {\n  .sources += [ ./main.cpp ./util.cpp ]\n}\n")
        << QStringList{"x.cpp", "y.cpp"}
        << QByteArray("let app! : Executable {\n"
                      "  .sources += [ ./main.cpp ./util.cpp ./x.cpp ./y.cpp ]\n}\n");
    // With two statements for the same property, the later one takes the file.
    QTest::newRow("last-of-two-statements")
        << listed + "  .sources += [ ./util.cpp ]\n}\n" << QStringList{"x.cpp"}
        << listed + "  .sources += [ ./util.cpp ./x.cpp ]\n}\n";
    // A list inside a condition applies only if the condition holds, so an unconditional statement
    // is added at the block's end.
    QTest::newRow("list-in-a-condition-left-alone")
        << QByteArray("let app! : Executable {\n  if true { .sources += [ ./main.cpp ] }\n}\n")
        << QStringList{"x.cpp"}
        << QByteArray("let app! : Executable {\n  if true { .sources += [ ./main.cpp ] }\n"
                      "    .sources += ./x.cpp\n}\n");

    // After a name a statement at the end would read on as a designator
    // ("config.sources"); no line the user wrote is changed for it.
    const QByteArray config = "let config : Config {\n  .defines += \"X\"\n}\n";
    const QByteArray configured = config + "let app! : Executable {\n"
                                           "  .name = \"hello\"\n"
                                           "  .sources += ./main.c\n"
                                           "  .configs += config";
    // There is a list to add to, so the name at the end of the block does not matter.
    QTest::newRow("after-name")
        << configured + "\n}\n" << QStringList{"x.cpp"}
        << config + "let app! : Executable {\n"
                    "  .name = \"hello\"\n"
                    "  .sources += [ ./main.c ./x.cpp ]\n"
                    "  .configs += config\n}\n";
    const QByteArray unlisted = config + "let app! : Executable {\n"
                                         "  .name = \"hello\"\n"
                                         "  .configs += config";
    // With no list and a name at the end, the statement goes directly behind the opening brace
    // instead.
    QTest::newRow("after-name-without-sources")
        << unlisted + "\n}\n" << QStringList{"x.cpp"}
        << config + "let app! : Executable {\n    .sources += ./x.cpp\n"
                    "  .name = \"hello\"\n  .configs += config\n}\n";
    // A comment after the name does not end it for the parser, so this is still the case above.
    QTest::newRow("after-name-and-comment")
        << unlisted + " # shared\n}\n" << QStringList{"a.cpp", "b.cpp"}
        << config + "let app! : Executable {\n    .sources += [\n        ./a.cpp\n        ./b.cpp\n    ]\n"
                    "  .name = \"hello\"\n  .configs += config # shared\n}\n";
    // The rest of the opening line moves down as it is, with its leading blank.
    QTest::newRow("after-name-same-line")
        << config + "let app! : Executable { .configs += config }\n" << QStringList{"x.cpp"}
        << config + "let app! : Executable {\n    .sources += ./x.cpp\n .configs += config }\n";
    // The indentation is taken from the file: the tab before "let" is repeated and four blanks
    // follow it.
    QTest::newRow("after-name-tab-indented")
        << config + "\tlet app! : Executable {\n\t  .configs += config\n\t}\n" << QStringList{"x.cpp"}
        << config + "\tlet app! : Executable {\n\t    .sources += ./x.cpp\n"
                    "\t  .configs += config\n\t}\n";
    // The mark stays at the start and takes no column: 23 blanks, as in the row without it.
    QTest::newRow("byte-order-mark-first-line")
        << QByteArray("\xEF\xBB\xBFlet app! : Executable {}\n") << QStringList{"extra.cpp"}
        << "\xEF\xBB\xBFlet app! : Executable {    .sources += ./extra.cpp\n" + QByteArray(23, ' ')
               + "}\n";
    // A list given with "=" is extended in place as well; a separate statement is not needed.
    QTest::newRow("assigned-list")
        << QByteArray("let app! : Executable {\n  .sources = [ ./main.cpp ]\n}\n")
        << QStringList{"x.cpp"}
        << QByteArray("let app! : Executable {\n  .sources = [ ./main.cpp ./x.cpp ]\n}\n");
    // The first element shares the bracket's line and so gives no indentation to copy. The new
    // line gets four blanks more than the statement, 2 + 4 = 6.
    QTest::newRow("list-opened-with-an-element")
        << QByteArray("let app! : Executable {\n  .sources += [ ./main.cpp\n  ]\n}\n")
        << QStringList{"x.cpp"}
        << QByteArray("let app! : Executable {\n  .sources += [ ./main.cpp\n      ./x.cpp\n  ]\n}\n");
    // The depth of the existing element wins over the usual four blanks.
    QTest::newRow("list-indented-deeper")
        << QByteArray("let app! : Executable {\n  .sources += [\n          ./main.cpp\n  ]\n}\n")
        << QStringList{"x.cpp"}
        << QByteArray("let app! : Executable {\n  .sources += [\n          ./main.cpp\n"
                      "          ./x.cpp\n  ]\n}\n");
    // A product a macro declares has its block in the macro's body.
    const QByteArray macro = "define mk(name) {\n  let name : Library {\n    .sources += ./main.cpp\n"
                             "  }\n}\nmk(app)\nlet all! : Group { .deps += app }\n";
    // replace() changes the array it is called on, so it works on a copy of the constant text.
    QTest::newRow("macro-product")
        << macro << QStringList{"x.cpp"}
        << QByteArray(macro).replace("./main.cpp", "[ ./main.cpp ./x.cpp ]");
    // The semicolon ends the name, so the statement can go to the block's end as usual.
    QTest::newRow("after-name-with-semicolon")
        << unlisted + ";\n}\n" << QStringList{"x.cpp"}
        << unlisted + ";\n    .sources += ./x.cpp\n}\n";
}

void tst_TarnAddFiles::insertion()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, expected);

    const QString tarnFile = m_dir->filePath("src/TARN");
    // Nothing has made "src" at this point; the test relies on writeFile() to create missing
    // folders.
    QVERIFY(writeFile(tarnFile, tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());

    QStringList paths;
    for (const QString &file : files) {
        // Cleaned because the path is looked up as a string among the sources further down:
        // "src/../other/x.cpp" must read "other/x.cpp" there.
        paths.append(QDir::cleanPath(m_dir->filePath("src/" + file)));
        QVERIFY(writeFile(paths.last(), "int x;\n"));
    }
    QCOMPARE(describe(addFiles(p, paths)), QString());
    QCOMPARE(readFile(tarnFile), expected);

    // The new text parses, with the files among the product's sources.
    const Product added = product("app");
    // The edit must also be valid TARN; an exact text alone would not show that.
    QVERIFY(added.isValid());
    const QStringList sources = added.getSources(false, false);
    for (const QString &path : qAsConst(paths))
        QVERIFY2(sources.contains(path), qPrintable(sources.join('\n')));
}

void tst_TarnAddFiles::refusedNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    QTest::newRow("semicolon") << "a;b.cpp" << "cannot write ./a;b.cpp as a TARN path@TARN:4:1";
    QTest::newRow("double-dot") << "a..b.cpp" << "cannot write ./a..b.cpp as a TARN path@TARN:4:1";
    // The blank calls for quotes, but the name contains the quote character itself, so neither
    // form can hold it.
    QTest::newRow("quote-and-blank")
        << "it's here.cpp" << "cannot write ./it's here.cpp as a TARN path@TARN:4:1";
}

void tst_TarnAddFiles::refusedNames()
{
    QFETCH(QString, file);
    QFETCH(QString, message);

    const QByteArray tarn = "# app\nlet app! : Executable {\n  .sources += ./main.cpp\n}\n";
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());
    // A good name comes first on purpose: one refused name must stop the whole addition, not just
    // its own file.
    QCOMPARE(describe(addFiles(p, {m_dir->filePath("src/ok.cpp"), m_dir->filePath("src/" + file)})),
             message);
    QCOMPARE(readFile(m_dir->filePath("src/TARN")), tarn);
}

// The results are relative to "src" and start with "./" or "../" in all rows, whether or not the
// file exists.
void tst_TarnAddFiles::relativePath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");

    QTest::newRow("beside") << "src/main.cpp" << true << "./main.cpp";
    QTest::newRow("below") << "src/sub/main.cpp" << true << "./sub/main.cpp";
    QTest::newRow("sibling") << "other/main.cpp" << true << "../other/main.cpp";
    QTest::newRow("not-yet-written") << "src/new.cpp" << false << "./new.cpp";
    // The ".." is resolved before the path is written.
    QTest::newRow("not-yet-written-uncleaned") << "src/sub/../new.cpp" << false << "./new.cpp";
}

void tst_TarnAddFiles::relativePath()
{
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QFETCH(QString, expected);

    // Makes "src" as well, so the base folder exists also in the rows that write no file.
    QVERIFY(QDir().mkpath(m_dir->filePath("src/sub")));
    if (exists)
        QVERIFY(writeFile(m_dir->filePath(file), ""));
    // Qualified because the test slot of the same name would hide the function.
    QCOMPARE(tarn::relativePath(QDir(m_dir->filePath("src")), m_dir->filePath(file)), expected);
}

// The project opened through a link to its folder, one level deeper than
// the folder itself: each file is written as the project names it, beside
// the Tarn file, also where a link leads out of the real folder.
void tst_TarnAddFiles::folderReachedThroughLink()
{
    QVERIFY(QDir().mkpath(m_dir->filePath("real/src")));
    QVERIFY(QDir().mkpath(m_dir->filePath("l")));
    QVERIFY(QDir().mkpath(m_dir->filePath("a/b/elsewhere")));
    // "l/ink/src" and "real/src" are now the same folder at different depths, so a relative path
    // that mixes the two names would climb the wrong number of levels.
    QVERIFY(QFile::link(m_dir->filePath("real"), m_dir->filePath("l/ink")));
    // Resolving this link would turn "sub/z.cpp" into a path outside the project, though the
    // project sees it below its own folder.
    QVERIFY(QFile::link(m_dir->filePath("a/b/elsewhere"), m_dir->filePath("real/src/sub")));
    const QByteArray tarn = "let app! : Executable {\n  .sources += ./main.cpp\n}\n";
    QVERIFY(writeFile(m_dir->filePath("real/src/TARN"), tarn));
    // "new.cpp" is not among these: it is added later without existing, so its own path has
    // nothing to resolve.
    for (const char *name : {"real/src/main.cpp", "real/src/x.cpp", "real/src/y.cpp",
                             "a/b/elsewhere/z.cpp"}) {
        QVERIFY(writeFile(m_dir->filePath(name), "int x;\n"));
    }
    const QString root = m_dir->filePath("l/ink/src/");
    // Opened by hand, since product() always uses the direct path "src/TARN".
    m_project.reset(new Project(root + "TARN"));
    RecordingSink sink;
    QVERIFY(m_project->parse(gccParams(m_dir->filePath("build")), &sink));
    const Product p = m_project->getProducts(0, false).value(0);
    QVERIFY(p.isValid());
    // y.cpp is named through the real folder.
    QCOMPARE(describe(addFiles(p, {root + "x.cpp", root + "new.cpp", root + "sub/z.cpp",
                                   m_dir->filePath("real/src/y.cpp")})),
             QString());
    QCOMPARE(readFile(m_dir->filePath("real/src/TARN")),
             QByteArray("let app! : Executable {\n"
                        "  .sources += [ ./main.cpp ./x.cpp ./new.cpp ./sub/z.cpp ./y.cpp ]\n}\n"));
    m_project.reset(new Project(root + "TARN"));
    QVERIFY(m_project->parse(gccParams(m_dir->filePath("build")), &sink));
    // After a reparse all sources are named through the link, also y.cpp, which was added by its
    // real path.
    QCOMPARE(m_project->getProducts(0, false).value(0).getSources(false, false),
             QStringList({root + "main.cpp", root + "x.cpp", root + "new.cpp", root + "sub/z.cpp",
                          root + "y.cpp"}));
}

void tst_TarnAddFiles::parseWithText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("errors");

    const QByteArray config = "let config : Config {\n  .defines += \"X\"\n}\n";
    const QByteArray wrapped = config + "let app! : Executable {\n"
                                        "  .configs += config\n"
                                        "    .sources += ./x.cpp\n"
                                        "}\n";
    QTest::newRow("root-parses")
        << "src/TARN" << config + "let app! : Executable {\n  .sources += ./main.cpp\n}\n"
        << QString();
    // The root's text gets its "submod lib" line first.
    QTest::newRow("root-broken") << "src/TARN" << wrapped << "unknown identifier@src/TARN:7:6";
    // The submodule's folder is read through the real one's neighbours.
    QTest::newRow("submodule-parses")
        << "src/lib/TARN"
        << QByteArray("let lib* : Library {\n  .sources += ./lib.cpp\n}\n") << QString();
    // No line is put in front of this text, so the row stays 6, where the root's error is on 7.
    QTest::newRow("submodule-broken")
        << "src/lib/TARN" << wrapped << "unknown identifier@src/lib/TARN:6:6";
    // Refused without a parse, so the message has no position and shows 0:0.
    QTest::newRow("outside-the-project")
        << "other/TARN" << QByteArray("let lib* : Library {\n  .sources += ./lib.cpp\n}\n")
        << "cannot check a TARN file outside the project's folder@other/TARN:0:0";
}

// The project parses with the new text in place of a file, which stays as
// it was; messages name the real file.
void tst_TarnAddFiles::parseWithText()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, errors);

    const QByteArray root = "submod lib\nlet app! : Executable {\n  .sources += ./main.cpp\n}\n";
    const QByteArray lib = "let lib* : Library {\n  .sources += ./lib.cpp\n}\n";
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), root));
    QVERIFY(writeFile(m_dir->filePath("src/lib/TARN"), lib));
    // Makes sure the files on disk parse, so that an error below must come from the new text.
    QVERIFY(product("app").isValid());

    // The root's replacement needs the "submod lib" line as well, or the project would lose its
    // submodule in the check.
    const QList<Message> messages = tarn::parseWithText(
        m_dir->filePath("src/TARN"), gccParams(m_dir->filePath("build")), m_dir->filePath(file),
        file == "src/TARN" ? "submod lib\n" + text : text);
    QStringList lines;
    for (const Message &m : messages) {
        // Uses the path below the temporary directory, because both files are called TARN and
        // describe() could not tell them apart.
        lines.append(QString("%1@%2:%3:%4").arg(m.text, QDir(m_dir->path()).relativeFilePath(m.file))
                         .arg(m.row).arg(m.col));
    }
    QCOMPARE(lines.join('\n'), errors);
    QCOMPARE(readFile(m_dir->filePath("src/TARN")), root);
    QCOMPARE(readFile(m_dir->filePath("src/lib/TARN")), lib);
    // Hidden entries are listed too, so a copy left behind by the check would show up here.
    QCOMPARE(QDir(m_dir->filePath("src")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                   | QDir::Hidden),
             QStringList({"lib", "TARN"}));
}

// A check that finds errors in the new text keeps the file as it was.
void tst_TarnAddFiles::textThatDoesNotParseIsNotWritten()
{
    const QByteArray tarn = "# app\nlet app! : Executable {\n  .sources += ./main.cpp\n}\n";
    const QString tarnFile = m_dir->filePath("src/TARN");
    QVERIFY(writeFile(tarnFile, tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());
    QByteArray checked;
    // Stands in for a real parse: it keeps the text it was given and reports one error in it.
    const TextCheck check = [&](const QString &file, const QByteArray &text) {
        checked = text;
        return QList<Message>{{"unknown identifier", file, 5, 6}};
    };
    // The refusal comes first, at the block's end, and the errors of the check follow unchanged.
    QCOMPARE(describe(addFiles(p, {m_dir->filePath("src/x.cpp")}, check)),
             QString("the TARN file would no longer parse; nothing was written@TARN:4:1\n"
                     "unknown identifier@TARN:5:6"));
    // The check must see the finished text, not the old file or just the added part.
    QVERIFY(checked.contains(".sources += [ ./main.cpp ./x.cpp ]"));
    QCOMPARE(readFile(tarnFile), tarn);
}

void tst_TarnAddFiles::fileChangedSinceParse_data()
{
    QTest::addColumn<QByteArray>("changed");

    // The block's end moved down: another line stands where it was.
    QTest::newRow("lines-added-above")
        << QByteArray("# one\n# two\nlet app! : Executable {\n  .name = \"app\"\n}\n"
                      "let lib : Library {\n  .name = \"lib\"\n}\n");
    // The file is shorter now.
    QTest::newRow("lines-removed")
        << QByteArray("let lib : Library { .name = \"lib\" }\n"
                      "let app! : Executable { .name = \"app\" }\n");
    // Another product's block ends where this one's did.
    QTest::newRow("other-block-ends-there")
        << QByteArray("# one\n# two\nlet lib : Library {\n  .name = \"lib\"\n\n}\n"
                      "let app! : Executable { .name = \"app\" }\n");
}

// A Tarn file written since the last parse no longer has the product's block
// where the parse saw it: nothing is written into whatever stands there now.
void tst_TarnAddFiles::fileChangedSinceParse()
{
    QFETCH(QByteArray, changed);
    const QString tarnFile = m_dir->filePath("src/TARN");
    QVERIFY(writeFile(tarnFile, "let lib : Library {\n  .name = \"lib\"\n}\n"
                                "let app! : Executable {\n  .name = \"app\"\n}\n"));
    const Product p = product("app");
    QVERIFY(p.isValid());
    // Written after the parse, so the product still holds the position from the old text.
    QVERIFY(writeFile(tarnFile, changed));
    const QList<Message> messages = addFiles(p, {m_dir->filePath("src/x.cpp")});
    // The message names the position the parse saw, although the file may no longer have that
    // line.
    QCOMPARE(describe(messages),
             QString("the TARN file has changed since it was parsed; nothing was written@TARN:6:1"));
    QCOMPARE(readFile(tarnFile), changed);
}

// In these rows the first addition shifts the end of the block, so the product's position is out
// of date for the second one.
void tst_TarnAddFiles::secondAdditionBeforeReparse_data()
{
    QTest::addColumn<QByteArray>("tarn");
    QTest::addColumn<QByteArray>("expected");

    // The second file joins the path the first one's statement gave.
    QTest::newRow("statement")
        << QByteArray("let app! : Executable {\n  .name = \"app\"\n    }\n")
        << QByteArray("let app! : Executable {\n  .name = \"app\"\n"
                      "        .sources += [ ./a.cpp ./b.cpp ]\n    }\n");
    QTest::newRow("list-of-lines")
        << QByteArray("let app! : Executable {\n  .sources += [\n    ./main.cpp\n  ]\n}\n")
        << QByteArray("let app! : Executable {\n  .sources += [\n    ./main.cpp\n    ./a.cpp\n"
                      "    ./b.cpp\n  ]\n}\n");
    QTest::newRow("block-end-on-first-line")
        << QByteArray("let app! : Executable { .name = \"\xc3\xa4\" }\n")
        << "let app! : Executable { .name = \"\xc3\xa4\"     .sources += [ ./a.cpp ./b.cpp ]\n"
               + QByteArray(36, ' ') + "}\n";
}

// Files added again before the reparse go into the block as it stands now,
// which the first addition has moved on.
void tst_TarnAddFiles::secondAdditionBeforeReparse()
{
    QFETCH(QByteArray, tarn);
    QFETCH(QByteArray, expected);
    const QString tarnFile = m_dir->filePath("src/TARN");
    QVERIFY(writeFile(tarnFile, tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());
    QCOMPARE(describe(addFiles(p, {m_dir->filePath("src/a.cpp")})), QString());
    // The same product without a new parse. Unlike in fileChangedSinceParse(), the change came
    // from addFiles() itself, and this must not be refused as a foreign one.
    QCOMPARE(describe(addFiles(p, {m_dir->filePath("src/b.cpp")})), QString());
    QCOMPARE(readFile(tarnFile), expected);
    QVERIFY(product("app").isValid());
}

void tst_TarnAddFiles::emptyListChangesNothing()
{
    const QByteArray tarn = "let app! : Executable {\n}\n";
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());
    QVERIFY(addFiles(p, {}).isEmpty());
    QCOMPARE(readFile(m_dir->filePath("src/TARN")), tarn);
}

void tst_TarnAddFiles::noConstructorBlock()
{
    // A product that was not parsed has no file and no position, which gives the empty name and
    // 0:0 in the message.
    QCOMPARE(describe(addFiles(Product(), {m_dir->filePath("a.cpp")})),
             QString("cannot open TARN file for reading@:0:0"));
}

void tst_TarnAddFiles::hostileTarnFile_data()
{
    TestLib::addHostileFileRows();
}

// The TARN file replaced after the parse: it is never waited on, nor read
// past the limit, and nothing is written.
void tst_TarnAddFiles::hostileTarnFile()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString tarnFile = m_dir->filePath("src/TARN");
    QVERIFY(writeFile(tarnFile, "let app! : Executable {\n}\n"));
    const Product p = product("app");
    QVERIFY(p.isValid());
    // Clears the path so that the maker can put its own kind of file there.
    QVERIFY(QFile::remove(tarnFile));
    const qint64 limit = TarnProjectManager::Constants::MAX_PROJECT_FILE_SIZE;
    // One byte more than the limit, the smallest size that has to be refused. The maker is a local
    // that lives until the test ends, so its file is in place during the call.
    TestLib::HostileFileMaker maker(kind, tarnFile, limit + 1);
    QVERIFY(maker.ok());

    const QString described = describe(addFiles(p, {m_dir->filePath("src/new.cpp")}));
    // Only the sparse file can be opened and measured, so it gets the message about the size. For
    // a growing file no message is compared; the check after this is all it has to pass.
    if (kind == TestLib::HostileFile::Sparse) {
        QCOMPARE(described,
                 QString("cannot read TARN file: it is larger than %1 bytes@TARN:2:1").arg(limit));
    } else if (kind != TestLib::HostileFile::Growing) {
        QCOMPARE(described, QString("cannot open TARN file for reading@TARN:2:1"));
    }
    // Adding a file means naming it in the TARN file; the source itself is not created.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("src/new.cpp")));
}

void tst_TarnAddFiles::readOnlyFileStaysUnchanged()
{
    const QByteArray tarn = "# app\nlet app! : Executable {\n  .sources += ./main.cpp\n}\n";
    const QString tarnFile = m_dir->filePath("src/TARN");
    QVERIFY(writeFile(tarnFile, tarn));
    const Product p = product("app");
    QVERIFY(p.isValid());
    // Everybody may read the file and nobody may write it, so opening for reading works and the
    // failure comes at the writing step.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions listable = readable | QFile::ExeOwner | QFile::ExeGroup
                                        | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(tarnFile, readable));
    // A QTemporaryDir is open to its owner alone. Without these rights another user could not even
    // reach the file, and the test would see a different error.
    QVERIFY(QFile::setPermissions(m_dir->path(), listable | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(m_dir->filePath("src"), listable | QFile::WriteOwner));

    QList<Message> messages;
    {
        // Lasts to the end of the block, so the checks and the cleanup run with the original
        // rights again.
        const TestLib::Unprivileged unprivileged;
        // Where permissions do not bind the user, the write would succeed and the test would prove
        // nothing.
        if (!unprivileged.isEffective())
            QSKIP("Permissions are not enforced for this user");
        messages = addFiles(p, {m_dir->filePath("src/new.cpp")});
    }
    QCOMPARE(describe(messages), QString("cannot open TARN file for writing@TARN:4:1"));
    QCOMPARE(readFile(tarnFile), tarn);
    // Also shows that no temporary file was left beside the original.
    QCOMPARE(QDir(m_dir->filePath("src")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"TARN"});
}

void tst_TarnAddFiles::addedFileIsBuilt()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    QVERIFY(writeFile(m_dir->filePath("src/TARN"),
                      "let app! : Executable {\n  .sources += ./main.cpp\n}\n"));
    // The program returns 0 only if added() exists and gives 7, so its exit code proves that the
    // new file was compiled and linked.
    QVERIFY(writeFile(m_dir->filePath("src/main.cpp"),
                      "int added();\nint main() { return added() == 7 ? 0 : 1; }\n"));
    Product p = product("app");
    QVERIFY(p.isValid());
    // Not written yet when it is added, as a new file from a wizard.
    const QString added = m_dir->filePath("src/gen/new file.cpp");
    QCOMPARE(describe(addFiles(p, {added})), QString());
    // The blank in the name forces quotes, and the folder "gen" is part of the path although it
    // does not exist yet.
    QVERIFY(readFile(m_dir->filePath("src/TARN")).contains("'./gen/new file.cpp'"));
    QVERIFY(writeFile(added, "int added() { return 7; }\n"));

    // Parses again so that both the product and m_project know the new source; the job below is
    // created from that project.
    p = product("app");
    QVERIFY(p.isValid());
    QCOMPARE(p.getSources(false, false),
             QStringList({m_dir->filePath("src/main.cpp"), added}));

    // Linking needs the added file's function.
    std::unique_ptr<BuildJob> job(m_project->createBuildJob({true, false, 2}, nullptr));
    QVERIFY(job);
    // Connected before the start, or a job that finishes at once would go unnoticed.
    QSignalSpy finished(job.get(), &AbstractJob::taskFinished);
    job->start();
    // The count is looked at first: if the signal came during start(), wait() would wait for a
    // second one until the time runs out.
    QVERIFY(finished.count() == 1 || finished.wait(120000));
    // The first argument of the signal says whether the job succeeded; the job's own errors are
    // printed if not.
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(formatMessages(job->errors)));
    const QString program = m_project->targetExecutable(p, QVariantMap());
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QCOMPARE(QProcess::execute(program, {}), 0);
}

// A product whose Tarn file the project does not watch: nothing would
// reload the file after the edit, so the project refuses before it looks at
// the file's permissions.
void tst_TarnAddFiles::tarnFileNotAProjectDocument()
{
    using namespace TarnProjectManager::Internal;
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    const QByteArray tarn = "let app! : Executable {\n  .sources += ./main.cpp\n}\n";
    QVERIFY(writeFile(m_dir->filePath("src/TARN"), tarn));
    const QString otherFile = m_dir->filePath("other/TARN");
    QVERIFY(writeFile(otherFile, tarn));
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(m_dir->filePath("src/TARN"));
    QVERIFY(project);
    QVERIFY(project->parseActiveBuildConfiguration());
    auto root = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    TarnProductNode *node = root->findProductNode("app");
    QVERIFY(node);
    // Parsed outside the environment, so the opened project knows nothing of this file.
    Project other(otherFile);
    RecordingSink sink;
    QVERIFY(other.parse(gccParams(m_dir->filePath("build-other")), &sink));
    const Product foreign = other.getProducts(0, false).value(0);
    // Confirms the premise: the product's sources are located in the other file, not in the
    // project's own.
    QCOMPARE(foreign.getSourcesLoc().file, otherFile);

    // Read-only but owned by the user who adds: made writable only if the
    // project went on.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions listable = readOnly | QFile::ExeOwner | QFile::ExeGroup
                                        | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), listable | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(m_dir->filePath("other"), listable | QFile::WriteOwner));
    // As root the file has to change hands, because setting permissions takes ownership. Otherwise
    // the file would stay read-only for that reason alone and the test could not tell the
    // difference.
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(otherFile).constData(), 65534, 65534), 0);
    QVERIFY(QFile::setPermissions(otherFile, readOnly));
    // A marker that shows whether the list is written to: the refusal must leave it as it is.
    QStringList notAdded{"untouched"};
    bool added = true;
    const TestLib::MessageLog log;
    {
        const TestLib::Unprivileged unprivileged;
        // The node belongs to the opened project and the product to the other one, a mix that
        // leaves the project without a document for the file.
        added = project->addSourceFiles(node, {m_dir->filePath("other/new.cpp")}, foreign,
                                        &notAdded);
    }
    QVERIFY(!added);
    // The refusal has to come from the missing document; another reason would leave a different
    // record or none.
    QCOMPARE(log.softAssertions(), QStringList{"tarnDoc != 0"});
    QCOMPARE(notAdded, QStringList{"untouched"});
    // The masked bits describe the rights of the current user, which depend on who runs the test,
    // so only owner, group and others are compared.
    QCOMPARE(QFile::permissions(otherFile) & ~QFile::Permissions(0x0F00), readOnly);
    QCOMPARE(readFile(otherFile), tarn);
}

QTEST_MAIN(tst_TarnAddFiles)

#include "tst_tarnaddfiles.moc"
