/*
 * Writes a small C++ project into a temporary folder, opens it in a complete program started in
 * this process, and turns the symbol tree of the side bar into one line of text. Project parsing,
 * indexing and the tree all finish at their own pace, so each stage is polled with a time limit
 * before the next one begins. The first stage that does not finish leaves its reason in
 * Look::failure. The checks run after the program has exited.
 */
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>

#include <classview/classviewconstants.h>
#include <classview/classviewnavigationwidget.h>
#include <core/icore.h>
#include <core/navigationwidget.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <tarnprojectmanager/tarnproject.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Creates the missing parent folders first. True means that the whole text was accepted, as a
// short write gives a smaller count than text.size().
bool writeFile(const QString &path, const QByteArray &text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool writeProject(const QString &root)
{
    // The names and kinds here are mirrored in the rows expected by classView(): a namespace, a
    // class, an enum, a free function and a static one. A change to these sources needs the same
    // change there.
    return writeFile(root + "/TARN",
                     "let shapes! : Executable {\n"
                     "  .sources += [ ./main.cpp ./shapes.cpp ]\n"
                     "}\n")
        && writeFile(root + "/shapes.cpp",
                     "namespace Geo {\n"
                     "class Circle\n"
                     "{\n"
                     "public:\n"
                     "    explicit Circle(double radius) : m_radius(radius) {}\n"
                     "    double area() const { return 3.14159 * m_radius * m_radius; }\n"
                     "private:\n"
                     "    double m_radius;\n"
                     "};\n"
                     "enum class Corner { TopLeft, BottomRight };\n"
                     "double totalArea(const Circle *circles, int count)\n"
                     "{\n"
                     "    double sum = 0;\n"
                     "    for (int i = 0; i < count; ++i)\n"
                     "        sum += circles[i].area();\n"
                     "    return sum;\n"
                     "}\n"
                     "}\n")
        && writeFile(root + "/main.cpp",
                     "static int rounded(double value)\n"
                     "{\n"
                     "    return int(value);\n"
                     "}\n"
                     "int main()\n"
                     "{\n"
                     "    return rounded(2.5);\n"
                     "}\n");
}

// Matches NameRole and not the display text, which carries the signature: the method shown as
// "area () const" is found as "area". Searches one level only and returns an invalid index if
// there is no match.
QModelIndex childNamed(const QAbstractItemModel *model, const QModelIndex &parent,
                       const QString &name)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(ClassView::Constants::NameRole).toString() == name)
            return index;
    }
    return {};
}

// The shown rows: "text[children]" for expanded rows.
QString shownRows(const QTreeView *view, const QModelIndex &parent)
{
    // Works down the tree by recursion, but only into expanded rows. A collapsed Corner beside an
    // expanded Circle with one row "x" gives "Corner,Circle[x]".
    QStringList rows;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString text = index.data().toString();
        if (view->isExpanded(index))
            text += '[' + shownRows(view, index) + ']';
        rows << text;
    }
    return rows.join(',');
}

// An empty failure means that all stages were reached; otherwise it names the one that stopped the
// run.
struct Look
{
    QString failure;
    QString rows;
    QString buttonTip;
    QString shot;
};

// Has to run inside the started program, as it uses the main window and the plugins' instances.
Look lookAtClassView(const QString &root, const QString &shotFolder)
{
    Look look;
    QWidget *window = Core::ICore::mainWindow();
    window->resize(1280, 800);
    // The cast gives null both when nothing was opened and when the project is of another type.
    auto project = qobject_cast<TarnProjectManager::Internal::TarnProject *>(
                ProjectExplorer::ProjectExplorerPlugin::openProjects({root + "/TARN"}).project());
    if (!project) {
        look.failure = "the project did not open";
        return look;
    }
    if (!QTest::qWaitFor([&] {
            // Fetched anew on every poll, since a Snapshot is a copy and would not show files
            // indexed later. Both sources must be in it, or the tree could be read with half of
            // its symbols.
            const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
            return !project->isParsing() && snapshot.contains(root + "/main.cpp")
                    && snapshot.contains(root + "/shapes.cpp");
        }, 60000)) {
        look.failure = "the sources were not indexed";
        return look;
    }

    Core::NavigationWidget *sideBar = Core::NavigationWidget::instance();
    if (!sideBar) {
        look.failure = "no side bar";
        return look;
    }
    sideBar->setShown(true);
    auto pane = qobject_cast<ClassView::Internal::NavigationWidget *>(
                sideBar->activateSubWidget("Class View"));
    auto view = pane ? pane->findChild<QTreeView *>() : nullptr;
    if (!view) {
        look.failure = "no Class View pane";
        return look;
    }
    QAbstractItemModel *model = view->model();
    // The program's target is a sub-project of the project.
    const auto geo = [&] {
        // Anything but a single top row means that the tree is not ready; the invalid index makes
        // the wait below try again.
        if (model->rowCount() != 1)
            return QModelIndex();
        const QModelIndex target = childNamed(model, model->index(0, 0), "shapes");
        if (!target.isValid())
            return QModelIndex();
        view->expand(target);
        // Children are loaded on demand, so "Geo" may not exist as a row until the target has been
        // fetched.
        if (model->canFetchMore(target))
            model->fetchMore(target);
        return childNamed(model, target, "Geo");
    };
    if (!QTest::qWaitFor([&] { return geo().isValid(); }, 30000)) {
        look.failure = "no symbols in the Class View: " + shownRows(view, {});
        return look;
    }
    // geo() is asked again for every step instead of keeping its result, because a QModelIndex is
    // not valid beyond a change of the model.
    view->expand(geo());
    view->expand(childNamed(model, geo(), "Circle"));
    view->setCurrentIndex(childNamed(model, childNamed(model, geo(), "Circle"), "area"));
    QTest::qWait(100);
    look.rows = shownRows(view, {});
    look.shot = shotFolder + "/classview.png";
    // A picture that was not saved leaves the path empty, which the test checks for.
    if (!window->grab().save(look.shot))
        look.shot.clear();

    // value(0) gives null for an empty list, where at(0) would assert; the tip then stays empty
    // and the comparison fails.
    if (QToolButton *button = pane->toolButtons().value(0))
        look.buttonTip = button->toolTip() + (button->isChecked() ? " (checked)" : "");
    return look;
}

} // namespace

// Starts the whole program on a small Tarn project and shows its symbols in
// the side bar's Class View.
class tst_ClassViewShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classView();

private:
    QTemporaryDir m_root;
};

void tst_ClassViewShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_ClassViewShot::classView()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // The canonical path matters because the snapshot is searched by path: with a temporary folder
    // behind a symbolic link, the names might not match. The folder's name "geo" is also the top
    // row expected below, not to be confused with the namespace "Geo".
    const QString root = QFileInfo(m_root.path()).canonicalFilePath() + "/geo";
    QVERIFY(writeProject(root));
    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_classviewshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            TestLib::afterStartUp(0, [&] {
                look = lookAtClassView(root, QCoreApplication::applicationDirPath());
                QCoreApplication::exit(0);
            });
            // Ends a run that hangs with code 2, so it cannot be mistaken for a finished one. The
            // limit leaves room for the waits of 60 and 30 seconds inside lookAtClassView().
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    qInfo().noquote() << "picture:" << look.shot;
    qInfo().noquote() << "rows:" << look.rows;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QVERIFY(!look.shot.isEmpty());
    // The project, its program's target, then namespaces, types and functions in order.
    QCOMPARE(look.rows, QString("geo[shapes[Geo[Corner,Circle[Circle (double),area () const,"
                                "m_radius double],totalArea (const Circle *, int)],"
                                "main (),rounded (double)]]"));
    // The suffix comes from lookAtClassView() and tells that the button is switched on, which fits
    // the target being shown as a level of its own.
    QCOMPARE(look.buttonTip, QString("Show Subprojects (checked)"));
}

QTEST_APPLESS_MAIN(tst_ClassViewShot)

#include "tst_classviewshot.moc"
