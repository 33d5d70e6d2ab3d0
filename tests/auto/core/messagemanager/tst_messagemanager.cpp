/*
 * Exercises the static MessageManager functions through the output pane the manager registers,
 * comparing the text, signals and widget state that result from each write. A fresh manager is
 * built by init() and destroyed by cleanup() around every test function and data row, while the
 * plugin manager, settings and action manager live for the whole run. The tests call
 * MessageManager::init() themselves, because one of them needs to write before it. The pane is
 * looked up in the plugin manager's object pool, so cleanup() can also check that the pane left
 * the pool together with its manager.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/find/ifindsupport.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>

#include <aggregation/aggregate.h>
#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_MessageManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void flagsTypeIsKnownByName();
    void writeBeforeInitIsLost();
    void pane();
    void flags_data();
    void flags();
    void linesWithoutEmptyLastLine();
    void writeFromWorkerThread_data();
    void writeFromWorkerThread();

private:
    IOutputPane *generalMessagesPane() const;
    OutputWindow *view() const;

    // Members are destroyed in reverse order, so the directory outlasts the managers whose
    // settings file lies in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    // Holds the view the way the output pane area does; outlives the manager.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<MessageManager> m_messageManager;
};

void tst_MessageManager::initTestCase()
{
    // Makes QStandardPaths point at test locations, so a run does not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
}

void tst_MessageManager::cleanupTestCase()
{
    // Reverse order of initTestCase(): the action manager was created while the plugin manager
    // existed and goes first.
    m_actionManager.reset();
    m_pluginManager.reset();
}

void tst_MessageManager::init()
{
    m_host.reset(new QWidget);
    m_messageManager.reset(new MessageManager);
    QCOMPARE(MessageManager::instance(), m_messageManager.get());
}

void tst_MessageManager::cleanup()
{
    m_messageManager.reset();
    QVERIFY(!MessageManager::instance());
    // A pane left in the pool would make generalMessagesPane() count two in the next test and
    // return null there.
    QVERIFY(PluginManager::objectsOfType<IOutputPane>().isEmpty());
    m_host.reset();
}

IOutputPane *tst_MessageManager::generalMessagesPane() const
{
    // Null stands for no pane as well as for several, so a duplicate registration fails a test
    // just like an absent pane.
    const QList<IOutputPane *> panes = PluginManager::objectsOfType<IOutputPane>();
    return panes.size() == 1 ? panes.first() : nullptr;
}

OutputWindow *tst_MessageManager::view() const
{
    // The tests call this after each write and expect the earlier lines to be there, so the pane
    // has to hand out the same view again for the same host.
    IOutputPane *pane = generalMessagesPane();
    return pane ? qobject_cast<OutputWindow *>(pane->outputWidget(m_host.get())) : nullptr;
}

// First of the tests: nothing but the manager can have registered it yet.
void tst_MessageManager::flagsTypeIsKnownByName()
{
    // The lookup by name has to come first: qMetaTypeId() below registers the type itself, and the
    // check would then prove nothing. The queued call by name in writeFromWorkerThread() depends
    // on this registration.
    const int type = QMetaType::type("Core::MessageManager::PrintToOutputPaneFlags");
    QVERIFY(type != QMetaType::UnknownType);
    QCOMPARE(type, qMetaTypeId<MessageManager::PrintToOutputPaneFlags>());
}

void tst_MessageManager::writeBeforeInitIsLost()
{
    // The manager exists but its init() has not run. Such lines are dropped, not kept for later:
    // the view starts out empty, and "kept" becomes its first line.
    MessageManager::write("lost");
    MessageManager::write("lost too", MessageManager::Flash);
    QVERIFY(!generalMessagesPane());

    MessageManager::init();
    QVERIFY(view());
    QCOMPARE(view()->toPlainText(), QString());
    MessageManager::write("kept");
    QCOMPARE(view()->toPlainText(), QString("kept"));
    // A name from a project is shown as it is, not as markup.
    MessageManager::write("<b>a</b> & b");
    QCOMPARE(view()->toPlainText(), QString("kept\n<b>a</b> & b"));
    // Taken as markup, the line would read "a & b" with a bold "a"; the font weight confirms that
    // no formatting was applied to the start of the line.
    QCOMPARE(view()->document()->lastBlock().begin().fragment().charFormat().fontWeight(),
             int(QFont::Normal));
}

void tst_MessageManager::pane()
{
    MessageManager::init();
    IOutputPane *pane = generalMessagesPane();
    QVERIFY(pane);
    QCOMPARE(pane->displayName(), QString("General Messages"));
    QCOMPARE(pane->priorityInStatusBar(), -1);
    QVERIFY(pane->toolBarWidgets().isEmpty());
    QVERIFY(pane->canFocus());
    QVERIFY(!pane->canNavigate());

    // A style whose selection fades without the focus.
    const QPalette appPalette = QApplication::palette();
    QPalette fading = appPalette;
    fading.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
    fading.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
    fading.setColor(QPalette::Active, QPalette::HighlightedText, QColor(255, 255, 255));
    fading.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 0, 0));
    QApplication::setPalette(fading);
    // The first view() call of this test has to fall between the two setPalette() calls, so that
    // the widget is set up under the fading palette. The application palette is restored before
    // the next check, because a failing QVERIFY returns at once and would leave it changed for
    // later tests.
    OutputWindow *widget = view();
    QApplication::setPalette(appPalette);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), m_host.get());
    // The inactive group has to carry the active colour (0, 0, 200), not the faded (200, 200,
    // 200).
    QCOMPARE(widget->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0, 0, 200));
    QVERIFY(widget->isReadOnly());
    QVERIFY(Aggregation::query<IFindSupport>(widget));
    const QPalette palette = widget->palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText),
             palette.color(QPalette::Active, QPalette::HighlightedText));

    MessageManager::write("one");
    pane->clearContents();
    QCOMPARE(widget->toPlainText(), QString());
    // After clearing, the next line is a first line again: "two", without a line break before it.
    MessageManager::write("two");
    QCOMPARE(widget->toPlainText(), QString("two"));
}

void tst_MessageManager::flags_data()
{
    // Flags travel as int and are cast back in flags(), so the table does not need the flags type
    // as a column type.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("shownWith"); // -1: not popped up
    QTest::addColumn<int>("flashes");

    QTest::newRow("no-mode-switch") << int(MessageManager::NoModeSwitch) << 0 << 0;
    // The number is what showPage() carries. ModeSwitch alone arrives as 1 in
    // writeFromWorkerThread(), so WithFocus adds 2 here.
    QTest::newRow("mode-switch-with-focus")
        << int(MessageManager::ModeSwitch | MessageManager::WithFocus) << 3 << 0;
    QTest::newRow("ensure-size-hint") << int(MessageManager::EnsureSizeHint) << 4 << 0;
    QTest::newRow("silent") << int(MessageManager::Silent) << -1 << 0;
    QTest::newRow("flash") << int(MessageManager::Flash) << -1 << 1;
    // Silent keeps the pane from popping up, but it does not suppress the flash that was asked for
    // along with it.
    QTest::newRow("flash-wins-over-silent")
        << int(MessageManager::Flash | MessageManager::Silent) << -1 << 1;
    QTest::newRow("silent-with-focus")
        << int(MessageManager::Silent | MessageManager::WithFocus) << -1 << 0;
}

void tst_MessageManager::flags()
{
    QFETCH(int, flags);
    QFETCH(int, shownWith);
    QFETCH(int, flashes);

    MessageManager::init();
    IOutputPane *pane = generalMessagesPane();
    // The spies record only what is emitted after they are attached, so they have to exist before
    // the write.
    QSignalSpy shown(pane, &IOutputPane::showPage);
    QSignalSpy flashed(pane, &IOutputPane::flashButton);

    MessageManager::write("line", MessageManager::PrintToOutputPaneFlags(flags));

    // Tests the sign because 0 is a real showPage() value, the one NoModeSwitch arrives with.
    QCOMPARE(shown.count(), shownWith < 0 ? 0 : 1);
    if (shownWith >= 0)
        QCOMPARE(shown.first().first().toInt(), shownWith);
    QCOMPARE(flashed.count(), flashes);
    QCOMPARE(view()->toPlainText(), QString("line"));
}

void tst_MessageManager::linesWithoutEmptyLastLine()
{
    MessageManager::init();
    MessageManager::write("first");
    MessageManager::write("second", MessageManager::Silent);
    QCOMPARE(view()->toPlainText(), QString("first\nsecond"));
    // Two lines make two blocks; a line break written after "second" would add a third, empty one.
    QCOMPARE(view()->document()->blockCount(), 2);
}

void tst_MessageManager::writeFromWorkerThread_data()
{
    QTest::addColumn<bool>("byName");

    QTest::newRow("direct-call") << false;
    QTest::newRow("queued-by-name") << true;
}

void tst_MessageManager::writeFromWorkerThread()
{
    QFETCH(bool, byName);

    MessageManager::init();
    IOutputPane *pane = generalMessagesPane();
    QSignalSpy shown(pane, &IOutputPane::showPage);
    QThread *shownIn = nullptr;
    // A direct connection runs the lambda in the thread that emits, so shownIn tells where the
    // pane was really shown. A queued delivery would end up in the main thread and hide a wrong
    // one.
    connect(pane, &IOutputPane::showPage, this, [&shownIn] { shownIn = QThread::currentThread(); },
            Qt::DirectConnection);
    const QString line = QStringLiteral("from worker");
    const MessageManager::PrintToOutputPaneFlags flags = MessageManager::ModeSwitch;

    std::unique_ptr<QThread> worker(QThread::create([&] {
        if (byName) {
            QMetaObject::invokeMethod(MessageManager::instance(), "write",
                                      Qt::QueuedConnection, Q_ARG(QString, line),
                                      Q_ARG(Core::MessageManager::PrintToOutputPaneFlags,
                                            flags));
        } else {
            MessageManager::write(line, flags);
        }
    }));
    worker->start();
    // wait() blocks the main thread without running its event loop. A write that waited for the
    // main thread would therefore hang until the 5000 ms are over; a queued one is carried out in
    // QTRY_COMPARE below.
    QVERIFY(worker->wait(5000));

    QTRY_COMPARE(view()->toPlainText(), line);
    // Another round of events gives a second delivery of the same line the chance to show up
    // before text, blocks and signals are counted.
    QCoreApplication::processEvents();
    QCOMPARE(view()->toPlainText(), line);
    QCOMPARE(view()->document()->blockCount(), 1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toInt(), 1);
    QCOMPARE(shownIn, qApp->thread());
}

QTEST_MAIN(tst_MessageManager)

#include "tst_messagemanager.moc"
