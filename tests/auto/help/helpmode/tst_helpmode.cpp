// The Help mode of a fresh start with no documentation registered: its first
// page, and a key its side bar shares with a command of the whole program.

#include <auto/help/runninghelp.h>
#include <help/centralwidget.h>
#include <help/generalsettingspage.h>
#include <help/helpplugin.h>
#include <help/helpviewer.h>
#include <help/openpagesmanager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>
#include <testlib/modalbox.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

using namespace Core;
using namespace Help::Internal;

class tst_HelpMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstPageIsBlank(); // first: the Help mode must not have been shown
    void openPagesKey();

private:
    HelpPlugin *m_plugin = nullptr;
};

void tst_HelpMode::initTestCase()
{
    m_plugin = runningHelpPlugin();
    QVERIFY(m_plugin);
    QVERIFY(HelpManager::registeredNamespaces().isEmpty());
    QVERIFY(!m_plugin->centralWidget());
}

// As after OK in the options with Help > General untouched: the empty home
// page is stored as the blank page, which the first Help mode shows.
void tst_HelpMode::firstPageIsBlank()
{
    const QList<GeneralSettingsPage *> pages
            = ExtensionSystem::PluginManager::objectsOfType<GeneralSettingsPage>();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first()->widget());
    pages.first()->apply();
    pages.first()->finish();

    ModeManager::activateMode("Help");
    CentralWidget *central = m_plugin->centralWidget();
    QVERIFY(central);
    QCOMPARE(central->viewerCount(), 1);
    HelpViewer *viewer = central->currentViewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->source(), QUrl("about:blank"));
    QCOMPARE(viewer->title(), QString());
    auto browser = viewer->findChild<QTextBrowser *>();
    QVERIFY(browser);
    QCOMPARE(browser->toPlainText(), QString());
}

// Ctrl+Shift+O loads a project everywhere; in the Help mode it shows the open
// pages instead, without Qt calling the key ambiguous.
void tst_HelpMode::openPagesKey()
{
    ModeManager::activateMode("Help");
    CentralWidget *central = m_plugin->centralWidget();
    QVERIFY(central);
    Command *openPages = ActionManager::command("Help.OpenPages");
    Command *load = ActionManager::command("ProjectExplorer.Load");
    QVERIFY(openPages && load);
    const QKeySequence key("Ctrl+Shift+O");
    QCOMPARE(openPages->keySequence(), key);
    QCOMPARE(load->keySequence(), key);
    QVERIFY(openPages->isActive());
    QVERIFY(load->isActive());

    QWidget *window = ICore::mainWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    central->currentViewer()->setFocus();
    QTRY_VERIFY(central->currentViewer()->isAncestorOf(QApplication::focusWidget()));

    QSignalSpy openPagesTriggered(openPages->action(), &QAction::triggered);
    QSignalSpy loadTriggered(load->action(), &QAction::triggered);
    bool loadDialog = false;
    // Shortcuts run at once; a project's file dialog would be modal in here.
    TestLib::onNextModalDialog([&loadDialog](QDialog *dialog) {
        loadDialog = true;
        dialog->reject();
    });
    TestLib::MessageLog log;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(log.warnings().filter("Ambiguous"), QStringList());
    QCOMPARE(openPagesTriggered.count(), 1);
    QCOMPARE(loadTriggered.count(), 0);
    QVERIFY(!loadDialog);
    QWidget *pagesList = OpenPagesManager::instance().pagesWidget();
    QVERIFY(pagesList->isVisible());
    QVERIFY(pagesList->hasFocus());

    // Elsewhere the key loads a project.
    ModeManager::activateMode("Edit");
    QVERIFY(!openPages->isActive());
    TestLib::onNextModalDialog([&loadDialog](QDialog *dialog) {
        loadDialog = true;
        dialog->reject();
    });
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(loadDialog);
    QCOMPARE(loadTriggered.count(), 1);
    QCOMPARE(openPagesTriggered.count(), 1);
    QCOMPARE(log.warnings().filter("Ambiguous"), QStringList());
}

int main(int argc, char **argv)
{
    tst_HelpMode test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_helpmode.moc"
