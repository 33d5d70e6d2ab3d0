// Help that is only ever shown in separate windows: the first window sets the
// engine and the open pages up, without the Help mode.

#include <auto/help/runninghelp.h>
#include <help/centralwidget.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <utils/tooltip.h>

#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using namespace Help::Internal;

// Runs within the started application, whose plugin, engine and help manager are shared. The
// single test therefore depends on no help having been shown before it.
class tst_HelpExternalWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstWindowSetsUp();

private:
    QTemporaryDir m_dir;
    HelpPlugin *m_plugin = nullptr;
};

void tst_HelpExternalWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    m_plugin = runningHelpPlugin();
    QVERIFY(m_plugin);
    // Makes context help open a separate window; set before any help is asked for.
    LocalHelpManager::setContextHelpOption(HelpManager::ExternalWindowAlways);
    const QString qch = buildKeywordDoc(m_dir.path(), "org.qt-project.qtcore.570", "QString",
                                        "qstring");
    QVERIFY(!qch.isEmpty());
    HelpManager::registerDocumentation({qch});
    // Registering is waited for, as the namespace need not be there when the call returns.
    QTRY_COMPARE_WITH_TIMEOUT(HelpManager::registeredNamespaces().size(), 1, 30000);
}

void tst_HelpExternalWindow::firstWindowSetsUp()
{
    // These two checks fix the starting point: without them, a central widget or filter from
    // before would look like the window's work.
    QVERIFY(!m_plugin->centralWidget());
    QHelpEngine &engine = LocalHelpManager::sharedHelpEngine();
    QVERIFY(engine.currentFilter() != "Unfiltered");

    // The tool tip carries the help ID "QString", which the context help action looks up, so it
    // has to be showing when the action is triggered.
    Utils::ToolTip::show(ICore::mainWindow()->mapToGlobal(QPoint(300, 300)), "tip",
                         ICore::mainWindow(), "QString");
    ActionManager::command("Help.Context")->action()->trigger();
    Utils::ToolTip::hide();

    HelpWidget *window = m_plugin->externalWindow();
    QVERIFY(window);
    QCOMPARE(window->currentViewer()->source(),
             QUrl("qthelp://org.qt-project.qtcore.570/doc/index.html#qstring"));
    // The page opened without a switch to the Help mode.
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QCOMPARE(engine.currentFilter(), QString("Unfiltered"));
    QVERIFY(m_plugin->centralWidget());
    QVERIFY(m_plugin->centralWidget()->viewerCount() >= 1);

    // With help in windows, a documentation change sets the engine up at once.
    QSignalSpy setups(&engine, &QHelpEngineCore::setupFinished);
    // The spy starts after the window's own set-up, so the count of 1 belongs to this signal.
    emit HelpManager::instance()->documentationChanged();
    QTRY_COMPARE(setups.count(), 1);
    window->close();
}

int main(int argc, char **argv)
{
    // Takes the place of a QTEST macro, as the test object is run by the application it tests.
    tst_HelpExternalWindow test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_helpexternalwindow.moc"
