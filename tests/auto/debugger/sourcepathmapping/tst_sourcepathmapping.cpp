/*
 * Checks the source path mappings on three levels: the model on its own, the widget driven through
 * its buttons and fields, and the lookup that turns a qmake into a Qt install path. The widget
 * tests find the child controls by type and visible text, act on them as a user would, and then
 * compare both the view's model and the returned map. The lookup tests run small shell scripts in
 * place of qmake, each in its own subfolder of one shared temporary folder. That folder also holds
 * the settings file for the path history, which has to be in place before a widget is built.
 */
#include <testlib/messagelog.h>
#include <testlib/modalbox.h>
#include <testlib/requiretool.h>

#include <debugger/debuggerrunparameters.h>
#include <debugger/debuggersourcepathmappingwidget.h>
#include <utils/fancylineedit.h>
#include <utils/fileutils.h>
#include <utils/historycompleter.h>
#include <utils/pathchooser.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;
using Map = QMap<QString, QString>;

namespace {

// A qmake that answers the version probe and prints `headers` for the query.
QString writeFakeQmake(const QString &dir, const QString &headers, bool crash = false)
{
    // QFile does not create missing folders, so without this the open below fails and the function
    // returns a null path.
    QDir().mkpath(dir);
    const QString path = dir + "/qmake";
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    // The branch looks at the first argument only, so `-query` prints the same text whichever
    // property is asked for.
    script.write("#!/bin/sh\n"
                 "case \"$1\" in\n"
                 "--version) echo 'QMake version 3.1'; echo 'Using Qt version 5.15.8 in /x';;\n"
                 "-query) ");
    // In the crash case the shell kills itself with a signal, so the caller sees a crashed process
    // and not a plain exit code; the version probe before it still succeeds. The blanks around the
    // headers path make the caller trim what it reads.
    script.write(crash ? "kill -SEGV $$" : "echo '  " + headers.toLocal8Bit() + "  '");
    script.write(";;\nesac\n");
    script.close();
    // A newly created file has no execute bit, and without it the script could not be started.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class tst_SourcePathMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placeholders_data();
    void placeholders();
    void modelMap();
    void setSourceAndTarget();
    void editingRows();
    void addQtSources();
    void findQtInstallPath_data();
    void findQtInstallPath();
    void systemQmake();
    void mergeQtBuildPaths();

private:
    // Declared before the settings, so it is destroyed after them: QSettings can still write its
    // file while the folder exists.
    QTemporaryDir m_dir;
    QScopedPointer<QSettings> m_settings;
};

void tst_SourcePathMapping::initTestCase()
{
    // The target chooser keeps its history there.
    m_settings.reset(new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat));
    // The completer gets a bare pointer and ownership stays with m_settings, which lives as long
    // as the test object and so outlasts each widget built in a test.
    Utils::HistoryCompleter::setSettings(m_settings.data());
}

void tst_SourcePathMapping::placeholders_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("placeholder");

    QTest::newRow("complete") << "/build/src" << "/home/me/src" << false;
    QTest::newRow("new source") << "<new source>" << "/t" << true;
    QTest::newRow("new target") << "/s" << "<new target>" << true;
    QTest::newRow("empty source") << "" << "/t" << true;
    QTest::newRow("empty target") << "/s" << "" << true;
    // One bracket on the outer side is enough: a source that begins with "<" or a target that ends
    // with ">" makes the whole row a placeholder.
    QTest::newRow("source begins with <") << "<s" << "/t" << true;
    QTest::newRow("target ends with >") << "/s" << "t>" << true;
    // A source in parentheses is a pattern, and its leading "(" must not be taken for a
    // placeholder mark.
    QTest::newRow("pattern source") << "(/home/.*/Project)/Sub" << "/p" << false;
}

void tst_SourcePathMapping::placeholders()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, placeholder);

    SourcePathMappingModel model;
    model.addMapping(source, target);
    // The three checks have to agree: a placeholder row reports itself as one, gives an empty
    // source, and is left out of the map.
    QCOMPARE(model.isPlaceholder(0), placeholder);
    QCOMPARE(model.mappingAt(0).first.isEmpty(), placeholder);
    QCOMPARE(model.sourcePathMap().isEmpty(), placeholder);
}

void tst_SourcePathMapping::modelMap()
{
    SourcePathMappingModel model;
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Source path"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Target path"));

    // The second call replaces the first, so "/z" is gone and two rows remain. They follow the key
    // order of QMap, which puts "/a" in row 0 although "/b" was given first.
    model.setSourcePathMap({{"/z", "/old"}});
    model.setSourcePathMap({{"/b", "/t/b"}, {"/a", "/t/a"}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.item(0, 0)->text(), QString("/a"));
    QVERIFY(!(model.item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(model.item(0, 1)->flags() & Qt::ItemIsSelectable);

    // Equal after cleaning: the lower row wins.
    model.addMapping("/x//y/./z/", "/first");
    // "w/.." cancels out, so this source becomes "/x/y/z", the same as in the row above, and the
    // target becomes "/second/one". Both rows stay in the model; only the map merges them.
    model.addMapping("/x/y/w/../z", "/second//one/");
    model.addMapping("<new source>", "<new target>");
    QCOMPARE(model.mappingAt(3), qMakePair(QString("/x/y/z"), QString("/second/one")));
    QCOMPARE(model.mappingAt(4), qMakePair(QString(), QString()));
    QCOMPARE(model.sourcePathMap(),
             Map({{"/a", "/t/a"}, {"/b", "/t/b"}, {"/x/y/z", "/second/one"}}));
}

void tst_SourcePathMapping::setSourceAndTarget()
{
    SourcePathMappingModel model;
    model.addMapping("/s", "/t");
    // An empty text brings the placeholder back instead of leaving a blank cell.
    model.setSource(0, QString());
    model.setTarget(0, "/new/target");
    QCOMPARE(model.item(0, 0)->text(), QString("<new source>"));
    QCOMPARE(model.item(0, 1)->text(), QDir::toNativeSeparators("/new/target"));
    model.setTarget(0, QString());
    QCOMPARE(model.item(0, 1)->text(), QString("<new target>"));

    TestLib::MessageLog log;
    // The model has a single row, so row 5 has no items. Each setter reports one soft assertion
    // and returns without adding a row; the log has to exist before the calls to collect them.
    model.setSource(5, "/s");
    model.setTarget(5, "/t");
    QCOMPARE(log.softAssertions(), QStringList({"sourceItem", "targetItem"}));
    QCOMPARE(model.rowCount(), 1);
}

void tst_SourcePathMapping::editingRows()
{
    DebuggerSourcePathMappingWidget widget;
    auto button = [&](const QString &text) {
        for (QPushButton *b : widget.findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda needs.
        return static_cast<QPushButton *>(nullptr);
    };
    QPushButton *add = button("Add");
    QPushButton *addQt = button("Add Qt sources...");
    QPushButton *remove = button("Remove");
    auto chooser = widget.findChild<Utils::PathChooser *>();
    auto view = widget.findChild<QTreeView *>();
    QVERIFY(add && addQt && remove && chooser && view);
    QLineEdit *sourceEdit = nullptr;
    // The path chooser has a line edit of its own, so the source field is the one that lies
    // outside the chooser.
    for (QLineEdit *edit : widget.findChildren<QLineEdit *>()) {
        if (!chooser->isAncestorOf(edit))
            sourceEdit = edit;
    }
    QVERIFY(sourceEdit);
    QAbstractItemModel *model = view->model();

    widget.setSourcePathMap({{"/kept", "/kept/target"}});
    QVERIFY(add->isEnabled() && addQt->isEnabled());
    // Loading a map leaves no row current, so there is nothing to remove or edit yet.
    QVERIFY(!remove->isEnabled() && !sourceEdit->isEnabled() && !chooser->isEnabled());

    add->click();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(view->currentIndex().row(), 1);
    QCOMPARE(model->index(1, 0).data().toString(), QString("<new source>"));
    QCOMPARE(model->index(1, 1).data().toString(), QString("<new target>"));
    // Both add buttons stay off while the new row is a placeholder, and the map below does not
    // contain that row.
    QVERIFY(!add->isEnabled() && !addQt->isEnabled());
    QVERIFY(remove->isEnabled() && sourceEdit->isEnabled() && chooser->isEnabled());
    QCOMPARE(widget.sourcePathMap(), Map({{"/kept", "/kept/target"}}));

    // The model follows the field as the text changes, with no need for Return. Outer blanks, the
    // doubled slash and the trailing slash go, which leaves "/build/src". Add stays off because
    // the target is still a placeholder.
    sourceEdit->setText("  /build//src/ ");
    QCOMPARE(model->index(1, 0).data().toString(), QString("/build/src"));
    QVERIFY(!add->isEnabled());
    chooser->lineEdit()->setText("/home/me/src");
    QCOMPARE(model->index(1, 1).data().toString(), QDir::toNativeSeparators("/home/me/src"));
    QVERIFY(add->isEnabled() && addQt->isEnabled());
    QCOMPARE(widget.sourcePathMap(),
             Map({{"/kept", "/kept/target"}, {"/build/src", "/home/me/src"}}));

    sourceEdit->clear();
    QCOMPARE(model->index(1, 0).data().toString(), QString("<new source>"));
    QVERIFY(!add->isEnabled());

    // Making the first row current shows its mapping in the fields.
    view->setCurrentIndex(model->index(0, 1));
    QCOMPARE(sourceEdit->text(), QString("/kept"));
    QCOMPARE(chooser->lineEdit()->text(), QDir::toNativeSeparators("/kept/target"));
    // Column 1 was made current, yet the selection covers the whole row.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    // Takes out the current row, here "/kept", so the half-filled row moves up to row 0.
    remove->click();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QString("<new source>"));
}

void tst_SourcePathMapping::addQtSources()
{
    DebuggerSourcePathMappingWidget widget;
    widget.setSourcePathMap({{"/kept", "/t"}});
    QPushButton *addQt = nullptr;
    for (QPushButton *b : widget.findChildren<QPushButton *>()) {
        if (b->text() == "Add Qt sources...")
            addQt = b;
    }
    QVERIFY(addQt);
    auto view = widget.findChild<QTreeView *>();

    // The handler must be set before the click, because the click does not return until the dialog
    // is closed. A rejected dialog adds no row.
    TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    addQt->click();
    QCOMPARE(view->model()->rowCount(), 1);

    const QString qtSources = m_dir.path();
    QString title;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(fileDialog);
        fileDialog->setDirectory(qtSources);
        TestLib::chooseFile(fileDialog, qtSources);
        // QFileDialog::accept() is protected, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    addQt->click();
    QCOMPARE(title, QString("Qt Sources"));
    // One chosen folder adds two rows, one for each Qt build path: 1 + 2 = 3, and the last of them
    // becomes current.
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->currentIndex().row(), 2);
    QCOMPARE(widget.sourcePathMap(),
             Map({{"/kept", "/t"},
                  {"Q:/qt5_workdir/w/s", qtSources},
                  {"C:/work/build/qt5_workdir/w/s", qtSources}}));
    // The rows keep the order in which they were added, with "Q:" before "C:", while the map sorts
    // "C:" first.
    QCOMPARE(view->model()->index(1, 0).data().toString(), QString("Q:/qt5_workdir/w/s"));
}

void tst_SourcePathMapping::findQtInstallPath_data()
{
    QTest::addColumn<QString>("qmake");
    QTest::addColumn<QString>("installPath");
    QTest::addColumn<QString>("warning"); // the end of the one warning, or none

    const QString base = m_dir.path();
    // The "headers folder" row needs this folder to exist. qmake reports ".../include/qt5", and
    // the expected install path is its parent ".../include". The next row names a folder that is
    // never created and expects an empty path with no warning.
    QDir().mkpath(base + "/qt/include/qt5");
    QTest::newRow("headers folder") << writeFakeQmake(base + "/a", base + "/qt/include/qt5")
                                    << base + "/qt/include" << QString();
    QTest::newRow("missing headers folder")
        << writeFakeQmake(base + "/b", base + "/nowhere/include") << QString() << QString();
    QTest::newRow("no output") << writeFakeQmake(base + "/c", QString()) << QString()
                               << QString();
    QTest::newRow("crash") << writeFakeQmake(base + "/d", QString(), true) << QString()
                           << "crashed.";
    QTest::newRow("cannot start") << base + "/none/qmake" << QString() << "";
    QTest::newRow("no qmake") << QString() << QString() << QString();
}

void tst_SourcePathMapping::findQtInstallPath()
{
    QFETCH(QString, qmake);
    QFETCH(QString, installPath);
    QFETCH(QString, warning);

    TestLib::MessageLog log;
    // The qualified name is needed because the test slot of the same name hides the free function
    // here.
    QCOMPARE(Debugger::Internal::findQtInstallPath(Utils::FileName::fromString(qmake)),
             installPath);
    // A null text asks for no warning at all; otherwise there must be exactly one, which names the
    // qmake in quotes and ends with the given text.
    if (warning.isNull()) {
        QCOMPARE(log.warnings(), QStringList());
    } else {
        QCOMPARE(log.warnings().size(), 1);
        QVERIFY2(log.warnings().first().contains("'" + qmake + "'")
                     && log.warnings().first().endsWith(warning),
                 qPrintable(log.warnings().first()));
    }
}

void tst_SourcePathMapping::systemQmake()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/qmake"), "qmake");
    // The expected folder is the one used by Debian-style multiarch systems on x86_64.
    QCOMPARE(Debugger::Internal::findQtInstallPath(Utils::FileName::fromString("/usr/bin/qmake")),
             QString("/usr/include/x86_64-linux-gnu"));
}

void tst_SourcePathMapping::mergeQtBuildPaths()
{
    const QString base = m_dir.path();
    QDir().mkpath(base + "/merge/include/qt5");
    writeFakeQmake(base + "/merge/bin", base + "/merge/include/qt5");
    writeFakeQmake(base + "/lost/bin", base + "/lost/include/qt5");
    DebuggerRunParameters rp;
    const Map map{{"Q:/qt5_workdir/w/s", "/mine"}, {"/other", "/o"}};

    // PATH holds just this one folder, so the search finds the script there and not a qmake of the
    // system.
    rp.environment.set("PATH", base + "/merge/bin");
    // The existing "Q:" entry keeps "/mine"; only the missing "C:" path is filled in, with the
    // parent of the reported headers folder.
    QCOMPARE(DebuggerSourcePathMappingWidget::mergeQtBuildPaths(rp, map),
             Map({{"Q:/qt5_workdir/w/s", "/mine"}, {"/other", "/o"},
                  {"C:/work/build/qt5_workdir/w/s", base + "/merge/include"}}));
    rp.environment.set("PATH", base + "/lost/bin");
    // The headers folder of this qmake was never created, so there is no install path and the map
    // comes back unchanged.
    QCOMPARE(DebuggerSourcePathMappingWidget::mergeQtBuildPaths(rp, map), map);
}

QTEST_MAIN(tst_SourcePathMapping)

#include "tst_sourcepathmapping.moc"
