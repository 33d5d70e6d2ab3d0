/*
 * Checks the symbol list that tarn::EditorOutline offers for a module, using a small project on
 * disk. init() writes the files into a fresh temporary directory, opens them through
 * TarnEnvironment, hands the project to the session and waits for a parse, so a test function
 * starts with a filled engine. A test then gives an outline a file name and reads rows, images and
 * source positions back through the model interface. Row 0 is a fixed text, which names() and
 * rowNamed() skip. Tests that rewrite files call reparse() and expect the outline to refill by
 * itself.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarneditoroutline.h>
#include <tarntools/engine.h>
#include <testlib/requiretool.h>

#include <projectexplorer/sessionmanager.h>
#include <utils/itemviews.h>

#include <QAbstractItemView>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <lua.h>

#include <memory>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

const char rootTarn[] = "submod net\n"
                        "type Color = ($red, $green)\n"
                        "type Node = class { name : string }\n"
                        "var b = 1\n"
                        "var A = 2\n"
                        "var a = 3\n"
                        "var _u = 4\n"
                        "var Zed = 5\n"
                        "var apple = 6\n"
                        "define Macro(x) { message(x) }\n"
                        "var c : Color = $red\n"
                        "let app! : Executable { .sources += ./a.cpp }\n";

// Starts at row 1 and keeps the model's order. An outline without symbols has one row and so gives
// an empty list.
QStringList names(const tarn::EditorOutline &outline)
{
    QStringList result;
    for (int row = 1; row < outline.rowCount(); ++row)
        result.append(outline.index(row, 0).data().toString());
    return result;
}

// The comparison is case sensitive, so a and A are told apart. A missing name gives an invalid
// index, which images() checks for before it goes on.
QModelIndex rowNamed(const tarn::EditorOutline &outline, const QString &name)
{
    for (int row = 1; row < outline.rowCount(); ++row) {
        if (outline.index(row, 0).data().toString() == name)
            return outline.index(row, 0);
    }
    return QModelIndex();
}

} // namespace

class tst_TarnEditorOutline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs init() and cleanup() around each test function and each data row, so a row that
    // changes files or the engine does not affect the next one.
    void init();
    void cleanup();

    void sortedRows();
    void images_data();
    void images();
    void withoutSymbols_data();
    void withoutSymbols();
    void positions();
    void refilledAfterEveryParse();
    void outlivesProject();
    void inComboBox();

private:
    // Parses again and waits for the end, successful or not.
    bool reparse();
    // One level below the temporary directory, so that ../elsewhere/TARN leaves the project but
    // still stays inside that directory.
    QString root() const { return m_dir->filePath("p"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    std::unique_ptr<SessionManager> m_session;
    // Null once a test has removed the project itself; cleanup() relies on this to avoid a second
    // removal.
    TarnProject *m_project = nullptr; // of the session
};

void tst_TarnEditorOutline::initTestCase()
{
    // Test mode points QStandardPaths at separate locations, so that what is written through it
    // does not land among the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Qt resources that sit in a static library have to be registered by hand before use; images()
    // loads its expected pictures from them.
    Q_INIT_RESOURCE(tarnprojectmanager);
}

// The fixture opened as a project of the session and parsed.
void tst_TarnEditorOutline::init()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(root() + "/TARN", rootTarn));
    QVERIFY(writeFile(root() + "/net/TARN", "# nothing declared\n"));
    QVERIFY(writeFile(root() + "/a.cpp", "\n"));
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(m_dir->filePath("env"));
    m_session = std::make_unique<SessionManager>();
    m_project = m_env->open(root() + "/TARN");
    QVERIFY(m_project);
    // release() gives up the environment's ownership, and the session takes over. m_project was
    // fetched before and stays as a plain pointer to the same object.
    SessionManager::addProject(m_env->project.release());
    QVERIFY(reparse());
    QVERIFY(m_project->lastParseSucceeded());
}

void tst_TarnEditorOutline::cleanup()
{
    // Undoes init() backwards: the project leaves the session while that still exists, and the
    // directory goes last because the others work on files in it.
    if (m_project)
        SessionManager::removeProject(m_project);
    m_project = nullptr;
    m_session.reset();
    m_env.reset();
    m_dir.reset();
}

bool tst_TarnEditorOutline::reparse()
{
    // The spy has to exist before the parse starts. A parse that ends at once emits the signal
    // inside the call; wait() alone would then sit out its 30 seconds and return false. The result
    // tells only that parsing ended, so callers check lastParseSucceeded() themselves.
    QSignalSpy done(m_project, &TarnProject::projectParsingDone);
    m_project->parseActiveBuildConfiguration();
    return !done.isEmpty() || done.wait(30000);
}

void tst_TarnEditorOutline::sortedRows()
{
    tarn::EditorOutline outline;
    // Connected before setFileName(), so that the filling is seen: it has to arrive as one reset.
    QSignalSpy reset(&outline, &QAbstractItemModel::modelReset);
    outline.setFileName(root() + "/TARN");
    QCOMPARE(reset.count(), 1);
    QVERIFY(outline.engine());
    QCOMPARE(outline.fileName(), root() + "/TARN");
    QCOMPARE(outline.index(0, 0).data().toString(), QString("<Select Symbol>"));
    QVERIFY(!outline.index(0, 0).data(Qt::DecorationRole).isValid());

    // Case does not separate a from A, and "_" sorts below the letters as
    // it does below their lower case.
    QStringList shown = names(outline);
    // The order of A and a is left open: the two are taken out and sorted on their own, then
    // dropped from the list. Index 2 goes before index 1, since removing 1 first would move the
    // other one down.
    QStringList caseFree = shown.mid(1, 2);
    caseFree.sort();
    QCOMPARE(caseFree, (QStringList{"A", "a"}));
    shown.removeAt(2);
    shown.removeAt(1);
    QCOMPARE(shown, (QStringList{"_u", "app", "apple", "b", "c", "Color", "Macro", "net", "Node",
                                 "Zed"}));

    QCOMPARE(outline.columnCount(), 1);
    QCOMPARE(outline.rowCount(outline.index(1, 0)), 0);
    QVERIFY(!outline.index(1, 0).parent().isValid());
    QVERIFY(!outline.index(1, 0, outline.index(1, 0)).isValid());
    QVERIFY(!outline.index(-1, 0).isValid());
    QVERIFY(!outline.index(outline.rowCount(), 0).data().isValid());
}

void tst_TarnEditorOutline::images_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("kind"); // 0: as declared

    QTest::newRow("submodule") << "net" << ":/tarnprojectmanager/images/block.png" << 0;
    QTest::newRow("class") << "Node" << ":/tarnprojectmanager/images/class.png" << 0;
    QTest::newRow("enumeration") << "Color" << ":/tarnprojectmanager/images/category.png" << 0;
    QTest::newRow("variable") << "b" << ":/tarnprojectmanager/images/var.png" << 0;
    QTest::newRow("macro") << "Macro" << ":/tarnprojectmanager/images/func.png" << 0;
    // Uses the variable b again, which shows var.png as declared. With its kind overwritten by 7
    // it must show no image.
    QTest::newRow("field") << "b" << QString() << 7;
}

void tst_TarnEditorOutline::images()
{
    QFETCH(QString, name);
    QFETCH(QString, image);
    QFETCH(int, kind);
    tarn::EditorOutline outline;
    outline.setFileName(root() + "/TARN");
    // Taken before the kind is changed below, so the decoration read at the end has to follow the
    // engine's present value and not one kept from the filling.
    const QModelIndex index = rowNamed(outline, name);
    QVERIFY(index.isValid());

    if (kind) {
        // The engine puts fields in classes only; the outline takes what
        // the module lists.
        tarn::Engine *engine = outline.engine();
        lua_State *L = engine->luaState();
        int decl = 0;
        for (int ref : engine->getDecls(engine->findModule(root() + "/TARN"))) {
            if (engine->getString(ref, "#name") == name.toUtf8())
                decl = ref;
        }
        // 0 means not found, as the loop leaves decl alone without a match.
        QVERIFY(decl > 0);
        lua_getglobal(L, "#refs");
        QVERIFY(lua_istable(L, -1));
        lua_rawgeti(L, -1, decl);
        QVERIFY(lua_istable(L, -1));
        lua_pushinteger(L, kind);
        // The stack holds the #refs table, the declaration's table and the number on top, which
        // puts the declaration at -2. lua_setfield() pops the number, so two values are left for
        // lua_pop() and the engine gets its stack back as it was.
        lua_setfield(L, -2, "#kind");
        lua_pop(L, 2);
        QCOMPARE(engine->getInteger(decl, "#kind"), kind);
    }

    const QVariant decoration = index.data(Qt::DecorationRole);
    QCOMPARE(index.data().toString(), name);
    if (image.isEmpty()) {
        QVERIFY(!decoration.isValid());
    } else {
        QCOMPARE(decoration.type(), QVariant::Pixmap);
        const QImage shown = decoration.value<QPixmap>().toImage();
        // Two null images compare equal, so without this check a picture that loads on neither
        // side would pass.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, QPixmap(image).toImage());
    }
    QVERIFY(!index.data(Qt::ToolTipRole).isValid());
}

void tst_TarnEditorOutline::withoutSymbols_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("attached");

    QTest::newRow("module-without-declarations") << "net/TARN" << true;
    QTest::newRow("outside-every-project") << "../elsewhere/TARN" << false;
}

void tst_TarnEditorOutline::withoutSymbols()
{
    QFETCH(QString, file);
    QFETCH(bool, attached);

    tarn::EditorOutline outline;
    // Resolves the dots: p/../elsewhere/TARN becomes elsewhere/TARN beside p, which the project
    // does not contain. The outline then has no engine and an empty file name, while net/TARN
    // keeps its path.
    const QString path = QDir::cleanPath(root() + '/' + file);
    outline.setFileName(path);
    QCOMPARE(outline.rowCount(), 1);
    QCOMPARE(outline.index(0, 0).data().toString(), QString("<No Symbols>"));
    QCOMPARE(outline.engine() != nullptr, attached);
    QCOMPARE(outline.fileName(), attached ? path : QString());
    // No real position has these values, so the -1 found at the end shows that the refused calls
    // left line alone.
    int line = -1;
    int column = -1;
    QVERIFY(!outline.positionOfIndex(outline.index(0, 0), line, column));
    QVERIFY(!outline.positionOfIndex(outline.index(1, 0), line, column));
    QVERIFY(!outline.indexOfPosition(1, 1).isValid());
    QCOMPARE(line, -1);
}

void tst_TarnEditorOutline::positions()
{
    tarn::EditorOutline outline;
    outline.setFileName(root() + "/TARN");

    // "var c : Color = $red" uses Color on line 11 at column 9.
    const QModelIndex color = rowNamed(outline, "Color");
    QCOMPARE(outline.indexOfPosition(11, 9), color);
    // On that line c stands at column 5, and column 7 is the colon, where no symbol is found.
    QCOMPARE(outline.indexOfPosition(11, 5), rowNamed(outline, "c"));
    QVERIFY(!outline.indexOfPosition(11, 7).isValid());
    // Columns count from 1 on the first line too.
    QCOMPARE(outline.indexOfPosition(1, 8), rowNamed(outline, "net"));
    QVERIFY(!outline.indexOfPosition(1, 7).isValid());
    QVERIFY(!outline.indexOfPosition(40, 1).isValid());

    // positionOfIndex() counts columns from 0, while indexOfPosition() counts them from 1: the
    // name in "type Color" is at 5 here and would be at 6 there. Lines count from 1 in both.
    int line = 0;
    int column = 0;
    QVERIFY(outline.positionOfIndex(color, line, column));
    QCOMPARE(line, 2);
    QCOMPARE(column, 5);
    QVERIFY(outline.positionOfIndex(rowNamed(outline, "Zed"), line, column));
    QCOMPARE(line, 8);
    QCOMPARE(column, 4);
    QVERIFY(outline.positionOfIndex(rowNamed(outline, "net"), line, column));
    QCOMPARE(line, 1);
    QCOMPARE(column, 7);
    QVERIFY(!outline.positionOfIndex(QModelIndex(), line, column));
}

void tst_TarnEditorOutline::refilledAfterEveryParse()
{
    tarn::EditorOutline outline;
    outline.setFileName(root() + "/net/TARN");
    // A second call with the same name must not make the outline refill twice per parse; the
    // single reset counted below would become two.
    outline.setFileName(root() + "/net/TARN");
    QCOMPARE(outline.rowCount(), 1);
    // Created after the calls above, so that their own resets are not counted.
    QSignalSpy reset(&outline, &QAbstractItemModel::modelReset);

    // New declarations, and before them new modules that number everything
    // anew: the outline follows, once per parse however often it was set.
    QVERIFY(writeFile(root() + "/one/TARN", "var one = 1\n"));
    QVERIFY(writeFile(root() + "/TARN", QByteArray("submod one\n") + rootTarn));
    QVERIFY(writeFile(root() + "/net/TARN", "var y = 1\nvar X = 2\n"));
    QVERIFY(reparse());
    QVERIFY(m_project->lastParseSucceeded());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(names(outline), (QStringList{"X", "y"}));
    // X is declared on the second line with its name at column 5, and sorts before y into row 1.
    QCOMPARE(outline.indexOfPosition(2, 5), outline.index(1, 0));

    // A parse that fails refills from what the project's engine then holds.
    QVERIFY(writeFile(root() + "/net/TARN", "var y = \n"));
    // True although the text is broken, since the parse did end. The names stay those of the last
    // good parse, yet the reset still comes.
    QVERIFY(reparse());
    QVERIFY(!m_project->lastParseSucceeded());
    QCOMPARE(reset.count(), 2);
    QCOMPARE(names(outline), (QStringList{"X", "y"}));

    QVERIFY(writeFile(root() + "/net/TARN", "var z = 1\n"));
    QVERIFY(reparse());
    QVERIFY(m_project->lastParseSucceeded());
    QCOMPARE(reset.count(), 3);
    QCOMPARE(names(outline), QStringList{"z"});
}

void tst_TarnEditorOutline::outlivesProject()
{
    tarn::EditorOutline outline;
    outline.setFileName(root() + "/TARN");
    const QStringList before = names(outline);
    SessionManager::removeProject(m_project);
    m_project = nullptr;

    // The outline has to keep the engine usable on its own: names and positions are still read
    // through it with the project gone from the session.
    QVERIFY(outline.engine());
    QCOMPARE(names(outline), before);
    QCOMPARE(outline.indexOfPosition(11, 9), rowNamed(outline, "Color"));
}

// What the editor's tool bar shows: the fixed row at first, the
// declarations with their images in the popup, the fixed row again after
// a parse.
void tst_TarnEditorOutline::inComboBox()
{
    // Declared before the combo box and so destroyed after it, because setModel() does not take
    // ownership.
    tarn::EditorOutline outline;
    Utils::TreeViewComboBox combo;
    combo.setModel(&outline);
    combo.setMinimumContentsLength(22);
    QCOMPARE(combo.currentText(), QString("<No Symbols>"));
    outline.setFileName(root() + "/TARN");
    QCOMPARE(combo.currentText(), QString("<Select Symbol>"));
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QAbstractItemView *popup = combo.view();
    QVERIFY(QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000));
    const QModelIndex color = rowNamed(outline, "Color");
    QVERIFY(!popup->visualRect(color).isEmpty());

    const QString shotPath = m_dir->filePath("outline.png");
    QVERIFY(popup->window()->grab().save(shotPath));
    qInfo().noquote() << "Outline picture:" << shotPath;
    combo.hidePopup();

    // Moves away from row 0 first; otherwise the last check could not tell whether the reset
    // brought the fixed row back.
    combo.setCurrentIndex(color);
    QCOMPARE(combo.currentText(), QString("Color"));
    QVERIFY(reparse());
    QCOMPARE(combo.currentText(), QString("<Select Symbol>"));
}

// Creates the application object that pixmaps and widgets need before a test function runs.
QTEST_MAIN(tst_TarnEditorOutline)

#include "tst_tarneditoroutline.moc"
