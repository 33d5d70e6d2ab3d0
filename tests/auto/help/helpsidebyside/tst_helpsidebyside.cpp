// Help that is only ever shown in the pane beside the editor: the Help mode's
// pages of the last run were never restored, so shutting down keeps them.

#include <auto/help/runninghelp.h>
#include <help/centralwidget.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/helpwidget.h>
#include <help/localhelpmanager.h>

#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using namespace Help::Internal;

class tst_HelpSideBySide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shutDownKeepsUnrestoredPages();

private:
    QTemporaryDir m_dir;
    HelpPlugin *m_plugin = nullptr;
};

// Registration may finish after the call has returned, so this waits up to 30 seconds for the
// namespace to appear. The comparison is with exactly one namespace, so other documentation
// registered in the same run would make it fail.
void tst_HelpSideBySide::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_plugin = runningHelpPlugin();
    QVERIFY(m_plugin);
    const QString qch = buildKeywordDoc(m_dir.path(), "org.example.side", "Thing", "thing");
    QVERIFY(!qch.isEmpty());
    HelpManager::registerDocumentation({qch});
    QTRY_COMPARE_WITH_TIMEOUT(HelpManager::registeredNamespaces().size(), 1, 30000);
}

void tst_HelpSideBySide::shutDownKeepsUnrestoredPages()
{
    // Two pages, unequal zooms and the second tab: a shutdown that wrote out an empty or fresh set
    // of pages would change at least one of the values compared at the end.
    const QStringList stored{"qthelp://org.example.side/doc/index.html",
                             "qthelp://org.example.side/doc/page.html"};
    LocalHelpManager::setStartOption(LocalHelpManager::ShowLastSessionTabs);
    LocalHelpManager::setLastShownPages(stored);
    LocalHelpManager::setLastShownPagesZoom({2, 0});
    LocalHelpManager::setLastSelectedTab(1);

    // The Help mode's widget must not exist yet. Had something created it already, the stored
    // pages could have been restored, and the test would no longer cover a run that leaves them
    // alone.
    QVERIFY(!m_plugin->centralWidget());
    HelpManager::handleHelpRequest(QUrl("qthelp://org.example.side/doc/page.html"),
                                   HelpManager::RightPaneAlways);
    QVERIFY(m_plugin->sideBarHelpWidget());
    QTRY_COMPARE(m_plugin->sideBarHelpWidget()->currentViewer()->source(),
                 QUrl("qthelp://org.example.side/doc/page.html"));
    QVERIFY(ModeManager::currentMode()->id() != Id("Help"));

    // Called directly instead of quitting, so that the stored values can still be read and
    // compared afterwards.
    m_plugin->aboutToShutdown();
    QCOMPARE(LocalHelpManager::lastShownPages(), stored);
    QCOMPARE(LocalHelpManager::lastShownPagesZoom(), (QList<float>{2, 0}));
    QCOMPARE(LocalHelpManager::lastSelectedTab(), 1);
}

int main(int argc, char **argv)
{
    tst_HelpSideBySide test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_helpsidebyside.moc"
