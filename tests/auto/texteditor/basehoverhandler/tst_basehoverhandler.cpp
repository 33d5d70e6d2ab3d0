/*
 * Tests how a hover handler turns what it matched at a position into tip text and a context help
 * id, and how help items find and cut out their part of a documentation page. The setup builds a
 * small help collection from the pages below, registers it with the help manager and shows one
 * editor widget that the tests share. Item tests query help items directly, while tip tests put a
 * prepared match into a fake handler and drive it through the base class. The visible tip is
 * global state, so it is hidden after every test function and data row.
 */
#include <auto/help/qchbuilder.h>
#include <core/helpmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/basehoverhandler.h>
#include <texteditor/texteditorwidget.h>
#include <utils/htmldocextractor.h>
#include <utils/tooltip.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/httptestserver.h>
#include <testlib/requiretool.h>
#include <testlib/tooltiptext.h>

#include <memory>

using namespace TextEditor;

namespace {

// Goes into the help project as well as into the page URLs, and setup compares it with what got
// registered, so these uses have to agree.
const char nameSpace[] = "org.example.hover";

// A reference page as the documentation generator marks it.
const char referencePage[] =
    "<html><head><title>Greeter</title></head><body>\n"
    "<!-- $$$greet -->\n"
    "<p>Says hello. Then waves</p>\n"
    "<p>Waves for a while.</p>\n"
    "<!-- @@@greet -->\n"
    "</body></html>\n";

// What a brief extraction leaves of the page above. The text starts with the newline after the
// opening mark, and the first paragraph is cut after its first sentence: "Says hello. Then waves"
// becomes "Says hello." with the paragraph still closed.
const char greetBrief[] = "\n<p>Says hello.</p>";

// A page with an item of each kind of description; the member's text is not
// ASCII, as pages are UTF-8.
const char kindsPage[] =
    "<html><head><title>Kinds</title></head><body>\n"
    "<!-- $$$Greeter-brief -->\n<p>Greets people.</p>\n<!-- @@@Greeter -->\n"
    "<!-- $$$Greeter-description -->\n<p>Greets everybody politely. Always.</p>\n"
    "<!-- @@@Greeter -->\n"
    "<!-- $$$Mood -->\n<p>How the greeter feels: \xc3\xa7a va.</p>\n<!-- @@@Mood -->\n"
    "<a name=\"mood-prop\"></a><div class=\"qmldoc\"><p>The mood property.</p></div>\n"
    "<a name=\"GREETING\"></a><p>The greeting variable.</p>\n<!-- @@@qmake -->\n"
    "</body></html>\n";

// The "doc" part of the URL is the virtual folder declared in the help project; changing one
// without the other makes the page unreachable.
QString kindsUrl()
{
    return QStringLiteral("qthelp://%1/doc/kinds.html").arg(QLatin1String(nameSpace));
}

QString pageUrl()
{
    return QStringLiteral("qthelp://%1/doc/greeter.html").arg(QLatin1String(nameSpace));
}

// Answers every position with what the test put into `match`; like a
// language's handler it sets only what it found.
class FakeHoverHandler : public BaseHoverHandler
{
public:
    // The tests fill this with brace lists in the order text, item, diagnostic, so the order of
    // the members matters. An empty list means that nothing was found.
    struct Match
    {
        QString toolTip;
        HelpItem item;
        bool diagnostic = false;
    };

    using BaseHoverHandler::toolTip;

    Match match;
    // Counts the calls of matchAt, which lets a test tell an answer taken from the visible tip
    // from one that needed a new match.
    int matches = 0;

private:
    // Ignores the widget and the position, so the positions passed by the tests are arbitrary.
    // Whatever is left unset here keeps the value the base class holds at that moment, which is
    // what eachRequestStartsClear relies on.
    void matchAt(TextEditorWidget *, int) override
    {
        ++matches;
        if (!match.toolTip.isEmpty())
            setToolTip(match.toolTip);
        // Tests for an empty id, not for validity: an item with a malformed id still reaches the
        // base class.
        if (!match.item.helpId().isEmpty())
            setLastHelpItem(match.item);
        if (match.diagnostic)
            setDiagnosticToolTip(true);
    }
};

} // namespace

// QtTest runs initTestCase first, cleanup after each function or data row and cleanupTestCase
// last. A slot ending in _data supplies the rows for the slot it is named after and runs after
// initTestCase, so it may use what setup stored.
class tst_BaseHoverHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void validity_data();
    void validity();
    void content_data();
    void content();
    void categories_data();
    void categories();
    void givenLinksAreKept();
    void urlIdsAreNotFetched();
    void shownToolTip_data();
    void shownToolTip();
    void emptyToolTipHidesTip();
    void contextHelpIdOfVisibleTip();
    void eachRequestStartsClear();

private:
    HelpItem itemFor(const QString &row) const;

    // Declared first and therefore destroyed last, after the managers that use files inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::HelpManager> m_helpManager;
    std::unique_ptr<TextEditorWidget> m_widget;
    // Set in initTestCase; itemFor and the rows of shownToolTip read it afterwards.
    QString m_fileUrl;
};

void tst_BaseHoverHandler::initTestCase()
{
    // Redirects the standard writable locations to test directories, so it has to come before
    // anything that looks one up.
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // The settings file lies in the temporary directory and so stays apart from the user's own
    // settings.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("config/Vortane.ini"), QSettings::IniFormat));

    // The keyword ties the id "Greeter::greet" to greeter.html, which is how an item without a URL
    // finds its page. No keyword points to kinds.html, so the tests reach it by URL.
    const QString project = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>%1</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <filterSection>\n"
        "    <keywords><keyword name=\"greet\" id=\"Greeter::greet\" ref=\"greeter.html\"/>"
        "</keywords>\n"
        "    <files><file>greeter.html</file><file>kinds.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n").arg(QLatin1String(nameSpace));
    const QString qch = QchBuilder::generate(m_dir.path(), "hover",
                                             {{"doc.qhp", project.toUtf8()},
                                              {"greeter.html", referencePage},
                                              {"kinds.html", kindsPage}});
    QVERIFY(!qch.isEmpty());

    // The same page on disk, for ids that name it by a file URL.
    const QString file = m_dir.filePath("src-hover/greeter.html");
    QVERIFY(QFile::exists(file));
    m_fileUrl = QUrl::fromLocalFile(file).toString();

    m_helpManager.reset(new Core::HelpManager);
    Core::HelpManager::setupHelpManager();
    Core::HelpManager::registerDocumentation({qch});
    // Compares the whole list, so a leftover registration from elsewhere fails here rather than as
    // a puzzling extra link in a later test.
    QCOMPARE(Core::HelpManager::registeredNamespaces(), QStringList(nameSpace));

    m_widget.reset(new TextEditorWidget);
    m_widget->resize(300, 200);
    m_widget->show();
    // The tip tests map points of this widget to global positions, so its window has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void tst_BaseHoverHandler::cleanupTestCase()
{
    // The widget goes before the help manager, and both go while the plugin manager still exists;
    // that one is destroyed with the test object.
    m_widget.reset();
    m_helpManager.reset();
}

void tst_BaseHoverHandler::cleanup()
{
    Utils::ToolTip::hide();
    // Hiding may take effect with a delay, so this waits; otherwise the next row could find the
    // old tip still visible.
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
}

// Rows name the kind of help id the item carries.
HelpItem tst_BaseHoverHandler::itemFor(const QString &row) const
{
    if (row == "registered-id")
        return HelpItem("Greeter::greet", "greet", HelpItem::Function);
    if (row == "help-url")
        return HelpItem(pageUrl(), "greet", HelpItem::Function);
    if (row == "file-url")
        return HelpItem(m_fileUrl, "greet", HelpItem::Function);
    // The id resolves to a page, but that page has no "wave" mark, so there is a link and yet no
    // content.
    if (row == "unknown-mark")
        return HelpItem("Greeter::greet", "wave", HelpItem::Function);
    // A space in the host makes the URL invalid, and the text is no registered keyword either.
    if (row == "unknown-id")
        return HelpItem("http://bad host/", "greet", HelpItem::Function);
    // A space in the path, unlike one in the host, is accepted by QUrl's tolerant parsing.
    if (row == "tolerant-url")
        return HelpItem("http://example.org/a page.html", "greet", HelpItem::Function);
    // Reached by "none" and by any row name not listed above.
    return HelpItem();
}

void tst_BaseHoverHandler::validity_data()
{
    QTest::addColumn<bool>("valid");
    // Only the registered id gets a link from the collection. The URL rows expect to be valid with
    // no links at all, so validity cannot be judged by the links alone.
    QTest::addColumn<int>("links");

    QTest::newRow("none") << false << 0;
    QTest::newRow("registered-id") << true << 1;
    QTest::newRow("help-url") << true << 0;
    QTest::newRow("file-url") << true << 0;
    QTest::newRow("unknown-id") << false << 0;
    QTest::newRow("tolerant-url") << true << 0;
}

void tst_BaseHoverHandler::validity()
{
    QFETCH(bool, valid);
    QFETCH(int, links);

    // The row's tag doubles as the name of the item, so the tags have to be names that itemFor
    // knows.
    const HelpItem item = itemFor(QTest::currentDataTag());
    QCOMPARE(item.isValid(), valid);
    QCOMPARE(item.helpLinks().size(), links);
    if (links)
        QCOMPARE(item.helpLinks().first(), QUrl(pageUrl()));
}

void tst_BaseHoverHandler::content_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("contents");

    const QString brief = QString::fromLatin1(greetBrief);
    const QString full = QStringLiteral("\n<p>Says hello. Then waves</p>\n"
                                        "<p>Waves for a while.</p>\n");
    QTest::newRow("registered-id") << "registered-id" << false << brief;
    QTest::newRow("registered-id-extended") << "registered-id" << true << full;
    QTest::newRow("help-url") << "help-url" << false << brief;
    // The page exists on disk and has the mark, yet an id that is a file URL is expected to give
    // no content.
    QTest::newRow("file-url") << "file-url" << false << QString();
    QTest::newRow("unknown-mark") << "unknown-mark" << false << QString();
    QTest::newRow("none") << "none" << false << QString();
}

void tst_BaseHoverHandler::content()
{
    QFETCH(QString, item);
    QFETCH(bool, extended);
    QFETCH(QString, contents);

    QCOMPARE(itemFor(item).extractContent(extended), contents);
}

using Extraction = QString (Utils::HtmlDocExtractor::*)(const QString &, const QString &) const;
// Lets QtTest keep the member function pointer in a data column and fetch it again.
Q_DECLARE_METATYPE(Extraction)

void tst_BaseHoverHandler::categories_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<Extraction>("extraction"); // null: nothing is extracted

    using E = Utils::HtmlDocExtractor;
    const Extraction classDescription = &E::getClassOrNamespaceDescription;
    // The stream operator takes the type of its argument, and that must be exactly the column's
    // type; hence the int() around categories and the Extraction() around addresses.
    QTest::newRow("class-first-paragraph") << int(HelpItem::ClassOrNamespace) << "Greeter"
                                           << false << classDescription;
    QTest::newRow("class-extended") << int(HelpItem::ClassOrNamespace) << "Greeter" << true
                                    << classDescription;
    QTest::newRow("qml-component") << int(HelpItem::QmlComponent) << "Greeter" << true
                                   << classDescription;
    QTest::newRow("brief-extended") << int(HelpItem::Brief) << "Greeter" << true
                                    << Extraction(&E::getClassOrNamespaceBrief);
    // These three kinds share one extraction. The number of the kind keeps the row names distinct.
    for (const auto kind : {HelpItem::Enum, HelpItem::Typedef, HelpItem::Macro}) {
        QTest::newRow(qPrintable(QString("member-%1").arg(int(kind))))
            << int(kind) << "Mood" << true << Extraction(&E::getMemberDescription);
    }
    // The mark is the bare property name, while the anchor in the page is "mood-prop".
    QTest::newRow("qml-property") << int(HelpItem::QmlProperty) << "mood" << true
                                  << Extraction(&E::getQmlPropertyDescription);
    QTest::newRow("qmake") << int(HelpItem::QmakeVariableOrFunction) << "GREETING" << true
                           << Extraction(&E::getQMakeVariableOrFunctionDescription);
    QTest::newRow("unknown") << int(HelpItem::Unknown) << "Greeter" << true << Extraction();
}

// Each kind of item reads its own part of the page.
void tst_BaseHoverHandler::categories()
{
    QFETCH(int, category);
    QFETCH(QString, mark);
    QFETCH(bool, extended);
    QFETCH(Extraction, extraction);

    const HelpItem item(kindsUrl(), mark, HelpItem::Category(category));
    QString expected;
    // The expected text comes from running the extractor directly on the page source. The test
    // thus checks which extraction and mode the item picks, not the wording of the result.
    if (extraction) {
        Utils::HtmlDocExtractor extractor;
        extractor.setMode(extended ? Utils::HtmlDocExtractor::Extended
                                   : Utils::HtmlDocExtractor::FirstParagraph);
        // Decoded as UTF-8 to match the page's bytes: for the "Mood" rows, an item that decoded
        // the page differently would return other characters and fail the comparison.
        expected = (extractor.*extraction)(QString::fromUtf8(kindsPage), mark);
        // Without this, two empty strings would compare equal and the row would pass with nothing
        // extracted.
        QVERIFY(!expected.isEmpty());
    }
    QCOMPARE(item.extractContent(extended), expected);
}

// Links the item was made with are not replaced by the collection's, and a
// page without the item's description passes to the next.
void tst_BaseHoverHandler::givenLinksAreKept()
{
    const QUrl missing(QStringLiteral("qthelp://%1/doc/missing.html").arg(nameSpace));
    // The leading numbers put the missing page first whether links are kept in the given order or
    // sorted by name, so extraction has to get past it.
    const HelpItem::Links links{{"1 missing", missing}, {"2 reference", QUrl(pageUrl())}};
    const HelpItem item("Greeter::greet", "greet", HelpItem::Function, links);
    QCOMPARE(item.helpLinks(), links);
    QCOMPARE(item.extractContent(false), QString::fromLatin1(greetBrief));
    // Compared again because extracting must not change the links either.
    QCOMPARE(item.helpLinks(), links);
}

void tst_BaseHoverHandler::urlIdsAreNotFetched()
{
    TestLib::HttpTestServer server;
    QVERIFY(server.listen());
    // The served page holds the "greet" mark, so a fetch would have content to add; the plain tip
    // text and the zero hit count both show that none took place.
    server.answer("/greeter.html", {200, referencePage, {}});
    const HelpItem item(server.url("/greeter.html").toString(), "greet", HelpItem::Function);

    FakeHoverHandler handler;
    handler.match = {"void greet()", item, false};
    handler.showToolTip(m_widget.get(), m_widget->mapToGlobal(QPoint(10, 10)), 0);
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    QCOMPARE(handler.toolTip(), QString("void greet()"));
    // Give a request that should not exist the time to arrive.
    QTest::qWait(100);
    QCOMPARE(server.hits("/greeter.html"), 0);
}

void tst_BaseHoverHandler::shownToolTip_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("diagnostic");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("helpId");

    const QString brief = QString::fromLatin1(greetBrief);
    QTest::newRow("plain-with-help") << "void greet()" << "registered-id" << false
                                     << "void greet()" + brief << "Greeter::greet";
    // The plain text is escaped before the help is appended: "a < b && c" becomes "a &lt; b
    // &amp;&amp; c", while the paragraph tags of the brief stay markup.
    QTest::newRow("plain-escaped-before-help") << "a < b && c" << "registered-id" << false
                                               << "a &lt; b &amp;&amp; c" + brief
                                               << "Greeter::greet";
    // Text that looks like markup is escaped too, even when there is no help to append.
    QTest::newRow("bold-without-help") << "<b>greet</b>" << "none" << false
                                       << "&lt;b&gt;greet&lt;/b&gt;" << "";
    QTest::newRow("bold-with-help") << "<b>greet</b>" << "registered-id" << false
                                    << "&lt;b&gt;greet&lt;/b&gt;" + brief << "Greeter::greet";
    // A diagnostic keeps its text without the brief, but the tip still carries the item's help id.
    QTest::newRow("diagnostic") << "unused variable" << "registered-id" << true
                                << "unused variable" << "Greeter::greet";
    // A valid item without content leaves the text alone and still supplies its id.
    QTest::newRow("valid-without-content") << "greet" << "file-url" << false
                                           << "greet" << m_fileUrl;
}

void tst_BaseHoverHandler::shownToolTip()
{
    QFETCH(QString, toolTip);
    QFETCH(QString, item);
    QFETCH(bool, diagnostic);
    QFETCH(QString, shown);
    QFETCH(QString, helpId);

    FakeHoverHandler handler;
    handler.match = {toolTip, itemFor(item), diagnostic};
    // A value left from an earlier request, so that the check for an empty id below proves that
    // showing a tip clears it.
    m_widget->setContextHelpId("stale");
    handler.showToolTip(m_widget.get(), m_widget->mapToGlobal(QPoint(10, 10)), 3);

    QCOMPARE(m_widget->contextHelpId(), QString());
    QCOMPARE(handler.toolTip(), shown);
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    // Looks for the text as a part, since the tip may wrap it in more markup.
    QVERIFY2(TestLib::visibleToolTipText().contains(shown),
             qPrintable(TestLib::visibleToolTipText()));
    QCOMPARE(Utils::ToolTip::contextHelpId(), helpId);
}

void tst_BaseHoverHandler::emptyToolTipHidesTip()
{
    FakeHoverHandler handler;
    handler.match = {"greet", itemFor("registered-id"), false};
    const QPoint point = m_widget->mapToGlobal(QPoint(10, 10));
    handler.showToolTip(m_widget.get(), point, 0);
    QTRY_VERIFY(Utils::ToolTip::isVisible());

    // With an empty match the fake handler sets nothing, so the base class is left with no text
    // and has to take down the tip that is still showing.
    handler.match = {};
    handler.showToolTip(m_widget.get(), point, 1);
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
}

void tst_BaseHoverHandler::contextHelpIdOfVisibleTip()
{
    FakeHoverHandler handler;
    handler.match = {"greet", itemFor("registered-id"), false};
    handler.showToolTip(m_widget.get(), m_widget->mapToGlobal(QPoint(10, 10)), 0);
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    QCOMPARE(handler.matches, 1);

    // The shown item answers, although the position now holds something else.
    handler.match = {"other", itemFor("help-url"), false};
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), QString("Greeter::greet"));
    QCOMPARE(handler.matches, 1);

    Utils::ToolTip::hide();
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
    // With the tip gone the handler has to match again, which yields the second item and raises
    // the count from 1 to 2.
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), pageUrl());
    QCOMPARE(handler.matches, 2);

    handler.match = {"nothing", HelpItem(), false};
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), QString());
    // Asked twice on purpose: an empty answer is not remembered, so each call matches anew and the
    // count goes from 2 to 4.
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), QString());
    QCOMPARE(handler.matches, 4);

    // A tip shown for an item that is not valid does not answer: the position
    // is matched again. An id that is not valid is never the answer.
    handler.match = {"bad", itemFor("unknown-id"), false};
    handler.showToolTip(m_widget.get(), m_widget->mapToGlobal(QPoint(10, 10)), 0);
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), QString());
    // Showing the tip made the fifth match and asking for the id the sixth.
    QCOMPARE(handler.matches, 6);
    // The tip of the invalid item is still up, so the valid id can only come from the seventh
    // match.
    handler.match = {"greet", itemFor("registered-id"), false};
    QCOMPARE(handler.contextHelpId(m_widget.get(), 7), QString("Greeter::greet"));
    QCOMPARE(handler.matches, 7);
}

// What the last position set does not carry over to the next one.
void tst_BaseHoverHandler::eachRequestStartsClear()
{
    FakeHoverHandler handler;
    const QPoint point = m_widget->mapToGlobal(QPoint(10, 10));
    handler.match = {"unused variable", itemFor("help-url"), true};
    handler.showToolTip(m_widget.get(), point, 0);
    QCOMPARE(handler.toolTip(), QString("unused variable"));

    // The fake handler never sets the diagnostic flag back to false. The brief appears here only
    // if the base class cleared the flag itself, and the first sentence shows that the new item
    // replaced the old one.
    handler.match = {"void greet()", itemFor("registered-id"), false};
    handler.showToolTip(m_widget.get(), point, 1);
    QCOMPARE(handler.toolTip(), "void greet()" + QString::fromLatin1(greetBrief));

    // No item is set this time, so a leftover one would show up as an appended brief or as the
    // tip's help id.
    handler.match = {"void greet()", HelpItem(), false};
    handler.showToolTip(m_widget.get(), point, 2);
    QCOMPARE(handler.toolTip(), QString("void greet()"));
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    QCOMPARE(Utils::ToolTip::contextHelpId(), QString());
}

// Creates the application object, runs the slots and returns the result. The class with Q_OBJECT
// is defined in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(tst_BaseHoverHandler)

#include "tst_basehoverhandler.moc"
