/*
 * Drives a help viewer built on a text browser against a help collection made for the test,
 * covering zoom, page loading, history, links, menus, fonts and text search. The help manager is
 * started once, while init() and cleanup() give each test function and data row its own viewer, so
 * zoom, history and page do not carry over. Tests act through the viewer's interface or send
 * events to the inner browser's viewport, then check both objects. Those that need a position on
 * the page show the window first. Opened https addresses are recorded in m_opened instead of
 * reaching the desktop.
 */
#include <auto/help/helpfixture.h>
#include <help/localhelpmanager.h>
#include <help/textbrowserhelpviewer.h>
#include <help/textbrowserhelpwidget.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <limits>

#include <testlib/contextmenu.h>
#include <testlib/requiretool.h>

using namespace Help::Internal;

class tst_TextBrowserHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void zoomSteps_data();
    void zoomSteps();
    void setScale_data();
    void setScale();
    void resourcesFromHelpData();
    void history();
    void historyTitlesArePlainText();
    void linkClicks_data();
    void linkClicks();
    void fragmentLink();
    void linkToolTip();
    void contextMenu_data();
    void contextMenu();
    void applicationFontLeavesPage();
    void viewerFontKeepsZoom();
    void find();

    // Called by name through the URL handler, so it has to be a slot. QtTest runs only slots
    // without parameters as tests, which keeps this one out of the run.
    void recordUrl(const QUrl &url) { m_opened << url; }

private:
    TextBrowserHelpWidget *browser() const
    {
        return m_viewer->findChild<TextBrowserHelpWidget *>();
    }
    // The size the page is really drawn with, zoom included. Tests compare it with scale() so that
    // the reported step and the font cannot drift apart.
    int pagePointSize() const { return browser()->document()->defaultFont().pointSize(); }
    QPoint linkPosition(const QString &text) const;

    HelpFixture::Environment m_environment;
    std::unique_ptr<TextBrowserHelpViewer> m_viewer;
    QList<QUrl> m_opened;
};

void tst_TextBrowserHelpViewer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    QVERIFY2(m_environment.setUp({}, &error), qPrintable(error));
    // The page is put into the help file before the help manager starts; resourcesFromHelpData()
    // opens it later to see it refused.
    QVERIFY(HelpFixture::addRefusedFile(m_environment.helpFile(), "big.html"));
    QVERIFY(m_environment.startHelpManager());
    QDesktopServices::setUrlHandler("https", this, "recordUrl");
}

void tst_TextBrowserHelpViewer::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("https");
    m_environment.stopHelpManager();
}

void tst_TextBrowserHelpViewer::init()
{
    m_opened.clear();
    m_viewer.reset(new TextBrowserHelpViewer);
    m_viewer->resize(600, 400);
}

void tst_TextBrowserHelpViewer::cleanup()
{
    // Destroys the viewer after each test, while the help manager is still running;
    // cleanupTestCase() stops the manager only after the last one.
    m_viewer.reset();
}

// Operations: "+" scaleUp, "-" scaleDown, "0" resetScale, "w" and "W" a
// Control-wheel step down and up, "p" a wheel step up without Control, "s"
// one up with Control and Shift.
void tst_TextBrowserHelpViewer::zoomSteps_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<int>("zoom");

    // The zoom is a whole number of points from -5 to 10. Steps beyond either end are dropped, not
    // stored: eleven steps up give 10, just as ten do.
    QTest::newRow("up-to-the-top") << QString(10, '+') << 10;
    QTest::newRow("up-past-the-top") << QString(11, '+') << 10;
    QTest::newRow("down-to-the-bottom") << QString(5, '-') << -5;
    QTest::newRow("down-past-the-bottom") << QString(6, '-') << -5;
    QTest::newRow("reset-from-below") << "---0" << 0;
    // Four steps up, back to 0, then one up: the step after a reset counts from 0, so the result
    // is 1 and not 5.
    QTest::newRow("reset-from-above") << "++++0+" << 1;
    QTest::newRow("wheel") << "WWWw" << 2;
    QTest::newRow("wheel-past-the-top") << QString(12, 'W') << 10;
    QTest::newRow("plain-wheel") << "Wpp" << 1;
    // Control with another modifier is no zoom step, not even a hidden one.
    QTest::newRow("control-shift-wheel") << "sssss" << 0;
    // The extra step uncovers a count kept behind the visible zoom: if the five wheel turns had
    // been added up somewhere, the result would not be 1.
    QTest::newRow("control-shift-wheel-then-step") << "sssss+" << 1;
}

void tst_TextBrowserHelpViewer::zoomSteps()
{
    QFETCH(QString, operations);
    QFETCH(int, zoom);

    // Read before the first step, because the unzoomed size comes from the font in use and differs
    // between systems.
    const int base = pagePointSize();
    for (const QChar op : operations) {
        if (op == '+') {
            m_viewer->scaleUp();
        } else if (op == '-') {
            m_viewer->scaleDown();
        } else if (op == '0') {
            m_viewer->resetScale();
        } else {
            // An angle delta of 120 is one notch of a usual mouse wheel; a positive value means
            // turned away from the user, which enlarges the page.
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(),
                              QPoint(0, op == 'w' ? -120 : 120), Qt::NoButton,
                              op == 'p'   ? Qt::KeyboardModifiers(Qt::NoModifier)
                              : op == 's' ? Qt::ControlModifier | Qt::ShiftModifier
                                          : Qt::KeyboardModifiers(Qt::ControlModifier),
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(browser()->viewport(), &wheel);
            // A Control-wheel step must be accepted even when the zoom is already at its limit, as
            // in the row with twelve steps up. An ignored wheel event would be passed on to the
            // parent widget.
            if (op != 'p' && op != 's')
                QVERIFY(wheel.isAccepted());
        }
    }
    QCOMPARE(m_viewer->scale(), qreal(zoom));
    QCOMPARE(pagePointSize(), base + zoom);
}

void tst_TextBrowserHelpViewer::setScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("zoom");

    // Finite values are limited to -5 to 10 and lose their fraction towards zero: 2.7 gives 2 and
    // -2.7 gives -2, not -3.
    QTest::newRow("above") << 12.7 << 10;
    QTest::newRow("below") << -9.0 << -5;
    QTest::newRow("fraction") << 2.7 << 2;
    QTest::newRow("negative-fraction") << -2.7 << -2;
    // Values that are not finite mean no zoom. Infinity therefore gives 0 and not the upper limit
    // 10.
    QTest::newRow("nan") << qreal(std::nan("")) << 0;
    QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity() << 0;
    QTest::newRow("minus-infinite") << -std::numeric_limits<qreal>::infinity() << 0;
}

void tst_TextBrowserHelpViewer::setScale()
{
    QFETCH(qreal, scale);
    QFETCH(int, zoom);

    const int base = pagePointSize();
    // Starts from 3 so that the rows expecting 0 prove the zoom was really set back; from a fresh
    // viewer an ignored call would look the same.
    m_viewer->setScale(3);
    m_viewer->setScale(scale);
    QCOMPARE(m_viewer->scale(), qreal(zoom));
    QCOMPARE(pagePointSize(), base + zoom);
}

// An image sits in a text document as a fragment with an image format, so the search goes through
// the fragments of each block. The result is the name of the first image, or an empty string if
// the page has none.
static QString firstImageName(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat().name();
        }
    }
    return QString();
}

void tst_TextBrowserHelpViewer::resourcesFromHelpData()
{
    // Both spies exist before the page is requested, so they see the signals of this load from its
    // beginning.
    QSignalSpy finished(m_viewer.get(), &HelpViewer::loadFinished);
    QSignalSpy titles(m_viewer.get(), &HelpViewer::titleChanged);
    // The plugin hands pages over by name, queued.
    QVERIFY(QMetaObject::invokeMethod(m_viewer.get(), "setSource", Qt::QueuedConnection,
                                      Q_ARG(QUrl, QUrl(HelpFixture::url("index.html")))));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(m_viewer->title(), QString("Index Page"));
    QVERIFY(browser()->toPlainText().contains("index text"));
    // The browser must not follow links by itself: the viewer decides whether a click opens the
    // page in place or asks for a new one.
    QVERIFY(!browser()->openLinks());

    QTextDocument *document = browser()->document();
    // The layout decoded the picture and keeps it in the document.
    const QVariant image = document->resource(QTextDocument::ImageResource, QUrl("img.png"));
    QCOMPARE(image.type(), QVariant::Pixmap);
    QCOMPARE(image.value<QPixmap>().size(), QSize(4, 3)); // not the broken-image icon
    // A style sheet of this name is served from the program's own resources, so the bytes have to
    // equal the built-in file.
    QFile ownStyle(":/help/offline.css");
    QVERIFY(ownStyle.open(QIODevice::ReadOnly));
    QCOMPARE(browser()->loadResource(QTextDocument::StyleSheetResource, QUrl("style/offline.css")),
             QVariant(ownStyle.readAll()));
    // The requested type matters as well as the name: the same "img.png" that loads as an image
    // gives an empty byte array for a type the browser does not serve.
    QCOMPARE(browser()->loadResource(QTextDocument::UserResource, QUrl("img.png")),
             QVariant(QByteArray()));

    // Unknown pages show the error page; web pages go to the desktop.
    m_viewer->setSource(QUrl(HelpFixture::url("missing.html")));
    QCOMPARE(m_viewer->title(), QString("Error loading page"));
    QVERIFY(browser()->toPlainText().contains("The page could not be found"));
    // The error page carries its picture inside the address as base64 data, so it needs no file
    // from the collection. The failure message is cut to 40 characters because that name is long.
    const QString picture = firstImageName(document);
    QVERIFY2(picture.startsWith("data:image/png;base64,"), qPrintable(picture.left(40)));
    QCOMPARE(document->resource(QTextDocument::ImageResource, QUrl(picture)).value<QPixmap>().size(),
             QSize(32, 32));
    m_viewer->setSource(QUrl("https://example.org/"));
    QCOMPARE(m_opened, QList<QUrl>({QUrl("https://example.org/")}));
    // Handing an address to the desktop leaves the viewer where it was, here still on the missing
    // page.
    QCOMPARE(m_viewer->source(), QUrl(HelpFixture::url("missing.html")));

    // A page that unpacks past the limits shows the error page too, with the reason.
    m_viewer->setSource(QUrl(HelpFixture::url("big.html")));
    QCOMPARE(m_viewer->title(), QString("Error loading page"));
    QVERIFY(browser()->toPlainText().contains(HelpFixture::refusedFileError()));

    // The blank page is no page of the collection, and no error either.
    m_viewer->setSource(QUrl("about:blank"));
    QCOMPARE(m_viewer->source(), QUrl("about:blank"));
    // The error page was shown just before, so its title, text and picture must all be gone.
    QCOMPARE(m_viewer->title(), QString());
    QCOMPARE(browser()->toPlainText(), QString());
    QCOMPARE(firstImageName(document), QString());
}

// Joins each entry's text with its data, the number of steps from the current page: "Page A -1" is
// one page back, "Page B 2" two pages forward.
static QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << action->text() + ' ' + action->data().toString();
    return texts;
}

void tst_TextBrowserHelpViewer::history()
{
    for (const char *page : {"index.html", "a.html", "b.html"})
        m_viewer->setSource(QUrl(HelpFixture::url(page)));
    QVERIFY(m_viewer->isBackwardAvailable());
    QVERIFY(!m_viewer->isForwardAvailable());

    QMenu back;
    m_viewer->addBackHistoryItems(&back);
    // With the third page shown, the nearest earlier page comes first in the menu.
    QCOMPARE(actionTexts(back), QStringList({"Page A -1", "Index Page -2"}));
    // The second entry carries -2, so one trigger skips "Page A" and lands on the first page. Both
    // later pages then become forward entries.
    back.actions().at(1)->trigger();
    QCOMPARE(m_viewer->source(), QUrl(HelpFixture::url("index.html")));
    QVERIFY(!m_viewer->isBackwardAvailable());

    QMenu forward;
    m_viewer->addForwardHistoryItems(&forward);
    QCOMPARE(actionTexts(forward), QStringList({"Page A 1", "Page B 2"}));
    forward.actions().at(0)->trigger();
    QCOMPARE(m_viewer->source(), QUrl(HelpFixture::url("a.html")));
}

// A page title is text from the help file: an ampersand in it is no
// mnemonic of the history menu.
void tst_TextBrowserHelpViewer::historyTitlesArePlainText()
{
    // Mixes ampersands, tags, quotes and a non-ASCII letter, so that any escaping or
    // interpretation on the way to the menu changes the text.
    const QString title = QString::fromUtf8("Q&A <b>K\u00e4se</b> & \"more\"");
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    // The title is replaced while the page is still shown, because the history entry takes its
    // title from the document when the next page is opened.
    browser()->document()->setMetaInformation(QTextDocument::DocumentTitle, title);
    m_viewer->setSource(QUrl(HelpFixture::url("a.html")));
    QCOMPARE(browser()->historyTitle(-1), title);

    QMenu back;
    m_viewer->addBackHistoryItems(&back);
    QCOMPARE(back.actions().size(), 1);
    QAction *action = back.actions().first();
    // iconText() is the action's text with mnemonic markers stripped, where "&&" becomes "&". It
    // equals the title only if each ampersand was doubled; a single one in "Q&A" would turn "A"
    // into a shortcut.
    QCOMPARE(action->iconText(), title);
    QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence());
    // Goes back to the first page and opens another from there, which drops "a.html" from the
    // forward history. After going back once more, "Page B" is the only forward entry.
    m_viewer->backward();
    m_viewer->setSource(QUrl(HelpFixture::url("b.html")));
    m_viewer->backward();
    QMenu forward;
    m_viewer->addForwardHistoryItems(&forward);
    QCOMPARE(forward.actions().size(), 1);
    QCOMPARE(forward.actions().first()->iconText(), QString("Page B"));
}

// Gives a point, in viewport coordinates, inside the first occurrence of the text, or (-1, -1) if
// the page does not contain it. The point depends on the layout, so callers show the window and
// load the page first.
QPoint tst_TextBrowserHelpViewer::linkPosition(const QString &text) const
{
    const QTextCursor found = browser()->document()->find(text);
    if (found.isNull())
        return QPoint(-1, -1);
    QTextCursor inside(found);
    // One character in, so the cursor stands between two letters of the link and not on its edge,
    // where the point could miss it.
    inside.setPosition(found.selectionStart() + 1);
    return browser()->cursorRect(inside).center();
}

void tst_TextBrowserHelpViewer::linkClicks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("newPage");  // asked for; empty: none
    QTest::addColumn<QString>("shown");    // afterwards

    const QString index = HelpFixture::url("index.html");
    const QString a = HelpFixture::url("a.html");
    // A plain click replaces the shown page and asks for nothing. Control-click and middle click
    // do the opposite: they request a new page and leave the current one in place.
    QTest::newRow("plain") << int(Qt::LeftButton) << int(Qt::NoModifier) << "" << a;
    QTest::newRow("control") << int(Qt::LeftButton) << int(Qt::ControlModifier) << a << index;
    QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier) << a << index;
}

void tst_TextBrowserHelpViewer::linkClicks()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, newPage);
    QFETCH(QString, shown);

    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    const QPoint position = linkPosition("to a");
    // Makes sure the point really lies on the link, so that a failure further down concerns the
    // click and not the position.
    QCOMPARE(browser()->linkAt(position), HelpFixture::url("a.html"));

    QSignalSpy requests(m_viewer.get(), &HelpViewer::newPageRequested);
    QTest::mouseClick(browser()->viewport(), Qt::MouseButton(button),
                      Qt::KeyboardModifiers(modifiers), position);
    QCOMPARE(requests.count(), newPage.isEmpty() ? 0 : 1);
    if (!newPage.isEmpty())
        QCOMPARE(requests.at(0).at(0).toUrl(), QUrl(newPage));
    QCOMPARE(m_viewer->source(), QUrl(shown));
}

void tst_TextBrowserHelpViewer::fragmentLink()
{
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    // A link that is just a fragment is reported as a full address with the page's own URL in
    // front; text outside links gives an empty string.
    QCOMPARE(browser()->linkAt(linkPosition("to part")), HelpFixture::url("index.html#part"));
    QCOMPARE(browser()->linkAt(linkPosition("index text")), QString());
}

void tst_TextBrowserHelpViewer::linkToolTip()
{
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));

    const QPoint position = linkPosition("to a");
    // The event needs the same point twice: in viewport coordinates to look up the link, and in
    // screen coordinates to place the tip.
    QHelpEvent event(QEvent::ToolTip, position, browser()->viewport()->mapToGlobal(position));
    QApplication::sendEvent(browser()->viewport(), &event);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
    QVERIFY2(QToolTip::text().contains(HelpFixture::url("a.html")), qPrintable(QToolTip::text()));

    const QPoint plain = linkPosition("index text");
    QHelpEvent away(QEvent::ToolTip, plain, browser()->viewport()->mapToGlobal(plain));
    QApplication::sendEvent(browser()->viewport(), &away);
    // QToolTip hides with a short delay, so the tip may still be visible right after the event.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 10000);
}

void tst_TextBrowserHelpViewer::contextMenu_data()
{
    QTest::addColumn<QString>("where");  // a link's text, "selection" or "text"
    QTest::addColumn<bool>("newPageVisible");
    QTest::addColumn<QString>("choice"); // empty: the menu is dismissed
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("newPage");
    QTest::addColumn<QString>("shown");

    const QStringList linkEntries = {"Open Link", "Open Link as New Page", "Copy Link"};
    const QString index = HelpFixture::url("index.html");
    const QString a = HelpFixture::url("a.html");
    // "before" is what the test puts on the clipboard first; finding it again shows that nothing
    // was copied.
    QTest::newRow("link-dismissed") << "to a" << true << "" << linkEntries << "before" << ""
                                    << index;
    QTest::newRow("link-copied") << "to a" << true << "Copy Link" << linkEntries << a << ""
                                 << index;
    QTest::newRow("link-new-page") << "to a" << true << "Open Link as New Page" << linkEntries
                                   << "before" << a << index;
    QTest::newRow("link-opened") << "to a" << true << "Open Link" << linkEntries << "before"
                                 << "" << a;
    QTest::newRow("link-without-new-page") << "to a" << false << ""
                                           << QStringList({"Open Link", "Copy Link"})
                                           << "before" << "" << index;
    // A selection changes the menu to "Copy" alone, and plain text without one offers only
    // "Reload".
    QTest::newRow("selection") << "selection" << true << "Copy" << QStringList("Copy")
                               << "index" << "" << index;
    QTest::newRow("text") << "text" << true << "" << QStringList("Reload") << "before" << ""
                          << index;
}

void tst_TextBrowserHelpViewer::contextMenu()
{
    QFETCH(QString, where);
    QFETCH(bool, newPageVisible);
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    QFETCH(QString, clipboard);
    QFETCH(QString, newPage);
    QFETCH(QString, shown);

    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    m_viewer->setOpenInNewPageActionVisible(newPageVisible);
    QApplication::clipboard()->setText("before");
    if (where == "selection") {
        QTextCursor selection = browser()->document()->find("index");
        browser()->setTextCursor(selection);
    }
    // For both rows without a link the menu is opened on the word "text". In the "selection" row
    // the selected word is "index", so the menu follows the existing selection and not the word
    // under the pointer.
    const QPoint position = linkPosition(where == "to a" ? where : "text");

    QSignalSpy requests(m_viewer.get(), &HelpViewer::newPageRequested);
    QCOMPARE(TestLib::useWidgetContextMenu(browser()->viewport(), position, choice), entries);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(requests.count(), newPage.isEmpty() ? 0 : 1);
    if (!newPage.isEmpty())
        QCOMPARE(requests.at(0).at(0).toUrl(), QUrl(newPage));
    QCOMPARE(m_viewer->source(), QUrl(shown));
}

void tst_TextBrowserHelpViewer::applicationFontLeavesPage()
{
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    const QFont pageFont = browser()->document()->defaultFont();
    const QFont applicationFont = QApplication::font();

    QFont bigger = applicationFont;
    bigger.setPointSize(applicationFont.pointSize() + 9);
    QApplication::setFont(bigger);
    QCoreApplication::processEvents();
    const QFont pageAfter = browser()->document()->defaultFont();
    // The application font is put back before anything is compared: a failed QCOMPARE returns at
    // once and would leave the larger font to the tests that follow.
    QApplication::setFont(applicationFont);
    QCOMPARE(pageAfter, pageFont);
    QCOMPARE(m_viewer->source(), QUrl(HelpFixture::url("index.html")));

    // The page font changes only when it is set on the viewer itself; the same font that had no
    // effect as application font takes effect here.
    m_viewer->setViewerFont(bigger);
    QCOMPARE(browser()->document()->defaultFont().pointSize(), bigger.pointSize());
    QCOMPARE(m_viewer->viewerFont().pointSize(), bigger.pointSize());
}

// Applying the settings hands every viewer the font again; a zoomed page
// stays zoomed by its step, and a reset returns to the font itself.
void tst_TextBrowserHelpViewer::viewerFontKeepsZoom()
{
    m_viewer->setSource(QUrl(HelpFixture::url("index.html")));
    QFont font = m_viewer->viewerFont();
    font.setPointSize(12);
    m_viewer->setViewerFont(font);
    QCOMPARE(pagePointSize(), 12);
    for (int i = 0; i < 3; ++i)
        m_viewer->scaleUp();
    QCOMPARE(pagePointSize(), 15);

    // Setting the same font again must neither lose nor double the zoom: 12 points with step 3
    // stay 15, not 12 or 18.
    m_viewer->setViewerFont(font);
    QCOMPARE(m_viewer->scale(), qreal(3));
    QCOMPARE(pagePointSize(), 15);
    m_viewer->resetScale();
    QCOMPARE(pagePointSize(), 12);
    // Six steps down from 0 stop at -5, so the 12 point font is shown at 7 points, also after the
    // font is set once more.
    for (int i = 0; i < 6; ++i)
        m_viewer->scaleDown();
    m_viewer->setViewerFont(font);
    QCOMPARE(m_viewer->scale(), qreal(-5));
    QCOMPARE(pagePointSize(), 7);
    m_viewer->setScale(0);
    QCOMPARE(pagePointSize(), 12);
}

void tst_TextBrowserHelpViewer::find()
{
    m_viewer->setHtml("<p>one two one</p>");
    // Starts as true, so the check after the first search proves that findText() clears the flag
    // when it did not wrap.
    bool wrapped = true;
    QVERIFY(m_viewer->findText("one", {}, false, false, &wrapped));
    QVERIFY(!wrapped);
    QCOMPARE(browser()->textCursor().selectionStart(), 0);
    // Incremental finds stay on the match while the text grows.
    QVERIFY(m_viewer->findText("one", {}, true, false, &wrapped));
    QCOMPARE(browser()->textCursor().selectionStart(), 0);
    QVERIFY(m_viewer->findText("one", {}, false, false, &wrapped));
    QCOMPARE(browser()->textCursor().selectionStart(), 8);
    QVERIFY(m_viewer->findText("one", {}, false, false, &wrapped));
    QVERIFY(wrapped);
    QCOMPARE(browser()->textCursor().selectionStart(), 0);
    // Searching backward from the match at 0 wraps to the one at 8. "ONE" matches because case
    // counts only when FindCaseSensitive is passed.
    QVERIFY(m_viewer->findText("ONE", Core::FindBackward, false, false, &wrapped));
    QVERIFY(wrapped);
    QCOMPARE(browser()->textCursor().selectionStart(), 8);
    QVERIFY(!m_viewer->findText("ONE", Core::FindCaseSensitive, false, false, &wrapped));
    // A failed search drops the selection and leaves the cursor at the start of the previous
    // match: 8, not its end at 11.
    QCOMPARE(browser()->textCursor().position(), 8);
    QCOMPARE(m_viewer->selectedText(), QString());

    // From a search request every match is marked.
    QVERIFY(m_viewer->findText("two", {}, false, true, &wrapped));
    QCOMPARE(m_viewer->selectedText(), QString("two"));
    QTextCursor second(browser()->document());
    // charFormat() describes the character before the cursor. Position 5 therefore reads the "t"
    // at 4, the first letter of "two".
    second.setPosition(5);
    QCOMPARE(second.charFormat().foreground().color(), QColor(Qt::red));
}

QTEST_MAIN(tst_TextBrowserHelpViewer)

#include "tst_textbrowserhelpviewer.moc"
