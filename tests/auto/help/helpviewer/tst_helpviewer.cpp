/*
 * Checks what help viewers share whatever their back end: telling help URLs from others, handing
 * files and web pages to the desktop, searching, history buttons, the home page and the signals
 * around loading. A fake back end that merely records calls stands in where no page has to be
 * rendered, while the tests of opening files use real documentation from the fixture. URLs sent to
 * the desktop end up in a list in the test object, and temporary files in a directory of the
 * fixture. Both are emptied between data rows, so a row can compare their whole content.
 */
#include <auto/help/helpfixture.h>
#include <help/helpfindsupport.h>
#include <help/helpviewer.h>
#include <help/localhelpmanager.h>
#include <help/qhelpengine.h>

#include <core/icore.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <testlib/dialoganswerer.h>
#include <testlib/generalmessages.h>
#include <testlib/requiretool.h>

using namespace Help::Internal;

// Notes what the base class and the find support ask of a back end.
class FakeViewer : public HelpViewer
{
public:
    QFont viewerFont() const override { return QFont(); }
    void setViewerFont(const QFont &) override {}
    qreal scale() const override { return 0; }
    void setScale(qreal) override {}
    QString title() const override { return QString(); }
    // Constant, whatever setSource() was given: requests show up in sources alone, and loadSteps()
    // can rely on a known URL.
    QUrl source() const override { return QUrl("qthelp://org.example.help/doc/shown.html"); }
    void setSource(const QUrl &url) override { sources << url; }
    void scrollToAnchor(const QString &) override {}
    void setHtml(const QString &) override {}
    QString selectedText() const override { return "selected"; }
    bool isForwardAvailable() const override { return false; }
    bool isBackwardAvailable() const override { return false; }
    void addBackHistoryItems(QMenu *) override {}
    void addForwardHistoryItems(QMenu *) override {}
    void setOpenInNewPageActionVisible(bool) override {}
    // Succeeds for the text "found" and fails for any other, so a test picks the result through
    // the search text. The flags are noted as a number, which shows exactly what reached the back
    // end: backward and case-sensitive together read "flags=3".
    bool findText(const QString &text, Core::FindFlags flags, bool incremental, bool fromSearch,
                  bool *wrapped) override
    {
        finds << QString("%1 flags=%2 incremental=%3 fromSearch=%4")
                     .arg(text).arg(int(flags)).arg(incremental).arg(fromSearch);
        // Callers may pass no pointer when they do not care about wrapping.
        if (wrapped)
            *wrapped = wrapNext;
        return text == "found";
    }
    void scaleUp() override {}
    void scaleDown() override {}
    void resetScale() override {}
    void copy() override {}
    void forward() override { history << "forward"; }
    void backward() override { history << "backward"; }

    QList<QUrl> sources;
    QStringList finds;
    QStringList history;
    bool wrapNext = false;
};

class tst_HelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void isLocalHelpUrl_data();
    void isLocalHelpUrl();
    void openExternally_data();
    void openExternally();
    void findSupport();
    void historyMouseButtons_data();
    void historyMouseButtons();
    void home_data();
    void home();
    void loadSteps();

    // A slot because QDesktopServices calls its handlers by name. Qt Test does not run it as a
    // test function, since it takes an argument.
    void recordUrl(const QUrl &url) { m_opened << url; }

private:
    HelpFixture::Environment m_environment;
    // Created before the help manager starts and released after it has stopped, so the messages
    // can be read for as long as the manager runs.
    std::unique_ptr<TestLib::GeneralMessages> m_messages;
    LocalHelpManager *m_manager = nullptr;
    QList<QUrl> m_opened;
    QString m_tempDir;
};

void tst_HelpViewer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    m_tempDir = m_environment.filePath("tmp");
    QVERIFY(QDir().mkpath(m_tempDir));
    // QDir::tempPath() follows TMPDIR on Unix. The comparison below makes sure that the change
    // took effect, as openExternally() looks for the files in this directory and cleanup() deletes
    // what it finds there.
    qputenv("TMPDIR", m_tempDir.toLocal8Bit());
    QCOMPARE(QDir::tempPath(), m_tempDir);

    // Has to be in the help file before the manager starts and opens it.
    QVERIFY(HelpFixture::addRefusedFile(m_environment.helpFile(), "big.zip"));
    m_messages.reset(new TestLib::GeneralMessages);
    m_manager = m_environment.startHelpManager();
    // "file" and "mailto" are caught as well, although such URLs are expected not to be opened: if
    // one were, it would appear in m_opened instead of starting an application on the machine that
    // runs the test.
    for (const char *scheme : {"http", "https", "file", "mailto"})
        QDesktopServices::setUrlHandler(scheme, this, "recordUrl");
}

void tst_HelpViewer::cleanupTestCase()
{
    // The handlers point to this object, so they must not outlive it.
    for (const char *scheme : {"http", "https", "file", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    m_environment.stopHelpManager();
    m_messages.reset();
}

void tst_HelpViewer::init()
{
    // Runs before every data row, not just once per test function.
    m_opened.clear();
}

void tst_HelpViewer::cleanup()
{
    // A file left by one row would break the next one, which compares the complete directory
    // listing.
    for (const QString &name : QDir(m_tempDir).entryList(QDir::Files))
        QFile::remove(QDir(m_tempDir).filePath(name));
}

void tst_HelpViewer::isLocalHelpUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("local");

    QTest::newRow("about") << "about:blank" << true;
    QTest::newRow("qthelp") << "qthelp://org.example.help/doc/a.html" << true;
    QTest::newRow("file") << "file:///tmp/a.html" << false;
    QTest::newRow("http") << "http://example.org/" << false;
    QTest::newRow("https") << "https://example.org/" << false;
    // An empty URL does not count as local help, unlike "about:blank". openExternally() therefore
    // has a row of its own for it.
    QTest::newRow("empty") << "" << false;
}

void tst_HelpViewer::isLocalHelpUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, local);
    QCOMPARE(HelpViewer::isLocalHelpUrl(QUrl(url)), local);
}

void tst_HelpViewer::openExternally_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("answer");   // to the question; empty: no question expected
    // True means that the viewer has nothing left to load, not that something was opened: refused
    // and declined URLs are handled too. False leaves the URL to the viewer.
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("opened");   // the URL at the desktop; "*.ext": a temporary file
    QTest::addColumn<QString>("message");  // in General Messages

    // The arguments go in with arg(), so the message is compared in full, including the quotes
    // around the URL.
    const QString notOpened = "Not opened outside the help: \"%1\"";
    QTest::newRow("https") << "https://example.org/a?q=1" << "" << true
                           << "https://example.org/a?q=1" << "";
    QTest::newRow("http") << "http://example.org/" << "" << true << "http://example.org/" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "" << true << ""
                          << notOpened.arg("file:///etc/passwd");
    QTest::newRow("mailto") << "mailto:a@example.org" << "" << true << ""
                            << notOpened.arg("mailto:a@example.org");
    QTest::newRow("empty") << "" << "" << true << "" << notOpened.arg("");
    // A help URL without a file behind it goes back to the viewer, with neither a question nor a
    // message.
    QTest::newRow("unknown-qthelp") << HelpFixture::url("missing.zip") << "" << false << ""
                                    << "";
    QTest::newRow("html") << HelpFixture::url("a.html") << "" << false << "" << "";
    QTest::newRow("png") << HelpFixture::url("img.png") << "" << false << "" << "";
    QTest::newRow("zip") << HelpFixture::url("archive.zip") << "Yes" << true << "*.zip" << "";
    QTest::newRow("zip-declined") << HelpFixture::url("archive.zip") << "No" << true << ""
                                  << "";
    QTest::newRow("tar-gz") << HelpFixture::url("archive.tar.gz") << "Yes" << true
                            << "*.tar.gz" << "";
    // The user agrees here, but the file's data cannot be had. The message then carries the reason
    // after the URL, and no temporary file may remain.
    QTest::newRow("refused") << HelpFixture::url("big.zip") << "Yes" << true << ""
                             << "Not opened outside the help: \"" + HelpFixture::url("big.zip")
                                + "\": " + HelpFixture::refusedFileError();
    // Turned down without asking, so the user gets no chance to agree to it.
    QTest::newRow("shell-script") << HelpFixture::url("run.sh") << "" << true << ""
                                  << notOpened.arg(HelpFixture::url("run.sh"));
}

void tst_HelpViewer::openExternally()
{
    QFETCH(QString, url);
    QFETCH(QString, answer);
    QFETCH(bool, handled);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    // The pane keeps the messages of earlier rows. Its length before the call marks where this
    // row's text starts.
    const QString messagesBefore = m_messages->text();
    // With no answer prepared the row expects no dialog at all, which the count of titles
    // confirms.
    TestLib::DialogAnswerer answerer(answer.isEmpty() ? QStringList() : QStringList(answer));
    QCOMPARE(HelpViewer::openExternally(QUrl(url)), handled);
    QCOMPARE(answerer.titles.size(), answer.isEmpty() ? 0 : 1);

    const QString written = m_messages->text().mid(messagesBefore.size()).trimmed();
    QCOMPARE(written, message);

    const QStringList files = QDir(m_tempDir).entryList(QDir::Files);
    // Without a star the row expects either nothing or exactly this URL at the desktop, and no
    // temporary file in either case.
    if (!opened.startsWith('*')) {
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(opened)}));
        QCOMPARE(files, QStringList());
        return;
    }

    const QString fileName = QFileInfo(QUrl(url).path()).fileName();
    // The 7 is the six characters of 'Open "' plus the closing quote. For "archive.zip", with 11
    // characters, the first 18 are compared. The rest of the text is checked by its end alone,
    // because what lies between is not fixed here.
    QCOMPARE(answerer.texts.value(0).left(fileName.size() + 7), "Open \"" + fileName + '"');
    QVERIFY(answerer.texts.value(0).endsWith(") with its default application?"));
    // A file name comes from the documentation and must not be taken for markup.
    QCOMPARE(answerer.textFormats.value(0), Qt::PlainText);

    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().isLocalFile());
    const QFileInfo file(m_opened.first().toLocalFile());
    QCOMPARE(file.path(), m_tempDir);
    QVERIFY2(file.fileName().startsWith("orbhelp_"), qPrintable(file.fileName()));
    // mid(1) drops the star, so "*.tar.gz" demands the ending ".tar.gz". Keeping just the last
    // suffix, ".gz", could lead the desktop to a different application.
    QVERIFY2(file.fileName().endsWith(opened.mid(1)), qPrintable(file.fileName()));
    QCOMPARE(files, QStringList(file.fileName()));
    // The file stays for the desktop's application, readable by the user only.
    QFile data(file.filePath());
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), LocalHelpManager::sharedHelpEngine().fileData(QUrl(url)));
    // An exact comparison: a permission for the group or for others would make it fail. The user
    // flags appear next to the owner flags because the test's user owns the file.
    QCOMPARE(data.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

void tst_HelpViewer::findSupport()
{
    FakeViewer viewer;
    HelpViewerFindSupport support(&viewer);
    // 3 is backward (1) plus case-sensitive (2), the same numbers that the recorded calls show
    // below.
    QCOMPARE(int(support.supportedFindFlags()), 3);
    QVERIFY(!support.supportsReplace());
    QCOMPARE(support.currentFindString(), QString("selected"));

    const Core::FindFlags backward = Core::FindBackward | Core::FindCaseSensitive;
    // Searching while typing drops the backward flag: 3 reaches the back end as 2, and 1 as 0.
    // findStep() passes both values on unchanged.
    QCOMPARE(support.findIncremental("found", backward), Core::IFindSupport::Found);
    QCOMPARE(support.findIncremental("nothing", Core::FindBackward),
             Core::IFindSupport::NotFound);
    QCOMPARE(support.findStep("found", backward), Core::IFindSupport::Found);
    // The back end now reports a wrap together with a failed search. The result must still be
    // NotFound.
    viewer.wrapNext = true;
    QCOMPARE(support.findStep("nothing", Core::FindBackward), Core::IFindSupport::NotFound);
    QCOMPARE(viewer.finds, QStringList({"found flags=2 incremental=1 fromSearch=0",
                                        "nothing flags=0 incremental=1 fromSearch=0",
                                        "found flags=3 incremental=0 fromSearch=0",
                                        "nothing flags=1 incremental=0 fromSearch=0"}));
}

void tst_HelpViewer::historyMouseButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("history");

    QTest::newRow("back") << int(Qt::XButton1) << true << QStringList("backward");
    QTest::newRow("forward") << int(Qt::XButton2) << true << QStringList("forward");
    QTest::newRow("left") << int(Qt::LeftButton) << false << QStringList();
    QTest::newRow("middle") << int(Qt::MiddleButton) << false << QStringList();
}

void tst_HelpViewer::historyMouseButtons()
{
    QFETCH(int, button);
    QFETCH(bool, handled);
    QFETCH(QStringList, history);

    FakeViewer viewer;
    // The history moves when the button is released. The set of pressed buttons is empty because
    // the event's own button is no longer down.
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::MouseButton(button), Qt::NoButton,
                      Qt::NoModifier);
    // False for the other buttons lets the caller go on with its normal handling of the event.
    QCOMPARE(viewer.handleHistoryMouseButtons(&event), handled);
    QCOMPARE(viewer.history, history);
}

void tst_HelpViewer::home_data()
{
    QTest::addColumn<QString>("homePage");

    QTest::newRow("page") << HelpFixture::url("a.html");
    QTest::newRow("none") << "";
}

void tst_HelpViewer::home()
{
    QFETCH(QString, homePage);

    LocalHelpManager::setHomePage(homePage);
    FakeViewer viewer;
    viewer.home();
    // The request goes to setSource() even when no home page is set, then with an empty URL.
    QCOMPARE(viewer.sources, QList<QUrl>({QUrl(homePage)}));
    // An empty page never leaves the help.
    if (homePage.isEmpty())
        QVERIFY(HelpViewer::openExternally(viewer.sources.first()));
    QCOMPARE(m_opened, QList<QUrl>());
}

void tst_HelpViewer::loadSteps()
{
    FakeViewer viewer;
    QStringList events;
    connect(&viewer, &HelpViewer::sourceChanged, this,
            [&events](const QUrl &url) { events << "sourceChanged " + url.toString(); });
    connect(&viewer, &HelpViewer::loadFinished, this, [&events] { events << "loadFinished"; });

    // Invoked by name through the meta-object, which works whatever access the slots have.
    QVERIFY(QMetaObject::invokeMethod(&viewer, "slotLoadStarted"));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(QMetaObject::invokeMethod(&viewer, "slotLoadFinished"));
    // The override cursor applies to the whole application and is kept on a stack. A start without
    // a matching finish would leave the wait cursor in place, so the stack must be empty again.
    QVERIFY(!QApplication::overrideCursor());
    // The order counts: listeners learn the new source before they hear that loading is over.
    QCOMPARE(events, QStringList({"sourceChanged " + viewer.source().toString(),
                                   "loadFinished"}));
}

QTEST_MAIN(tst_HelpViewer)

#include "tst_helpviewer.moc"
