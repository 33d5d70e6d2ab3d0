/*
 * Runs the whole program inside the test process on a small generated C++ project and checks which
 * symbols the locator and the find dialog list for it. The test slot writes the project, starts
 * the program and hands it a callback that walks through the user interface once start-up is done.
 * That walk depends on its order: project read, sources indexed, locator queries typed, then the
 * symbol search, with a text describing the failure when a step does not succeed. Rows, labels and
 * picture paths are copied into one plain record, and the comparisons read that record after the
 * program has returned.
 */
#include "startup.h"

#include <auto/TARN/tarnbackendtest.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>
#include <core/locator/locatorwidget.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/symbolsfindfilter.h>
#include <cpptools/symbolsfindfilterconfigwidget.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <tarnprojectmanager/tarnproject.h>

#include <utils/fancylineedit.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <algorithm>

using namespace Core;

namespace {

// A program of two sources on a header that includes a second one, which
// no project file names.
bool writeProject(const QString &root)
{
    using TarnBackendTest::writeFile;
    // The chain stops at the first file that cannot be written and returns false. Names and
    // parameter lists in these sources reappear in the expected rows of locatorAndFind, so both
    // have to change together.
    return writeFile(root + "/TARN",
                     "let shapes! : Executable {\n"
                     "  .sources += [ ./main.cpp ./shapes.cpp ]\n"
                     "  .include_dirs += ./include\n"
                     "}\n")
        && writeFile(root + "/include/units.h",
                     "#pragma once\n"
                     "namespace Geo { using Meters = double; }\n")
        && writeFile(root + "/include/shapes.h",
                     "#pragma once\n"
                     "#include \"units.h\"\n"
                     "namespace Geo {\n"
                     "class Shape\n"
                     "{\n"
                     "public:\n"
                     "    virtual ~Shape();\n"
                     "    virtual Meters area() const = 0;\n"
                     "};\n"
                     "class Circle : public Shape\n"
                     "{\n"
                     "public:\n"
                     "    explicit Circle(Meters radius);\n"
                     "    Meters area() const override;\n"
                     "private:\n"
                     "    Meters m_radius;\n"
                     "};\n"
                     "enum class Corner { TopLeft, BottomRight };\n"
                     "Meters totalArea(const Shape *const *shapes, int count);\n"
                     "}\n")
        && writeFile(root + "/shapes.cpp",
                     "#include \"shapes.h\"\n"
                     "namespace Geo {\n"
                     "Shape::~Shape() = default;\n"
                     "Circle::Circle(Meters radius) : m_radius(radius) {}\n"
                     "Meters Circle::area() const { return 3.14159 * m_radius * m_radius; }\n"
                     "Meters totalArea(const Shape *const *shapes, int count)\n"
                     "{\n"
                     "    Meters sum = 0;\n"
                     "    for (int i = 0; i < count; ++i)\n"
                     "        sum += shapes[i]->area();\n"
                     "    return sum;\n"
                     "}\n"
                     "}\n")
        && writeFile(root + "/main.cpp",
                     "#include \"shapes.h\"\n"
                     "static int roundedArea(const Geo::Shape &shape)\n"
                     "{\n"
                     "    return int(shape.area());\n"
                     "}\n"
                     "int main()\n"
                     "{\n"
                     "    const Geo::Circle circle(2);\n"
                     "    return roundedArea(circle);\n"
                     "}\n");
}

struct LocatorHits
{
    QString query;
    QStringList rows; // "name\textra info"
};

// Filled while the program runs and read after it has ended, so it holds copied text and no
// pointers to widgets or models. If the callback never finishes, it stays empty, failure included.
struct Look
{
    // Empty means that no step failed.
    QString failure;
    QList<LocatorHits> locator;
    QStringList scopes;
    // The subset of kindBoxes that was checked. Both lists are sorted before they are compared.
    QStringList checkedKinds;
    QStringList kindBoxes;
    QStringList resultLabels;
    // Each row is the path of texts from the top of the tree, joined with '/', and a parent comes
    // before its children.
    QStringList resultRows;
    QStringList shots;
};

// The window with the popup drawn where it stands; the picture grows where
// the popup stands out.
QString shoot(QWidget *window, const QString &folder, const QString &name,
              QWidget *popup = nullptr)
{
    const QString path = folder + '/' + name + ".png";
    QRect area = window->rect();
    QPoint popupAt;
    if (popup && popup->isVisible()) {
        // Goes through global coordinates because the popup may be a window of its own, which
        // mapTo() could not relate to this one.
        popupAt = popup->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint());
        // A window of 800x600 with a 200x300 popup at (700, 500) gives a picture of 900x800.
        area = area.united(QRect(popupAt, popup->size()));
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    // A new QImage has undefined content, and corners covered by neither window nor popup keep
    // this grey.
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    // The top left is negative when the popup stands out to the left or above. With the popup at x
    // = -50 the window is drawn at x = 50 and the popup at 0.
    painter.drawPixmap(-area.topLeft(), window->grab());
    if (popup && popup->isVisible())
        painter.drawPixmap(popupAt - area.topLeft(), popup->grab());
    // The painter has to let go of the image before it is saved.
    painter.end();
    // A null string marks a picture that could not be saved; locatorAndFind looks for it among the
    // shots.
    return picture.save(path) ? path : QString();
}

QStringList rowsOf(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The tab stays even when the second column is empty, so such a row ends in '\t'.
        rows << model->index(row, 0).data().toString() + '\t'
                        + model->index(row, 1).data().toString();
    }
    return rows;
}

// Types the query into the locator and waits for the rows starting with the
// given texts; the hits of one search may come in more than one batch.
LocatorHits locate(Internal::LocatorWidget *widget, const QString &query,
                   const QStringList &expected)
{
    LocatorHits hits;
    hits.query = query;
    ActionManager::command("Vortane.Locate")->action()->trigger();
    // keyClicks() adds to the text already there, so the previous query has to go first.
    widget->lineEdit()->clear();
    QTest::keyClicks(widget->lineEdit(), query);
    QAbstractItemModel *model = widget->model();
    const auto allShown = [&] {
        const QStringList rows = rowsOf(model);
        for (const QString &text : expected) {
            // Only the start of a row counts: "Geo::Circle::area" is satisfied by
            // "Geo::Circle::area\t() const". Further rows and their order do not matter here.
            if (std::none_of(rows.cbegin(), rows.cend(),
                             [&text](const QString &row) { return row.startsWith(text); })) {
                return false;
            }
        }
        // The list has to be on screen too, since shoot() leaves out a hidden popup.
        return widget->completionList()->isVisible();
    };
    // Whatever shows then is what the test compares.
    (void)QTest::qWaitFor(allShown, 20000);
    // Read afresh after the wait, so a timeout still hands back the rows that did arrive.
    hits.rows = rowsOf(model);
    return hits;
}

QStringList visibleLabels(QWidget *parent)
{
    QStringList texts;
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        // isVisible() is also false when a parent is hidden, which keeps out labels on pages not
        // shown.
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

// Walks the tree depth first and appends each row before its children: "Geo", then "Geo/Circle",
// then "Geo/Circle/area() const". An invalid parent index stands for the top level, and a row
// without children ends the recursion.
void collectRows(const QAbstractItemModel *model, const QModelIndex &parent, const QString &path,
                 QStringList *rows)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString text = path + index.data().toString();
        rows->append(text);
        collectRows(model, index, text + '/', rows);
    }
}

// Runs in the callback of the started program. The waits keep processing events, so parsing,
// indexing and searching go on meanwhile. An early return keeps what was gathered so far.
Look lookAtSymbols(const QString &root, const QString &shots)
{
    Look look;
    auto project = qobject_cast<TarnProjectManager::Internal::TarnProject *>(
                ProjectExplorer::ProjectExplorerPlugin::openProjects({root + "/TARN"}).project());
    // The cast also gives null for a project of another type, so one test covers both cases.
    if (!project) {
        look.failure = "the project did not open";
        return look;
    }
    // Both conditions are needed so that an earlier success does not count while another parse is
    // running.
    if (!QTest::qWaitFor([project] { return project->lastParseSucceeded() && !project->isParsing(); },
                         60000)) {
        look.failure = "the project was not read";
        return look;
    }
    auto findFilter = ExtensionSystem::PluginManager::objectsOfType<
            CppTools::Internal::SymbolsFindFilter>().value(0);
    // value(0) gives null for an empty list, where at(0) would assert.
    if (!findFilter) {
        look.failure = "no C++ Symbols scope in the pool";
        return look;
    }
    // Indexed when the header's includer is in the snapshot and the index task ended.
    const QString mainFile = root + "/main.cpp";
    if (!QTest::qWaitFor([&] {
            // Fetched again on each poll, because a snapshot is a copy that does not follow later
            // indexing.
            const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
            return snapshot.contains(mainFile) && snapshot.contains(root + "/shapes.cpp")
                    && snapshot.contains(root + "/include/units.h") && findFilter->isEnabled();
        }, 60000)) {
        look.failure = "the sources were not indexed";
        return look;
    }
    // Makes main.cpp the current document before the queries; it defines the roundedArea that ".
    // round" waits for.
    EditorManager::openEditor(mainFile);

    auto widget = ICore::mainWindow()->findChild<Internal::LocatorWidget *>();
    if (!widget || !QTest::qWaitFor([widget] { return widget->isEnabled(); }, 20000)) {
        look.failure = "no locator";
        return look;
    }
    // Each query is paired with the row starts to wait for. locatorAndFind reads the hits by
    // position, so the order here is part of the test.
    const QList<QPair<QString, QStringList>> queries{
        {": area", {"Geo::Circle::area", "Geo::totalArea", "roundedArea"}},
        {"c circ", {"Circle"}}, {"m total", {"totalArea"}}, {". round", {"roundedArea"}},
        {"a units", {"units.h"}}};
    for (const auto &query : queries) {
        look.locator << locate(widget, query.first, query.second);
        // The prefix names the picture, with punctuation spelled out: ": area" becomes
        // "locator-colon" and ". round" becomes "locator-dot".
        look.shots << shoot(ICore::mainWindow(), shots,
                            "locator-" + query.first.left(1).replace('.', "dot").replace(':', "colon"),
                            widget->completionList());
    }
    // Keeps the last query and its popup out of the later pictures.
    widget->lineEdit()->clear();
    widget->completionList()->hide();

    // Find > C++ Symbols, as the user picks it from the scope list.
    ActionManager::command("Find.Dialog")->action()->trigger();
    QWidget *panel = nullptr;
    (void)QTest::qWaitFor([&panel] {
        // Searches all widgets by object name, so it does not matter where the panel is parented.
        for (QWidget *candidate : QApplication::allWidgets()) {
            if (candidate->objectName() == "Core__Internal__FindDialog" && candidate->isVisible())
                panel = candidate;
        }
        return panel != nullptr;
    }, 20000);
    if (!panel) {
        look.failure = "the find dialog did not show";
        return look;
    }
    auto scopes = panel->findChild<QComboBox *>("filterList");
    for (int i = 0; scopes && i < scopes->count(); ++i)
        look.scopes << scopes->itemText(i);
    // A missing combo box and a missing entry both end up as -1 and share one failure.
    const int symbols = scopes ? scopes->findText("C++ Symbols") : -1;
    if (symbols < 0) {
        look.failure = "no C++ Symbols scope in the find dialog";
        return look;
    }
    scopes->setCurrentIndex(symbols);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // it is emitted by hand.
    emit scopes->activated(symbols);
    CppTools::Internal::SymbolsFindFilterConfigWidget *config = nullptr;
    (void)QTest::qWaitFor([&] {
        config = panel->findChild<CppTools::Internal::SymbolsFindFilterConfigWidget *>();
        return config && config->isVisible();
    }, 20000);
    if (!config) {
        look.failure = "no kinds and scope under the find dialog";
        return look;
    }
    // The common base class catches check boxes and radio buttons alike, so the file scope choices
    // are listed beside the symbol kinds.
    for (QAbstractButton *button : config->findChildren<QAbstractButton *>()) {
        look.kindBoxes << button->text();
        if (button->isChecked())
            look.checkedKinds << button->text();
    }
    // findChildren() follows the object tree; sorting makes the comparison independent of the
    // layout.
    look.checkedKinds.sort();
    look.kindBoxes.sort();
    panel->findChild<QLineEdit *>("searchTerm")->setText("area");
    // The whole panel: the pane shows only its top on the test screen.
    look.shots << shoot(panel, shots, "find-cppsymbols");

    // The hits come a file at a time: the end of the search task says when all are in.
    QSignalSpy tasksEnded(ProgressManager::instance(), &ProgressManager::allTasksFinished);
    // The spy is already listening, so even a search that ends at once is recorded.
    panel->findChild<QPushButton *>("searchButton")->click();
    if (!QTest::qWaitFor([&tasksEnded] {
            for (const QList<QVariant> &arguments : qAsConst(tasksEnded)) {
                // Other tasks can end during the wait as well, so every recorded signal is checked
                // for the search's id.
                if (arguments.at(0).value<Id>() == "Find.Task.Search")
                    return true;
            }
            return false;
        }, 20000)) {
        // No return here: the labels, rows and picture gathered so far still help to explain the
        // failure.
        look.failure = "the search did not end";
    }
    QCoreApplication::processEvents();
    QWidget *pane = SearchResultWindow::instance()->outputWidget(nullptr);
    look.resultLabels = visibleLabels(pane);
    for (QTreeView *view : pane->findChildren<QTreeView *>()) {
        if (view->isVisible()) {
            // Opens the branches so that the picture shows the hits below them.
            view->expandAll();
            collectRows(view->model(), QModelIndex(), QString(), &look.resultRows);
        }
    }
    look.shots << shoot(ICore::mainWindow(), shots, "results-cppsymbols");
    EditorManager::closeAllEditors(false);
    return look;
}

} // namespace

// Starts the whole program on a small Tarn project and finds its C++ symbols
// through the locator's prefixes and the find dialog's "C++ Symbols" scope.
class tst_CppSymbolsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void locatorAndFind();

private:
    // Holds the project, settings, runtime folder and pictures, and is deleted with the test
    // object.
    QTemporaryDir m_root;
};

void tst_CppSymbolsShot::initTestCase()
{
    // Has to come before the program starts, so that its standard paths lead to test locations and
    // not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CppSymbolsShot::locatorAndFind()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // Resolves symbolic links, because the units.h row is compared with a full path. "/geo" is
    // added afterwards: canonicalFilePath() is empty for a path that does not exist yet.
    const QString root = QFileInfo(m_root.path()).canonicalFilePath() + "/geo";
    QVERIFY(writeProject(root));

    // Declared outside the callbacks, which fill it by reference, so it outlives the run.
    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_cppsymbolsshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            TestLib::afterStartUp(0, [&] {
                look = lookAtSymbols(root, m_root.path());
                QCoreApplication::exit(0);
            });
            // Ends a run that hangs, with a code that differs from the normal 0.
            QTimer::singleShot(280000, qApp, [] { QCoreApplication::exit(2); });
        });
    // Printed before the first comparison, since a failing one leaves the function at once.
    for (const QString &shot : qAsConst(look.shots))
        qInfo().noquote() << "picture:" << shot;
    for (const LocatorHits &hits : qAsConst(look.locator))
        qInfo().noquote() << hits.query << "->" << hits.rows.join(" | ");
    qInfo().noquote() << "results:" << look.resultRows.join(" | ");
    // Comes before the failure text, which is also empty when the time limit ended the run.
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QVERIFY(!look.shots.contains(QString()));

    // Each prefix lists its kind of hit with the filter's own extra column.
    QCOMPARE(look.locator.size(), 5);
    // Hits of the first query, ": area". Only the presence of the three functions is required,
    // while the queries below must match their lists exactly.
    const QStringList functions = look.locator.at(0).rows;
    QVERIFY(functions.contains("Geo::Circle::area\t() const"));
    QVERIFY(functions.contains("Geo::totalArea\t(const Shape * const *, int)"));
    QVERIFY(functions.contains("roundedArea\t(const Geo::Shape &)"));
    QCOMPARE(look.locator.at(1).rows, QStringList{"Circle\tGeo"});
    // With "m" the parameters belong to the name and the second column holds the namespace,
    // whereas ":" puts the parameters in the second column.
    QCOMPARE(look.locator.at(2).rows, QStringList{"totalArea(const Shape * const *, int)\tGeo"});
    // roundedArea lies outside any namespace, so nothing follows the tab.
    QCOMPARE(look.locator.at(3).rows, QStringList{"roundedArea(const Geo::Shape &)\t"});
    QCOMPARE(look.locator.at(4).rows, QStringList{"units.h\t" + root + "/include/units.h"});

    // A fresh installation searches every kind in the project files.
    QVERIFY(look.scopes.contains("C++ Symbols"));
    QCOMPARE(look.kindBoxes, (QStringList{"All files", "Classes", "Declarations", "Enums",
                                          "Functions", "Projects only"}));
    QCOMPARE(look.checkedKinds, (QStringList{"Classes", "Declarations", "Enums", "Functions",
                                             "Projects only"}));
    // The header is no project file: its declarations stay out.
    QVERIFY2(look.resultLabels.contains("3 matches found."),
             qPrintable(look.resultLabels.join('|')));
    QVERIFY(look.resultLabels.contains("C++ Symbols:"));
    // Five rows but three matches: "Geo" and "Geo/Circle" are only parents of the hits.
    QCOMPARE(look.resultRows, (QStringList{"Geo", "Geo/Circle", "Geo/Circle/area() const",
                                           "Geo/totalArea(const Shape * const *, int)",
                                           "roundedArea(const Geo::Shape &)"}));
}

// This main creates no application object. The started program brings its own, and Qt allows one
// per process.
QTEST_APPLESS_MAIN(tst_CppSymbolsShot)

#include "tst_cppsymbolsshot.moc"
