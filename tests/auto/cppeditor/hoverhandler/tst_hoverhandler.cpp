/*
 * Checks help ids and tool tips of a hover handler on an open C++ editor whose project is written,
 * indexed and backed by a generated help collection. Most tests ask one shared handler for the
 * help id at a text position, then read the tip text which that same request left in the handler,
 * so the two calls must stay in this order. The expected texts depend on the markers in the source
 * string, the declarations in the header string and the keyword table, so these change together.
 * The editor lives through the whole run, and what a test leaves on screen is cleared after it.
 */
#include <auto/help/qchbuilder.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cpphoverhandler.h>
#include <core/helpmanager.h>
#include <utils/tooltip.h>

#include <testlib/followsymbolproject.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>
#include <testlib/tooltiptext.h>

#include <QDir>
#include <QTextCursor>
#include <QtTest>

using namespace CppEditor::Internal;

namespace {

// Must equal the namespace element in the project text below, because initTestCase() compares it
// with the namespaces the help manager lists.
const char nameSpace[] = "org.example.cpphover";

// Two paragraphs stand between the marks, but the class row expects just the first one in the tip.
// The second is there to show that the extract stops.
const char classPage[] =
        "<html><body>\n"
        "<!-- $$$C-brief -->\n"
        "<p>A counted thing.</p>\n"
        "<p>More about it.</p>\n"
        "<!-- @@@C -->\n"
        "</body></html>\n";

const char functionPage[] =
        "<html><body>\n"
        "<!-- $$$f[overload1]$$$f -->\n"
        "<p>Sends the count.</p>\n"
        "<!-- @@@f -->\n"
        "</body></html>\n";

// Pages without any mark: the ids have links but no content.
const char plainPage[] = "<html><body><p>Nothing marked.</p></body></html>\n";

// Lookups go by the id attribute. N::g is declared in a namespace while its keyword id is plain g,
// Other has no keyword at all, and one id contains an apostrophe; separate tests depend on these
// three cases.
const char project[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>org.example.cpphover</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <filterSection>\n"
        "    <keywords>\n"
        "      <keyword name=\"C\" id=\"N::C\" ref=\"c.html\"/>\n"
        "      <keyword name=\"Plain\" id=\"Plain\" ref=\"plain.html\"/>\n"
        "      <keyword name=\"E\" id=\"N::E\" ref=\"plain.html\"/>\n"
        "      <keyword name=\"Alias\" id=\"N::Alias\" ref=\"plain.html\"/>\n"
        "      <keyword name=\"f\" id=\"N::f\" ref=\"f.html\"/>\n"
        "      <keyword name=\"g\" id=\"g\" ref=\"plain.html\"/>\n"
        "      <keyword name=\"h\" id=\"h\" ref=\"plain.html\"/>\n"
        "      <keyword name=\"quote\" id=\"quote's.h\" ref=\"plain.html\"/>\n"
        "    </keywords>\n"
        "    <files><file>c.html</file><file>f.html</file><file>plain.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n";

// The struct b makes List<b> a valid type whose spelling looks like a bold tag. CMP does the same
// for macros: CMP(1, 2) expands to (1 <2> 0), which compiles as (1 < 2) > 0.
const char header[] =
        "#pragma once\n"
        "#define CMP(a, b) (a <b> 0)\n"
        "namespace N {\n"
        "enum E { X };\n"
        "class C {};\n"
        "typedef C Alias;\n"
        "void f(int count, bool flag = true);\n"
        "void g(int count);\n"
        "}\n"
        "struct Plain {};\n"
        "struct Other {};\n"
        "struct b {};\n"
        "template <class T> struct List {};\n"
        "void fill(List<b> rows);\n"
        "void h(List<int> &items);\n";

// Test markers are pieces of this text that begin at the symbol to hover, so offset 0 is enough.
// Renaming a variable here breaks its marker.
const char source[] =
        "#include \"a.h\"\n"
        "#include \"it's.h\"\n"
        "#include \"quote's.h\"\n"
        "void use()\n"
        "{\n"
        "    N::C object;\n"
        "    N::E e = N::X;\n"
        "    N::Alias alias;\n"
        "    N::f(1);\n"
        "    N::g(2);\n"
        "    Plain plain;\n"
        "    Other other;\n"
        "    fill(List<b>());\n"
        "    List<int> items;\n"
        "    h(items);\n"
        "    int number = 0;\n"
        "    bool shown = CMP(1, 2);\n"
        "}\n";

// Exposes what the base keeps of the last request.
class ProbeHoverHandler : public CppHoverHandler
{
public:
    using BaseHoverHandler::toolTip;
};

} // namespace

// Tool tips and help ids of a real C++ editor, with help from a real help
// file registered with the help manager.
class tst_HoverHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void hover_data();
    void hover();
    void warningWins();
    void quotedIncludeNames();
    void shownTipCarriesHelp();

private:
    int position(const QString &marker, int offset) const;

    TestLib::FollowSymbolProject m_project;
    // Set at the end of initTestCase(). cleanup() can rely on it because Qt Test runs no test
    // function, and so no cleanup(), once initTestCase() has failed or skipped.
    CppEditorWidget *m_editor = nullptr;
    ProbeHoverHandler m_handler;
};

void tst_HoverHandler::initTestCase()
{
    // Comes before the project is set up, since without the generator there is no help file to
    // register.
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));

    const QString qch = QchBuilder::generate(m_project.env.dir.path(), "cpphover",
                                             {{"doc.qhp", project},
                                              {"c.html", classPage},
                                              {"f.html", functionPage},
                                              {"plain.html", plainPage}});
    QVERIFY(!qch.isEmpty());
    // The manager is set up before the file is registered. The comparison after it is exact, so a
    // further registered namespace would fail it too.
    Core::HelpManager::setupHelpManager();
    Core::HelpManager::registerDocumentation({qch});
    QCOMPARE(Core::HelpManager::registeredNamespaces(), QStringList(nameSpace));

    QVERIFY(m_project.write("a.h", header));
    QVERIFY(m_project.write("it's.h", "#pragma once\n"));
    QVERIFY(m_project.write("quote's.h", "#pragma once\n"));
    QVERIFY(m_project.write("a.cpp", source));
    // All four files are on disk before they are indexed, and the editor opens last, on headers
    // that are already known.
    QVERIFY(m_project.index({"a.cpp", "a.h", "it's.h", "quote's.h"}));
    m_editor = m_project.open("a.cpp");
    QVERIFY(m_editor);
}

void tst_HoverHandler::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_HoverHandler::cleanup()
{
    Utils::ToolTip::hide();
    // A tip still visible would answer the next contextHelpId() itself, as shownTipCarriesHelp()
    // checks, so the wait keeps one data row from leaking into the next.
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
    // An empty list removes the underline set by warningWins(). Otherwise the later hover over the
    // same "C object" would get the warning in place of the help.
    m_editor->setExtraSelections(Core::Id("TextEdit.CodeWarningsSelection"), {});
}

int tst_HoverHandler::position(const QString &marker, int offset) const
{
    return TestLib::FollowSymbolProject::position(m_editor->document(), marker, offset);
}

void tst_HoverHandler::hover_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("helpId");

    QTest::newRow("class-with-content")
            << "C object" << 0 << "N::C\n<p>A counted thing.</p>" << "N::C";
    // The keyword is found but its page has no marks, so the tip falls back to the bare name while
    // the id is kept.
    QTest::newRow("class-without-content") << "Plain plain" << 0 << "Plain" << "Plain";
    QTest::newRow("class-without-links") << "Other other" << 0 << "Other" << "";
    QTest::newRow("enum-without-content") << "E e" << 0 << "enum N::E" << "N::E";
    QTest::newRow("typedef-without-content")
            << "Alias alias" << 0 << "typedef N::Alias" << "N::Alias";
    QTest::newRow("function-with-content") << "f(1)" << 0 << "\n<p>Sends the count.</p>" << "N::f";
    // The keyword table has no N::g, so the shorter id g is expected although the tip shows the
    // qualified name.
    QTest::newRow("function-without-content") << "g(2)" << 0 << "void N::g(int count)" << "g";
    // Shown beside the help mark, the tip is rich text.
    QTest::newRow("declaration-with-help-escaped")
            << "h(items)" << 0 << "void h(List&lt;int&gt; &amp;items)" << "h";
    // No help id here, yet the text must be escaped: the raw List<b> would be taken for markup and
    // lose its brackets. Compare "int number" below, which needs no escaping.
    QTest::newRow("rich-looking-declaration-escaped")
            << "fill(" << 0 << "void fill(List&lt;b&gt; rows)" << "";
    QTest::newRow("rich-looking-macro-escaped")
            << "CMP(1" << 0 << "#define CMP(a, b) (a &lt;b&gt; 0)" << "";
    QTest::newRow("plain-without-links") << "number =" << 0 << "int number" << "";
}

void tst_HoverHandler::hover()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, toolTip);
    QFETCH(QString, helpId);

    const int pos = position(marker, offset);
    // Stops a marker that is no longer in the source before a negative position reaches the
    // handler.
    QVERIFY(pos >= 0);
    QCOMPARE(m_handler.contextHelpId(m_editor, pos), helpId);
    QCOMPARE(m_handler.toolTip(), toolTip);
}

void tst_HoverHandler::warningWins()
{
    const int pos = position("C object", 0);
    QTextCursor underline(m_editor->document());
    underline.setPosition(pos);
    // Selects the single character C. The request below asks at pos + 1, the end of the selection,
    // so that edge has to count as inside.
    underline.setPosition(pos + 1, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection selection;
    selection.cursor = underline;
    selection.format.setToolTip("unused variable");
    m_editor->setExtraSelections(Core::Id("TextEdit.CodeWarningsSelection"), {selection});

    // The class has help, yet the warning answers alone.
    QCOMPARE(m_handler.contextHelpId(m_editor, pos + 1), QString());
    QCOMPARE(m_handler.toolTip(), QString("unused variable"));
}

// Quotes from the file reach the help collection as data.
void tst_HoverHandler::quotedIncludeNames()
{
    // Created before the requests so that it covers both of them; the checks at the end demand
    // that the apostrophes cause no warning and no soft assertion.
    const TestLib::MessageLog log;
    // This name has no keyword, so the id is empty, while quote's.h has one and must come back
    // unchanged. The tip is the native file path in both cases.
    QCOMPARE(m_handler.contextHelpId(m_editor, position("it's.h", 0)), QString());
    QCOMPARE(m_handler.toolTip(), QDir::toNativeSeparators(m_project.path("it's.h")));
    QCOMPARE(m_handler.contextHelpId(m_editor, position("quote's.h", 0)), QString("quote's.h"));
    QCOMPARE(m_handler.toolTip(), QDir::toNativeSeparators(m_project.path("quote's.h")));
    QCOMPARE(log.warnings(), QStringList());
    QCOMPARE(log.softAssertions(), QStringList());
}

void tst_HoverHandler::shownTipCarriesHelp()
{
    const QPoint point = m_editor->mapToGlobal(QPoint(20, 20));
    m_handler.showToolTip(m_editor, point, position("C object", 0));
    // The next request depends on the tip being up: it asks at "number", which has no help of its
    // own, and still expects N::C.
    QTRY_VERIFY(Utils::ToolTip::isVisible());
    QVERIFY(TestLib::visibleToolTipText().contains("<p>A counted thing.</p>"));
    // The tip still shown answers F1 without a new lookup.
    QCOMPARE(m_handler.contextHelpId(m_editor, position("number =", 0)), QString("N::C"));

    // There is nothing to tell about a brace, so this request has to take down the tip left by the
    // first one.
    m_handler.showToolTip(m_editor, point, position("{", 0));
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
}

QTEST_MAIN(tst_HoverHandler)

#include "tst_hoverhandler.moc"
