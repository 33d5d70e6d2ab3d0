/*
 * Starts the program in the test process, feeds a made-up search into the results pane and checks
 * what the pane shows. After the core has opened, a timer fills a PaneLook with copies from the
 * widgets and ends the event loop; the checks follow once the program has returned. No file is
 * searched, as the results are added by hand.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/find/searchresultwindow.h>
#include <core/icore.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// The defaults fail the checks, so a missing results window is noticed even though the function
// returns early.
struct PaneLook
{
    bool paneShown = false;
    QString displayName;
    QStringList history;
    QStringList labels;
};

// Streams a small test search into the pane, shows it and takes a picture.
PaneLook lookAtSearchResults(const QString &shotPath)
{
    PaneLook look;
    SearchResultWindow *window = SearchResultWindow::instance();
    if (!window)
        return look;
    look.displayName = window->displayName();
    SearchResult *search = window->startNewSearch("Test Search:", QString(), "needle");
    search->addResult("/src/alpha.cpp", 12, "int needle = 1;", 4, 6);
    // An empty batch must not disturb the count: 1 result before it and 2 after it give the "3
    // matches found." that the test expects.
    search->addResults({}, SearchResult::AppendInOrder);
    search->addResult("/src/alpha.cpp", 40, "return needle;", 7, 6);
    search->addResult("/src/beta.h", 3, "extern int needle;", 11, 6);
    search->finishSearch(false);
    search->popup();
    QTest::qWait(200);

    QWidget *pane = window->outputWidget(nullptr);
    look.paneShown = pane->isVisible();
    for (QWidget *widget : window->toolBarWidgets()) {
        // The history box is recognised by its type among the tool bar widgets, which the window
        // hands out separately from its output widget.
        if (auto box = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < box->count(); ++i)
                look.history << box->itemText(i);
        }
    }
    for (QLabel *label : pane->findChildren<QLabel *>()) {
        // Hidden labels are skipped, so the list holds only text that is on show in the pane.
        if (label->isVisible())
            look.labels << label->text();
    }
    pane->grab().save(shotPath);
    return look;
}

} // namespace

// Starts the whole program in this process and looks at the results pane.
class tst_SearchResultsShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void testSearchInPane();

private:
    QTemporaryDir m_root;
};

void tst_SearchResultsShot::initTestCase()
{
    // Has to precede the start of the program, which would otherwise use the user's standard
    // locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_SearchResultsShot::testSearchInPane()
{
    const QString shotPath = m_root.filePath("searchresults.png");
    PaneLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_searchresultsshot", {"-settingspath", m_root.filePath("settings")}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                // Lets the start-up return to the event loop before the pane is used.
                QTimer::singleShot(200, qApp, [&] {
                    look = lookAtSearchResults(shotPath);
                    QCoreApplication::exit(0);
                });
            });
            // Ends a start that never gets as far as the pane; the exit code 2 then fails the
            // test.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Search results picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.displayName, QString("Search Results"));
    QVERIFY(look.paneShown);
    // The entry for a new search comes first; the label and the term of the added search are
    // joined to one entry.
    QCOMPARE(look.history, QStringList({"New Search", "Test Search: needle"}));
    QVERIFY2(look.labels.contains("3 matches found."), qPrintable(look.labels.join('|')));
    QVERIFY(look.labels.contains("Test Search:"));
    QVERIFY(look.labels.contains("needle"));
    QVERIFY(QFileInfo::exists(shotPath));
}

QTEST_APPLESS_MAIN(tst_SearchResultsShot)

#include "tst_searchresultsshot.moc"
