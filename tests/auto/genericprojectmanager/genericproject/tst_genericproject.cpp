/*
 * Checks how a generic project reads its list files, edits them and builds its tree from them,
 * comparing results byte by byte on disk and node by node in memory. init() gives each row a new
 * folder with an empty project file; a test then writes app.files and app.includes, opens the
 * project with openProject() and looks at files, include paths, tree or messages. Test data uses
 * placeholders that expand() turns into real paths, and environment variables set by setUpFiles()
 * are removed again in cleanup(). Further tests feed in lists that must be refused, restore a
 * project with and without a kit, and measure how the cost of the tree grows.
 */
#include <genericprojectmanager/genericproject.h>
#include <genericprojectmanager/manager.h>
#include <testlib/dialoganswerer.h>
#include <testlib/generalmessages.h>
#include <testlib/hostilefiles.h>
#include <testlib/kitenvironment.h>
#include <testlib/localecodec.h>

#include <core/documentmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/projectnode.h>
#include <resourceeditor/resourcetoplevelnode.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace ProjectExplorer;
using GenericProjectManager::Internal::GenericProject;

namespace {

// Exposes the restore that opening a project runs.
class OpenedProject : public GenericProject
{
public:
    using GenericProject::GenericProject;
    using GenericProject::fromMap;
};

using TestLib::HostileFile;

// Past the limit, and for a growing list as far as it grows.
const qint64 hostileSize = GenericProject::maxListSize + 4 * 1024 * 1024;

// What reading the kind of list says; a growing list that passes the limit
// says what a sparse one does.
QString refusal(HostileFile kind, const QString &path)
{
    // Uses the project's own limit, so the expected text follows when the limit changes.
    return TestLib::hostileFileRefusal(kind, path, GenericProject::maxListSize);
}

// Makes the parent folders, replaces an existing file and is true only if all bytes were taken.
// The file is closed on return, so a project opened next reads the full content.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Answers "<missing>" for a file that cannot be opened, so that a comparison can tell it from an
// empty one. edits() uses this to show that no include list was created.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The tree below the folder, one line per node, children by path; paths
// relative to `base` (a "/" ends a folder's).
void dumpTree(FolderNode *folder, const QString &base, int depth, QStringList &lines)
{
    // Folders and files go into one list and are sorted together by path, which makes the lines
    // independent of the order in which the project keeps its nodes.
    QList<Node *> children;
    for (FolderNode *sub : folder->subFolderNodes())
        children.append(sub);
    for (FileNode *file : folder->fileNodes())
        children.append(file);
    std::sort(children.begin(), children.end(), [](Node *a, Node *b) {
        return a->path().toString() < b->path().toString();
    });
    const QString indent(depth * 2, QLatin1Char(' '));
    for (Node *child : children) {
        // Cuts the base off the front but leaves the slash: with base "/tmp/t", the path
        // "/tmp/t/proj/a.cpp" becomes "/proj/a.cpp".
        const QString path = child->path().toString().mid(base.size());
        if (FolderNode *sub = child->asFolderNode()) {
            // A folder is written as its name and path, followed by its content two blanks further
            // in. Resource files appear in this form too, since their nodes are folders.
            lines << indent + sub->displayName() + QLatin1Char(' ') + path;
            dumpTree(sub, base, depth + 1, lines);
        } else {
            // Kinds the tests do not expect all end as "other", so a wrong type changes the line
            // and fails the comparison.
            const FileType type = child->asFileNode()->fileType();
            const char *kind = type == ResourceType ? "resource"
                               : type == SourceType ? "source"
                               : type == ProjectFileType ? "list" : "other";
            lines << indent + path + QLatin1Char(' ') + QLatin1String(kind);
        }
    }
}

} // namespace

class tst_GenericProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resolve_data();
    void resolve();
    void edits_data();
    void edits();
    void editsKeepEncoding_data();
    void editsKeepEncoding();
    void editsAfterOutsideChange_data();
    void editsAfterOutsideChange();
    void unencodableName();
    void utf8Lists_data();
    void utf8Lists();
    void tree_data();
    void tree();
    void treeUpdates();
    void resourceNodeKept();
    void unwritableList();
    void hostileList_data();
    void hostileList();
    void hostileLists_data();
    void hostileLists();
    void restore_data();
    void restore();
    void treeWorkGrowsLinearly();

private:
    // %P the project folder, %H the home folder.
    QString expand(const QString &text) const;
    QStringList expand(const QStringList &texts) const;
    // A failed check inside only leaves this helper. The test is marked as failed, but the caller
    // goes on.
    void setUpFiles(const QStringList &existing, const QStringList &environment);
    // Reads the lists through refresh() and not through fromMap(), so it works without a kit.
    // restore() covers the other way.
    std::unique_ptr<OpenedProject> openProject();

    // The kits, the document manager and the project live in or refer to this folder, so cleanup()
    // resets it last, in the reverse order of init().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestLib::KitEnvironment> m_kits;
    std::unique_ptr<Core::DocumentManager> m_documents;
    GenericProjectManager::Internal::Manager m_manager;
    QString m_projectDir;
    // Names of the variables a row has set, so that cleanup() can remove exactly those.
    QStringList m_variables;
};

void tst_GenericProject::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_GenericProject::init()
{
    // A new folder for each row, so lists written by one row cannot be read by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_kits = std::make_unique<TestLib::KitEnvironment>(m_dir->filePath("settings"));
    // Starts the manager without loading kits. Only restore() loads them, and its "no-kit" row
    // needs the manager to have none.
    m_kits->startKitManager();
    m_documents = std::make_unique<Core::DocumentManager>(nullptr);
    m_projectDir = m_dir->filePath("proj");
    // Only the project file exists at first, and it is empty. A test that wants lists writes them,
    // so an absent list is the normal starting point.
    QVERIFY(writeFile(m_projectDir + "/app.orbelin", ""));
}

void tst_GenericProject::cleanup()
{
    // Without this a row would see the variables of earlier ones: "variable-unset" needs SRC_ROOT
    // to be gone after "variable" has set it.
    for (const QString &name : qAsConst(m_variables))
        qunsetenv(name.toLocal8Bit());
    m_variables.clear();
    m_documents.reset();
    m_kits.reset();
    m_dir.reset();
}

QString tst_GenericProject::expand(const QString &text) const
{
    // replace() changes the string in place, so it works on a copy.
    QString result = text;
    return result.replace("%P", m_projectDir).replace("%H", QDir::homePath());
}

QStringList tst_GenericProject::expand(const QStringList &texts) const
{
    QStringList result;
    for (const QString &text : texts)
        result << expand(text);
    return result;
}

// Files (a final "/" makes a folder) and "NAME=VALUE" variables.
void tst_GenericProject::setUpFiles(const QStringList &existing, const QStringList &environment)
{
    for (const QString &path : expand(existing)) {
        // The final "/" is the only sign for a folder; a path without it becomes a small source
        // file.
        if (path.endsWith('/'))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, "int x;\n"));
    }
    for (const QString &assignment : environment) {
        // Splits at the first "=" only: the name is the part before it, and the value is all the
        // rest, even if it contains further ones. The value is expanded, so "SRC_ROOT=%P/other"
        // points into the project folder.
        const QString name = assignment.section('=', 0, 0);
        m_variables << name;
        qputenv(name.toLocal8Bit(), expand(assignment.section('=', 1)).toLocal8Bit());
    }
}

std::unique_ptr<OpenedProject> tst_GenericProject::openProject()
{
    // The project is opened with a refresh of everything, so lists must be on disk before this
    // call to be seen.
    auto project = std::make_unique<OpenedProject>(&m_manager, m_projectDir + "/app.orbelin");
    project->refresh(GenericProject::Everything);
    return project;
}

void tst_GenericProject::resolve_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // Five lines give two files. The blank line is skipped, the backslash counts as a separator,
    // "./src/../src/util.cpp" cleans to the path already listed and is not repeated, and
    // missing.cpp is dropped because it does not exist.
    QTest::newRow("trimmed-cleaned-once")
        << QByteArray("main.cpp\n  \nsrc\\util.cpp\n./src/../src/util.cpp\nmissing.cpp\n")
        << QStringList{"%P/main.cpp", "%P/src/util.cpp"} << none
        << QStringList{"%P/main.cpp", "%P/src/util.cpp"};
    QTest::newRow("variable") << QByteArray("$$(SRC_ROOT)/lib.cpp")
                              << QStringList{"%P/other/lib.cpp"}
                              << QStringList{"SRC_ROOT=%P/other"}
                              << QStringList{"%P/other/lib.cpp"};
    // The file is there, but the line cannot be resolved without the variable and gives nothing.
    QTest::newRow("variable-unset") << QByteArray("$$(SRC_ROOT)/lib.cpp")
                                    << QStringList{"%P/other/lib.cpp"} << none << none;
    QTest::newRow("two-variables") << QByteArray("$$(GP_A)/$$(GP_B)\n")
                                   << QStringList{"%P/x/y.cpp"}
                                   << QStringList{"GP_A=%P/x", "GP_B=y.cpp"}
                                   << QStringList{"%P/x/y.cpp"};
    // Expansion is done once: the value of GP_A contains "$$(GP_B)", which is kept as text and
    // matches a file of that very name. A second pass would have turned it into "nothing".
    QTest::newRow("value-not-expanded") << QByteArray("$$(GP_A)\n")
                                        << QStringList{"%P/$$(GP_B)"}
                                        << QStringList{"GP_A=%P/$$(GP_B)", "GP_B=nothing"}
                                        << QStringList{"%P/$$(GP_B)"};
    QTest::newRow("home") << QByteArray("~/src/a.cpp\n") << QStringList{"%H/src/a.cpp"} << none
                          << QStringList{"%H/src/a.cpp"};
    // An existing folder is an entry like a file and keeps its place in the order.
    QTest::newRow("directory") << QByteArray("src\nmain.cpp\n")
                               << QStringList{"%P/src/", "%P/main.cpp"} << none
                               << QStringList{"%P/src", "%P/main.cpp"};
    // There are no comment lines. "#main.cpp" is just a name, left out because no such file
    // exists, and the absolute path is taken as it is.
    QTest::newRow("absolute-and-hash") << QByteArray("#main.cpp\n%P/main.cpp\n")
                                       << QStringList{"%P/main.cpp"} << none
                                       << QStringList{"%P/main.cpp"};
    // Not the program's own resources.
    QTest::newRow("colon") << QByteArray(":a.cpp\n:/qt-project.org/qmessagebox/images/qtlogo-64.png\n")
                           << QStringList{"%P/:a.cpp"} << none << QStringList{"%P/:a.cpp"};
    // The byte order mark must not become part of the first name, nor the carriage return part of
    // any, or neither file would be found.
    QTest::newRow("crlf-utf8-bom") << QByteArray("\xEF\xBB\xBFmain.cpp\r\nb.cpp\r\n")
                                   << QStringList{"%P/main.cpp", "%P/b.cpp"} << none
                                   << QStringList{"%P/main.cpp", "%P/b.cpp"};
    QByteArray utf16 = QTextCodec::codecForName("UTF-16LE")->fromUnicode(
        QString::fromUtf8("\xEF\xBB\xBF\xC3\xA4.cpp\n"));
    QTest::newRow("utf16-bom") << utf16 << QStringList{QString::fromUtf8("%P/\xC3\xA4.cpp")}
                               << none << QStringList{QString::fromUtf8("%P/\xC3\xA4.cpp")};
}

void tst_GenericProject::resolve()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);

    setUpFiles(existing, environment);
    // Latin-1 maps every byte to one character and back, so the bytes of a mark or of UTF-8 text
    // come through the replacement of the placeholders unchanged.
    QVERIFY(writeFile(m_projectDir + "/app.files", expand(QString::fromLatin1(lines)).toLatin1()
                                                       .replace("%P", m_projectDir.toUtf8())));
    // UTF-16 text contains zero bytes and no placeholder, so its bytes are written as they are,
    // over the file made above.
    if (QTest::currentDataTag() == QByteArray("utf16-bom"))
        QVERIFY(writeFile(m_projectDir + "/app.files", lines));
    // The same rules hold for the include list.
    QVERIFY(QFile::copy(m_projectDir + "/app.files", m_projectDir + "/app.includes"));
    // Both lists have the same content, so the files and the include paths must come out equal,
    // folders and missing entries included.
    auto project = openProject();
    QCOMPARE(project->files(Project::AllFiles), expand(expected));
    QCOMPARE(project->includePaths(), expand(expected));
    QVERIFY(project->projectLanguages().contains("CXX"));
}

void tst_GenericProject::edits_data()
{
    // The lists before the edit, the variables, the edit with its paths relative to the project
    // folder, the exact bytes afterwards and the files the project then holds. An empty include
    // column means that there is no include list.
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QByteArray>("includes");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("filesAfter");
    QTest::addColumn<QByteArray>("includesAfter");
    QTest::addColumn<QStringList>("listed");

    const QStringList none;
    // Adding a file also puts its folder into the include list, which is created if needed:
    // sub/x.cpp brings "sub".
    QTest::newRow("add-below") << QByteArray("a.cpp\n") << QByteArray() << none << "add"
                               << QStringList{"sub/x.cpp"} << QByteArray("a.cpp\nsub/x.cpp\n")
                               << QByteArray("sub\n") << QStringList{"a.cpp", "sub/x.cpp"};
    // A file directly in the project folder brings ".", appended behind the entries that are
    // there.
    QTest::newRow("add-root") << QByteArray() << QByteArray("sub\n") << none << "add"
                              << QStringList{"a.cpp"} << QByteArray("a.cpp\n")
                              << QByteArray("sub\n.\n") << QStringList{"a.cpp"};
    // The folder is included already, so no line is added for either file, yet the last line gets
    // the line end it lacked.
    QTest::newRow("add-root-included") << QByteArray() << QByteArray(".") << none << "add"
                                       << QStringList{"a.cpp", "b.cpp"}
                                       << QByteArray("a.cpp\nb.cpp\n") << QByteArray(".\n")
                                       << QStringList{"a.cpp", "b.cpp"};
    // Adding does not look for duplicates: the line stands twice in the file, while the project
    // lists the file once.
    QTest::newRow("add-listed") << QByteArray("a.cpp") << QByteArray() << none << "add"
                                << QStringList{"a.cpp"} << QByteArray("a.cpp\na.cpp\n")
                                << QByteArray(".\n") << QStringList{"a.cpp"};
    QTest::newRow("remove-blanks") << QByteArray("  a.cpp\nb.cpp\n") << QByteArray() << none
                                   << "remove" << QStringList{"a.cpp"} << QByteArray("b.cpp\n")
                                   << QByteArray() << QStringList{"b.cpp"};
    // Lines are compared by the path they resolve to. "$$(GP_X)/a.cpp" means a.cpp in the project
    // folder and goes, although its text is different.
    QTest::newRow("remove-variable") << QByteArray("$$(GP_X)/a.cpp\nb.cpp\n") << QByteArray()
                                     << QStringList{"GP_X=%P"} << "remove"
                                     << QStringList{"a.cpp"} << QByteArray("b.cpp\n")
                                     << QByteArray() << QStringList{"b.cpp"};
    // "a.cpp" and "./a.cpp" are the same file. If one of them stayed, the file would still be in
    // the project after its removal.
    QTest::newRow("remove-every-line") << QByteArray("a.cpp\n./a.cpp\nb.cpp\n") << QByteArray()
                                       << none << "remove" << QStringList{"a.cpp"}
                                       << QByteArray("b.cpp\n") << QByteArray()
                                       << QStringList{"b.cpp"};
    // The blank line and missing.cpp are not in the project's file list, but they are the user's
    // text and stay.
    QTest::newRow("remove-keeps-others") << QByteArray("\nmissing.cpp\na.cpp\nb.cpp")
                                         << QByteArray() << none << "remove"
                                         << QStringList{"b.cpp"}
                                         << QByteArray("\nmissing.cpp\na.cpp\n") << QByteArray()
                                         << QStringList{"a.cpp"};
    // Nothing matches and the call still succeeds. The rewrite shows only in the line end added to
    // the last line.
    QTest::newRow("remove-unlisted") << QByteArray("a.cpp") << QByteArray() << none << "remove"
                                     << QStringList{"b.cpp"} << QByteArray("a.cpp\n")
                                     << QByteArray() << QStringList{"a.cpp"};
    // The whole line is replaced by the new relative path; the variables it was written with are
    // not kept.
    QTest::newRow("rename-variables") << QByteArray("$$(GP_A)/$$(GP_B)\nb.cpp\n") << QByteArray()
                                      << QStringList{"GP_A=%P", "GP_B=a.cpp"} << "rename"
                                      << QStringList{"a.cpp", "sub/x.cpp"}
                                      << QByteArray("sub/x.cpp\nb.cpp\n") << QByteArray()
                                      << QStringList{"sub/x.cpp", "b.cpp"};
    QTest::newRow("rename-blanks") << QByteArray("  a.cpp  \n") << QByteArray() << none
                                   << "rename" << QStringList{"a.cpp", "b.cpp"}
                                   << QByteArray("b.cpp\n") << QByteArray()
                                   << QStringList{"b.cpp"};
    // The same files in another order are no change. The list is not rewritten at all, so even the
    // absent line end at its end stays absent.
    QTest::newRow("set-unchanged") << QByteArray("$$(GP_X)/a.cpp\n\nmissing.cpp\nb.cpp")
                                   << QByteArray() << QStringList{"GP_X=%P"} << "set"
                                   << QStringList{"b.cpp", "a.cpp"}
                                   << QByteArray("$$(GP_X)/a.cpp\n\nmissing.cpp\nb.cpp")
                                   << QByteArray() << QStringList{"a.cpp", "b.cpp"};
    // a.cpp stays with its variable, b.cpp is not wanted and goes, and sub/x.cpp is appended once
    // though it is given twice. The blank line and missing.cpp resolve to no file and are left
    // alone.
    QTest::newRow("set-drops-and-appends")
        << QByteArray("$$(GP_X)/a.cpp\n\nmissing.cpp\nb.cpp") << QByteArray()
        << QStringList{"GP_X=%P"} << "set" << QStringList{"sub/x.cpp", "a.cpp", "sub/x.cpp"}
        << QByteArray("$$(GP_X)/a.cpp\n\nmissing.cpp\nsub/x.cpp\n") << QByteArray()
        << QStringList{"a.cpp", "sub/x.cpp"};
    // A line that names a folder is kept although the new set does not mention it. Since a.cpp is
    // unchanged too, nothing is written.
    QTest::newRow("set-keeps-directory") << QByteArray("sub\na.cpp") << QByteArray() << none
                                         << "set" << QStringList{"a.cpp"}
                                         << QByteArray("sub\na.cpp") << QByteArray()
                                         << QStringList{"sub", "a.cpp"};
    // The folder line again survives, a.cpp is dropped and b.cpp is appended, this time with a
    // rewrite that ends the last line.
    QTest::newRow("set-directory-and-new") << QByteArray("sub\na.cpp") << QByteArray() << none
                                           << "set" << QStringList{"b.cpp"}
                                           << QByteArray("sub\nb.cpp\n") << QByteArray()
                                           << QStringList{"sub", "b.cpp"};
}

void tst_GenericProject::edits()
{
    QFETCH(QByteArray, files);
    QFETCH(QByteArray, includes);
    QFETCH(QStringList, environment);
    QFETCH(QString, operation);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, filesAfter);
    QFETCH(QByteArray, includesAfter);
    QFETCH(QStringList, listed);

    // These three exist in every row. missing.cpp is never created, which is what the rows naming
    // it need.
    setUpFiles({"%P/a.cpp", "%P/b.cpp", "%P/sub/x.cpp"}, environment);
    QVERIFY(writeFile(m_projectDir + "/app.files", files));
    if (!includes.isEmpty())
        QVERIFY(writeFile(m_projectDir + "/app.includes", includes));
    auto project = openProject();
    // Attached after the project was opened, so the first reading is not counted.
    QSignalSpy listChanged(project.get(), &Project::fileListChanged);
    QStringList paths;
    for (const QString &argument : arguments)
        paths << m_projectDir + '/' + argument;

    bool written = false;
    if (operation == "add")
        written = project->addFiles(paths);
    else if (operation == "remove")
        written = project->removeFiles(paths);
    else if (operation == "rename")
        written = project->renameFile(paths.at(0), paths.at(1));
    else
        written = project->setFiles(paths);
    // All rows expect success, including those in which there was nothing to change.
    QVERIFY(written);

    QCOMPARE(readFile(m_projectDir + "/app.files"), filesAfter);
    // Three cases: without a list before and after, the file must not have been created; with a
    // list only before, it must be unchanged; otherwise it must match the expected bytes.
    QCOMPARE(readFile(m_projectDir + "/app.includes"),
             includesAfter.isEmpty() && includes.isEmpty() ? QByteArray("<missing>")
             : includesAfter.isEmpty()                     ? includes
                                                           : includesAfter);
    QStringList expected;
    for (const QString &path : listed)
        expected << m_projectDir + '/' + path;
    QCOMPARE(project->files(Project::AllFiles), expected);
    // The project read its own write once, and only when it wrote.
    QCOMPARE(listChanged.count(), files == filesAfter ? 0 : 1);
}

void tst_GenericProject::editsKeepEncoding_data()
{
    QTest::addColumn<QByteArray>("localeCodec");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("filesAfter");
    QTest::addColumn<QString>("includesAfter");

    struct Format
    {
        const char *name;
        QByteArray localeCodec;
        QByteArray codec;
        QByteArray mark; // the codecs for UTF-16 write their own
        QString lineEnd;
    };
    const Format formats[] = {
        {"utf8-bom", "UTF-8", "UTF-8", "\xEF\xBB\xBF", "\n"},
        {"utf8", "UTF-8", "UTF-8", "", "\n"},
        {"utf16le-bom", "UTF-8", "UTF-16LE", "", "\n"},
        {"utf16be-bom", "UTF-8", "UTF-16BE", "", "\n"},
        {"latin1-locale", "ISO-8859-1", "ISO-8859-1", "", "\n"},
        // Not UTF-8: the bytes come back as they were.
        {"latin1-in-utf8-locale", "UTF-8", "ISO-8859-1", "", "\n"},
        {"crlf", "UTF-8", "UTF-8", "", "\r\n"},
    };
    // Names a file that does not exist, so the project never lists it and no operation touches it.
    // Its "ä" is one byte in Latin-1 and two in UTF-8, which makes a change of encoding visible in
    // the bytes.
    const QString untouched = QString::fromUtf8("docs/\xC3\xA4.txt\n");
    // An empty includesAfter means that the include list keeps its content; only adding changes
    // it.
    const struct
    {
        const char *name;
        QString filesAfter;
        QString includesAfter;
    } operations[] = {
        {"add", untouched + "a.cpp\nb.cpp\nsub/x.cpp\n", QString::fromUtf8("\xC3\xB6\nsub\n")},
        {"remove", untouched + "b.cpp\n", QString()},
        {"rename", untouched + "c.cpp\nb.cpp\n", QString()},
    };
    // Each format is combined with each operation, seven times three rows, named for example
    // "crlf-add".
    for (const Format &format : formats) {
        for (const auto &operation : operations) {
            QTest::addRow("%s-%s", format.name, operation.name)
                << format.localeCodec << format.codec << format.mark << format.lineEnd
                << QString(operation.name) << operation.filesAfter << operation.includesAfter;
        }
    }
}

// A rewritten list keeps the encoding, byte order mark and line ends it was
// read with, and so the bytes of the lines the edit did not change.
void tst_GenericProject::editsKeepEncoding()
{
    QFETCH(QByteArray, localeCodec);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, mark);
    QFETCH(QString, lineEnd);
    QFETCH(QString, operation);
    QFETCH(QString, filesAfter);
    QFETCH(QString, includesAfter);

    // Sets the locale's codec for the length of the test. The destructor resets it even if a check
    // leaves the function early, so the next row does not inherit it.
    struct LocaleCodec
    {
        explicit LocaleCodec(const QByteArray &name)
        {
            QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
        }
        ~LocaleCodec() { QTextCodec::setCodecForLocale(nullptr); }
    } locale(localeCodec);
    // Builds the bytes of a whole file: line ends are replaced first, then the text is encoded and
    // the mark put in front. With "\r\n" the text "a.cpp\n" becomes "a.cpp\r\n". The text is taken
    // by value because replace() changes it.
    const auto encode = [&](QString text) {
        return mark + QTextCodec::codecForName(codec)->fromUnicode(text.replace("\n", lineEnd));
    };
    const QString includes = QString::fromUtf8("\xC3\xB6\n");
    setUpFiles({"%P/a.cpp", "%P/b.cpp", "%P/c.cpp", "%P/sub/x.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files",
                      encode(QString::fromUtf8("docs/\xC3\xA4.txt\na.cpp\nb.cpp\n"))));
    QVERIFY(writeFile(m_projectDir + "/app.includes", encode(includes)));
    auto project = openProject();
    // The line with "docs/" is read but not listed, as the file does not exist.
    QCOMPARE(project->files(Project::AllFiles),
             QStringList({m_projectDir + "/a.cpp", m_projectDir + "/b.cpp"}));

    bool written = false;
    // sub/x.cpp lies in a folder the include list lacks, so this edit rewrites both lists and
    // tests the encoding of both.
    if (operation == "add")
        written = project->addFiles({m_projectDir + "/sub/x.cpp"});
    else if (operation == "remove")
        written = project->removeFiles({m_projectDir + "/a.cpp"});
    else
        written = project->renameFile(m_projectDir + "/a.cpp", m_projectDir + "/c.cpp");
    QVERIFY(written);

    QCOMPARE(readFile(m_projectDir + "/app.files"), encode(filesAfter));
    QCOMPARE(readFile(m_projectDir + "/app.includes"),
             encode(includesAfter.isEmpty() ? includes : includesAfter));
    // What was written reads as what the project holds.
    auto reopened = openProject();
    // A second project reads the files anew, so agreement shows that the edit left no difference
    // between memory and disk.
    QCOMPARE(reopened->files(Project::AllFiles), project->files(Project::AllFiles));
}

void tst_GenericProject::editsAfterOutsideChange_data()
{
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QByteArray>("includes");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("filesAfter");
    QTest::addColumn<QByteArray>("includesAfter");
    QTest::addColumn<QStringList>("listed");

    // "  b.cpp" keeps its leading blanks and "other" stays in the include list: both were written
    // by someone else and are not part of this edit.
    QTest::newRow("add") << QByteArray("a.cpp\n  b.cpp\n") << QByteArray("other\n") << "add"
                         << QStringList{"sub/x.cpp"}
                         << QByteArray("a.cpp\n  b.cpp\nsub/x.cpp\n")
                         << QByteArray("other\nsub\n")
                         << QStringList{"a.cpp", "b.cpp", "sub/x.cpp"};
    QTest::newRow("remove") << QByteArray("a.cpp\n  b.cpp\n") << QByteArray() << "remove"
                            << QStringList{"a.cpp"} << QByteArray("  b.cpp\n") << QByteArray()
                            << QStringList{"b.cpp"};
    // Renames a file whose line the project had not read when it was opened; the call can succeed
    // only if it looks at the list on disk first.
    QTest::newRow("rename") << QByteArray("a.cpp\n  b.cpp\n") << QByteArray() << "rename"
                            << QStringList{"b.cpp", "sub/x.cpp"}
                            << QByteArray("a.cpp\nsub/x.cpp\n") << QByteArray()
                            << QStringList{"a.cpp", "sub/x.cpp"};
    // a.cpp and b.cpp are on disk already, so only sub/x.cpp is appended. Starting from the old
    // content would have written b.cpp as a new line without its blanks.
    QTest::newRow("set") << QByteArray("a.cpp\n  b.cpp\n") << QByteArray() << "set"
                         << QStringList{"a.cpp", "b.cpp", "sub/x.cpp"}
                         << QByteArray("a.cpp\n  b.cpp\nsub/x.cpp\n") << QByteArray()
                         << QStringList{"a.cpp", "b.cpp", "sub/x.cpp"};
}

// The lists were changed on disk and the watcher has not said so yet: the
// edit starts from what is on disk and keeps the other program's lines.
void tst_GenericProject::editsAfterOutsideChange()
{
    QFETCH(QByteArray, files);
    QFETCH(QByteArray, includes);
    QFETCH(QString, operation);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, filesAfter);
    QFETCH(QByteArray, includesAfter);
    QFETCH(QStringList, listed);

    setUpFiles({"%P/a.cpp", "%P/b.cpp", "%P/sub/x.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", "a.cpp\n"));
    auto project = openProject();
    // Replaces the list behind the project's back. No events are processed between this and the
    // edit, so a notice from a file watcher cannot have arrived.
    QVERIFY(writeFile(m_projectDir + "/app.files", files));
    if (!includes.isEmpty())
        QVERIFY(writeFile(m_projectDir + "/app.includes", includes));
    QStringList paths;
    for (const QString &argument : arguments)
        paths << m_projectDir + '/' + argument;

    bool written = false;
    if (operation == "add")
        written = project->addFiles(paths);
    else if (operation == "remove")
        written = project->removeFiles(paths);
    else if (operation == "rename")
        written = project->renameFile(paths.at(0), paths.at(1));
    else
        written = project->setFiles(paths);
    QVERIFY(written);

    QCOMPARE(readFile(m_projectDir + "/app.files"), filesAfter);
    // Only the "add" row states an include list; for the others it is not compared.
    if (!includesAfter.isEmpty())
        QCOMPARE(readFile(m_projectDir + "/app.includes"), includesAfter);
    QStringList expected;
    for (const QString &path : listed)
        expected << m_projectDir + '/' + path;
    // The files the other program added are in the project as well, without a separate refresh.
    QCOMPARE(project->files(Project::AllFiles), expected);
}

// A name the list's encoding cannot hold is refused, not written as "?": a
// list that is no UTF-8 is read and written as Latin-1.
void tst_GenericProject::unencodableName()
{
    // The reset in the destructor also happens when a check returns early.
    struct LocaleCodec
    {
        LocaleCodec() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }
        ~LocaleCodec() { QTextCodec::setCodecForLocale(nullptr); }
    } locale;
    // The byte E9 followed by a dot is not valid UTF-8, which makes the project treat this list as
    // Latin-1 despite the UTF-8 locale.
    const QByteArray files("caf\xE9.txt\na.cpp\n");
    const QString name = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC.cpp");
    setUpFiles({"%P/a.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", files));
    auto project = openProject();
    // The file really exists, so the refusal cannot be put down to a missing file.
    QFile added(m_projectDir + '/' + name);
    QVERIFY(added.open(QIODevice::WriteOnly));
    added.close();

    // Must exist before the call that fails, as it answers the box that would otherwise wait for a
    // user, and records title and text.
    TestLib::DialogAnswerer answerer;
    QVERIFY(!project->addFiles({added.fileName()}));
    QCOMPARE(answerer.titles, QStringList({"File Error"}));
    QCOMPARE(answerer.texts.value(0),
             QString("The encoding \"%1\" of \"%2\" cannot represent every character of the "
                     "names to write. The file was not changed.")
                 .arg("ISO-8859-1", m_projectDir + "/app.files"));
    // The list is compared byte for byte, since a partly written or converted one would lose the
    // E9.
    QCOMPARE(readFile(m_projectDir + "/app.files"), files);
    // The include list, in the locale's encoding, takes its line.
    QCOMPARE(readFile(m_projectDir + "/app.includes"), QByteArray(".\n"));
    QCOMPARE(project->files(Project::AllFiles), QStringList(m_projectDir + "/a.cpp"));
}

void tst_GenericProject::utf8Lists_data()
{
    QTest::addColumn<QByteArray>("localeCodec");

    QTest::newRow("utf8-locale") << QByteArray("UTF-8");
    QTest::newRow("latin1-locale") << QByteArray("ISO-8859-1");
}

// Lists in UTF-8, as the import writes them, read as UTF-8 in any locale; a
// new list is written so too, names outside the locale's encoding included.
void tst_GenericProject::utf8Lists()
{
    QFETCH(QByteArray, localeCodec);

    const TestLib::LocaleCodec locale(localeCodec, m_projectDir);
    const QString cafe = QString::fromUtf8("caf\xC3\xA9.cpp");
    // The literal is split because a hexadecimal escape takes in all following hex digits: without
    // the break, "b" and "e" of "ber" would be read as part of the escape.
    const QString added = QString::fromUtf8("\xC3\xBC" "ber/x.cpp");
    // Outside Latin-1, unlike the two names above, so the "latin1-locale" row succeeds only if the
    // list is written as UTF-8.
    const QString han = QString::fromUtf8("\xE4\xB8\xAD.cpp");
    setUpFiles({"%P/" + cafe, "%P/a.cpp", "%P/" + added}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", (cafe + "\na.cpp").toUtf8()));
    auto project = openProject();
    QCOMPARE(project->files(Project::AllFiles),
             QStringList({m_projectDir + '/' + cafe, m_projectDir + "/a.cpp"}));

    // The file named by han is never created. Its line must be written all the same, but the
    // project will not list it.
    QVERIFY(project->addFiles({m_projectDir + '/' + added, m_projectDir + '/' + han}));
    QCOMPARE(readFile(m_projectDir + "/app.files"),
             (cafe + "\na.cpp\n" + added + '\n' + han + '\n').toUtf8());
    // The folder of the first added file comes first, then "." for the one in the project folder.
    // This list is new, so it shows the encoding chosen for new lists.
    QCOMPARE(readFile(m_projectDir + "/app.includes"),
             (QString::fromUtf8("\xC3\xBC" "ber\n.\n")).toUtf8());
    const QStringList expected{m_projectDir + '/' + cafe, m_projectDir + "/a.cpp",
                               m_projectDir + '/' + added};
    QCOMPARE(project->files(Project::AllFiles), expected);
    auto reopened = openProject();
    QCOMPARE(reopened->files(Project::AllFiles), expected);
    // Looks at the lines as text, where the fourth one must be the name that files() leaves out.
    QCOMPARE(GenericProject::readLines(m_projectDir + "/app.files").value(3), han);
}

void tst_GenericProject::tree_data()
{
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QStringList>("expected");

    // The project's own three files are in the tree of each row, whether or not they are listed or
    // exist.
    const QStringList lists{"/proj/app.config list", "/proj/app.files list",
                            "/proj/app.includes list"};
    // Lines are sorted by path, so a.cpp stands before app.config, while in the next row "src/"
    // comes after all three lists.
    QTest::newRow("root-file") << QByteArray("a.cpp\n")
                               << QStringList{"/proj/a.cpp source"} + lists;
    QTest::newRow("nested") << QByteArray("src/a.cpp\nsrc/gui/b.cpp\n")
                            << lists + QStringList{"src /proj/src/", "  /proj/src/a.cpp source",
                                                   "  gui /proj/src/gui/",
                                                   "    /proj/src/gui/b.cpp source"};
    // The folders keep the "..", but the file node has the cleaned path: "/proj/../lib/" contains
    // "/lib/c.cpp".
    QTest::newRow("beside") << QByteArray("../lib/c.cpp\n")
                            << QStringList{".. /proj/../", "  lib /proj/../lib/",
                                           "    /lib/c.cpp source"} + lists;
    // Only the lower case suffix makes a resource node, which is a folder here. res.QRC and
    // notes.txt are shown as ordinary source files.
    QTest::newRow("resources") << QByteArray("res.qrc\nres.QRC\nnotes.txt\n")
                               << lists + QStringList{"/proj/notes.txt source",
                                                      "/proj/res.QRC source",
                                                      "res.qrc /proj/res.qrc"};
    // Listing app.files does not give it a second node, and two spellings of a.cpp give one.
    QTest::newRow("own-list-twice") << QByteArray("app.files\na.cpp\n./a.cpp\n")
                                    << QStringList{"/proj/a.cpp source"} + lists;
}

void tst_GenericProject::tree()
{
    QFETCH(QByteArray, files);
    QFETCH(QStringList, expected);

    // Creates each listed file so that it is not dropped as missing. app.files is left to the line
    // after the loop, which writes its real content.
    for (const QByteArray &line : files.split('\n')) {
        if (!line.isEmpty() && line != "app.files")
            QVERIFY(writeFile(m_projectDir + '/' + QString::fromLatin1(line), "\n"));
    }
    QVERIFY(writeFile(m_projectDir + "/app.files", files));
    auto project = openProject();
    QStringList lines;
    // The base is the folder above the project, so that the paths of "../lib" can be shown as
    // well.
    dumpTree(project->rootProjectNode(), m_dir->path(), 0, lines);
    QCOMPARE(lines, expected);
    QCOMPARE(project->rootProjectNode()->displayName(), QString("app"));
}

// Only what changed is touched: kept files keep their nodes, emptied
// folders go from the deepest up, and come back with a file.
void tst_GenericProject::treeUpdates()
{
    setUpFiles({"%P/a.cpp", "%P/src/gui/b.cpp", "%P/src/gui/c.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", "a.cpp\nsrc/gui/b.cpp\n"));
    auto project = openProject();
    ProjectNode *root = project->rootProjectNode();
    // Holds the node pointers. Comparing the lists later compares addresses, so it passes only if
    // the nodes were kept and not made again with equal content.
    const QList<FileNode *> before = root->fileNodes();
    FolderNode *src = root->subFolderNodes().value(0);
    QVERIFY(src);

    QVERIFY(writeFile(m_projectDir + "/app.files", "a.cpp\nsrc/gui/b.cpp\nsrc/gui/c.cpp\n"));
    // The list was changed from outside, so the project is told to read it again; the edits
    // further down refresh by themselves.
    project->refresh(GenericProject::Files);
    QCOMPARE(root->fileNodes(), before);
    QCOMPARE(root->subFolderNodes(), QList<FolderNode *>{src});
    QCOMPARE(src->subFolderNodes().value(0)->fileNodes().size(), 2);

    // Takes the last two files out of src/gui, which empties gui and, with gui gone, src. From
    // here on the pointer src must not be used.
    QVERIFY(project->removeFiles({m_projectDir + "/src/gui/b.cpp", m_projectDir + "/src/gui/c.cpp"}));
    QCOMPARE(root->subFolderNodes(), QList<FolderNode *>());
    QCOMPARE(root->fileNodes(), before);

    // Only c.cpp returns, and both folders have to be built anew for it; b.cpp must not come back
    // with them.
    QVERIFY(project->addFiles({m_projectDir + "/src/gui/c.cpp"}));
    QStringList lines;
    dumpTree(root, m_projectDir, 0, lines);
    QCOMPARE(lines, QStringList({"/a.cpp source", "/app.config list", "/app.files list",
                                 "/app.includes list", "src /src/", "  gui /src/gui/",
                                 "    /src/gui/c.cpp source"}));
}

// A resource file's node lives as long as the file is listed, however often
// the list is read again.
void tst_GenericProject::resourceNodeKept()
{
    QVERIFY(writeFile(m_projectDir + "/res.qrc",
                      "<RCC><qresource><file>a.cpp</file></qresource></RCC>"));
    setUpFiles({"%P/a.cpp", "%P/b.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", "a.cpp\nres.qrc\n"));
    auto project = openProject();
    ProjectNode *root = project->rootProjectNode();
    // Searches the tree anew on each call, so the result can be compared with the pointer found
    // first. The cast tells the resource node from an ordinary folder.
    const auto resource = [root]() -> FolderNode * {
        for (FolderNode *folder : root->subFolderNodes()) {
            if (dynamic_cast<ResourceEditor::ResourceTopLevelNode *>(folder))
                return folder;
        }
        return nullptr;
    };
    FolderNode *node = resource();
    QVERIFY(node);
    QCOMPARE(node->displayName(), QString("res.qrc"));
    QCOMPARE(node->subFolderNodes().size(), 1);

    // First an edit, then a full refresh: both read the list again and both must leave the same
    // node in place.
    QVERIFY(project->addFiles({m_projectDir + "/b.cpp"}));
    QCOMPARE(resource(), node);
    project->refresh(GenericProject::Everything);
    QCOMPARE(resource(), node);
    QVERIFY(project->removeFiles({m_projectDir + "/res.qrc"}));
    // Asks the tree and does not touch the old pointer, since the node may be deleted by now.
    QVERIFY(!resource());
}

// A list that cannot be written: the box says so, the call fails and the
// project reads what is on disk again.
void tst_GenericProject::unwritableList()
{
    // The final "/" makes a folder named app.files. A folder cannot be opened as a file for
    // writing, whatever rights the user has.
    setUpFiles({"%P/a.cpp", "%P/app.files/"}, {});
    auto project = openProject();
    TestLib::DialogAnswerer answerer;
    QVERIFY(!project->addFiles({m_projectDir + "/a.cpp"}));
    QCOMPARE(answerer.titles, QStringList({"File Error"}));
    QCOMPARE(project->files(Project::AllFiles), QStringList());
    // The include list is a file of its own and was written, although the call as a whole failed.
    QCOMPARE(readFile(m_projectDir + "/app.includes"), QByteArray(".\n"));
}

void tst_GenericProject::hostileList_data()
{
    TestLib::addHostileFileRows();
}

// Ends with the error, having read no more than the limit.
void tst_GenericProject::hostileList()
{
    QFETCH(HostileFile, kind);
    const QString path = m_projectDir + "/app.files";
    // Makes the file in its constructor and stays alive until the end of the test, so the file is
    // there during all reads.
    TestLib::HostileFileMaker maker(kind, path, hostileSize);
    QVERIFY(maker.ok());

    // Starts with a text the function never gives, so that an untouched variable is not mistaken
    // for a result.
    QString error = "unset";
    const QByteArray data = GenericProject::readList(path, &error);
    // A growing list may be read to its end before it passes the limit. That is a valid outcome,
    // provided the data stays within the limit; nothing further can be predicted, so the row ends
    // here.
    if (kind == HostileFile::Growing && error.isEmpty()) {
        QVERIFY(data.size() <= GenericProject::maxListSize);
        return;
    }
    const QString expected = refusal(kind, path);
    QCOMPARE(error, expected);
    QCOMPARE(data, QByteArray());
    // A growing list is left out, because a second read might end differently from the first.
    if (kind != HostileFile::Growing) {
        error = "unset";
        QCOMPARE(GenericProject::readLines(path, nullptr, &error), QStringList());
        QCOMPARE(error, expected);
    }

    // Missing is no error.
    QCOMPARE(GenericProject::readList(m_projectDir + "/none.files", &error), QByteArray());
    // The variable still held the refusal from above, so this also shows that a successful read
    // clears it.
    QCOMPARE(error, QString());
}

void tst_GenericProject::hostileLists_data()
{
    TestLib::addHostileFileRows();
}

// Both lists refused: the project uses neither, tells so once, and writes
// over neither.
void tst_GenericProject::hostileLists()
{
    QFETCH(HostileFile, kind);
    setUpFiles({"%P/a.cpp"}, {});
    const QString files = m_projectDir + "/app.files";
    const QString includes = m_projectDir + "/app.includes";
    TestLib::HostileFileMaker filesMaker(kind, files, hostileSize);
    TestLib::HostileFileMaker includesMaker(kind, includes, hostileSize);
    QVERIFY(filesMaker.ok() && includesMaker.ok());
    // Listens from before the project is opened, since the messages come with the first reading.
    TestLib::GeneralMessages messages;

    auto project = openProject();
    QCOMPARE(project->files(Project::AllFiles), QStringList());
    QCOMPARE(project->includePaths(), QStringList());
    const QString told = QString("%1. The project \"app\" uses none of its lines.");
    // How far each list got depends on timing, so both, one or no message may appear. Any line
    // that does appear must be one of the two.
    if (kind == HostileFile::Growing) {
        // Each list either passed the limit or was read before it did.
        const QStringList allowed{told.arg(refusal(kind, files)), told.arg(refusal(kind, includes))};
        for (const QString &line : messages.text().split('\n', Qt::SkipEmptyParts))
            QVERIFY2(allowed.contains(line), qPrintable(line));
        return;
    }
    const QString both = told.arg(refusal(kind, files)) + '\n' + told.arg(refusal(kind, includes));
    QCOMPARE(messages.text(), both);
    // Refreshing reads both lists again, but a refusal already reported is not repeated, so the
    // text stays the same.
    project->refresh(GenericProject::Everything);
    QCOMPARE(messages.text(), both);

    TestLib::DialogAnswerer answerer;
    // Adding needs both lists and brings a box for each; removing and setting only need the file
    // list. That makes four boxes, the include list's one in second place.
    QVERIFY(!project->addFiles({m_projectDir + "/a.cpp"}));
    QVERIFY(!project->removeFiles({m_projectDir + "/a.cpp"}));
    QVERIFY(!project->setFiles({m_projectDir + "/a.cpp"}));
    const QString box = refusal(kind, files) + ". The list is not written over.";
    const QString includesBox = refusal(kind, includes) + ". The list is not written over.";
    QCOMPARE(answerer.titles,
             QStringList({"File Error", "File Error", "File Error", "File Error"}));
    QCOMPARE(answerer.texts, QStringList({box, includesBox, box, box}));
    // The edits must not have replaced what was there. A sparse file is still a regular file of
    // its full size, and the other kinds left here are still not regular files.
    for (const QString &path : {files, includes}) {
        const QFileInfo info(path);
        QCOMPARE(info.isFile(), kind == HostileFile::Sparse);
        if (kind == HostileFile::Sparse)
            QCOMPARE(info.size(), hostileSize);
    }
    // The failed edits speak through their boxes alone and add nothing to the messages.
    QCOMPARE(messages.text(), both);
}

void tst_GenericProject::restore_data()
{
    QTest::addColumn<bool>("withKit");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("default-kit") << true << int(Project::Ok) << QString();
    QTest::newRow("no-kit") << false << int(Project::Error)
                            << QString("Cannot open project \"%1\": no kit is configured.");
}

void tst_GenericProject::restore()
{
    QFETCH(bool, withKit);
    QFETCH(int, result);
    QFETCH(QString, message);

    // The kits are loaded only on demand. In the other row there is no default kit, and the check
    // below makes sure of that before the project is touched.
    if (withKit)
        m_kits->loadKits();
    QCOMPARE(KitManager::defaultKit() != nullptr, withKit);
    setUpFiles({"%P/a.cpp"}, {});
    QVERIFY(writeFile(m_projectDir + "/app.files", "a.cpp\n"));
    const QString fileName = m_projectDir + "/app.orbelin";
    // Built directly and not with openProject(), whose refresh would read the list and hide
    // whether fromMap() does.
    OpenedProject project(&m_manager, fileName);
    QString error;
    QCOMPARE(int(project.fromMap(QVariantMap(), &error)), result);
    // "%1" is filled with the project file's path, and the empty message of the good row is passed
    // by, as it has no place for an argument.
    QCOMPARE(error, message.isEmpty() ? QString() : message.arg(fileName));
    // A successful restore has read the list and found a.cpp; a refused one leaves the project
    // without files.
    QCOMPARE(project.files(Project::AllFiles).size(), result == Project::Ok ? 1 : 0);
}

namespace {

// CPU time of this thread, which other processes on the machine do not add to.
qint64 threadCpuNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit
    // type after two seconds.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

// Each file in a folder of its own beside thousands of others: opening and
// emptying the project cost time in step with the number of folders.
void tst_GenericProject::treeWorkGrowsLinearly()
{
    // Returns the time spent in nanoseconds, or -1 if a file could not be written or the tree came
    // out wrong, so a broken run does not pass as a fast one. Each return has the type qint64,
    // because a lambda's return type is deduced and must be the same throughout.
    const auto work = [this](int count) {
        // The count is part of the folder's name, which keeps the two runs apart.
        const QString projectDir = m_dir->filePath(QString("many%1").arg(count));
        QByteArray list;
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString relative = QString("d%1/f.cpp").arg(i);
            paths << projectDir + '/' + relative;
            list += relative.toUtf8() + '\n';
            if (!writeFile(paths.last(), ""))
                return qint64(-1);
        }
        if (!writeFile(projectDir + "/app.orbelin", "") || !writeFile(projectDir + "/app.files", list))
            return qint64(-1);
        // The clock starts after the files have been written, so it covers just opening the
        // project and removing all its files.
        const qint64 start = threadCpuNanoseconds();
        OpenedProject project(&m_manager, projectDir + "/app.orbelin");
        project.refresh(GenericProject::Everything);
        const bool opened = project.rootProjectNode()->subFolderNodes().size() == count;
        // The files go in one call. The tree must then have no folder left, which makes sure that
        // the work being measured was really done.
        const bool removed = project.removeFiles(paths)
                             && project.rootProjectNode()->subFolderNodes().isEmpty();
        const qint64 spent = threadCpuNanoseconds() - start;
        return opened && removed ? spent : qint64(-1);
    };
    const qint64 small = work(1000);
    // Work in step with the folders would take about 16 times as long as the first run, and work
    // in step with their square about 256 times. The limit of 48 lies between them, with a factor
    // of three to spare for noise.
    const qint64 large = work(16000);
    // Catches the -1 of a failed run, which would otherwise satisfy or distort the comparison
    // below.
    QVERIFY(small > 0 && large > 0);
    // Sixteen times the folders; a lookup among the siblings for each would
    // make it some hundred times the work.
    QVERIFY2(large < 48 * small, qPrintable(QString("%1 / %2").arg(large).arg(small)));
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_GenericProject)

#include "tst_genericproject.moc"
