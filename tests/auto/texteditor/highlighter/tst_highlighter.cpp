/*
 * Runs highlighting definitions, small ones written inline as XML and the full ones found under
 * the resource path, over texts and checks the state, formats, brackets and folding left on each
 * line. Most tests go through one helper that parses the XML, builds a document and highlights it;
 * the tests on the full definitions first have the manager register its files and then let a MIME
 * type or file name pick one. Either way the document and highlighter end up in the fixture's
 * members, where the pattern, format and dump helpers read them, and they are dropped again after
 * each data row. Error checks compare the captured general messages before and after the work.
 * Work that might loop runs under a thread that aborts the process on timeout.
 */
#include <texteditor/generichighlighter/context.h>
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/highlightdefinitionhandler.h>
#include <texteditor/generichighlighter/highlighter.h>
#include <texteditor/generichighlighter/manager.h>
#include <texteditor/fontsettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>

#include <testlib/generalmessages.h>
#include <testlib/goldenfile.h>
#include <testlib/requiretool.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>

#include <climits>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

using namespace TextEditor;
using namespace TextEditor::Internal;
using ExtensionSystem::PluginManager;

using DefinitionPtr = QSharedPointer<HighlightDefinition>;

// Read by two tests. When the folder has no files, realSamplesFinish_data() makes one row with an
// empty name, and realSampleFormats() checks each path itself, so a machine without the samples
// still gets a named result.
static const char kSamplesFolder[] = "/usr/share/doc/libsyntax-highlight-engine-kate-perl/examples/samples";
// Far past any load a machine puts on work that takes milliseconds; only a hang reaches it.
static const int kWatchdogMs = 60000;

// Ends the whole test run when the guarded work does not finish in time: a
// hang would otherwise only show as a ctest timeout without a name.
class Watchdog
{
public:
    // The thread starts inside the initialiser list and uses the mutex, the condition and the flag
    // at once, so those have to be constructed before it. The text is captured by value: the
    // caller's buffer may be a temporary, as in realSamplesFinish().
    Watchdog(const QByteArray &what, int ms)
        : m_thread([this, what, ms] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // With a predicate, wait_for() returns the flag's value rather than the reason for
            // waking. A spurious wake-up goes back to waiting, and work that finished before this
            // thread took the lock makes it return at once.
            if (!m_condition.wait_for(lock, std::chrono::milliseconds(ms),
                                      [this] { return m_finished; })) {
                std::fprintf(stderr, "WATCHDOG: %s did not finish within %d ms\n",
                             what.constData(), ms);
                std::fflush(stderr);
                // A thread stuck in a loop cannot be stopped from outside, so the process has to
                // go. The name of the work is printed and flushed first, since abort() does no
                // orderly shutdown.
                std::abort();
            }
        })
    {}

    // Leaving the guarded scope is what reports success, including an early return from a failing
    // QVERIFY inside it. The destructor blocks until the thread has ended, so the thread cannot
    // touch the members after they are gone.
    ~Watchdog()
    {
        {
            // The lock is held for the flag alone. The waiting thread has to take the mutex again
            // to leave wait_for(), so keeping it during join() would deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_condition.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    // Guarded by m_mutex: written by the destructor, read by the waiting thread's predicate.
    bool m_finished = false;
    // Has to stay the last member. Members are built in declaration order, and the thread uses the
    // three above from its first moment.
    std::thread m_thread;
};

// Counts the blocks highlighted and shows the formats of the categories.
class TestHighlighter : public Highlighter
{
public:
    using Highlighter::formatForCategory;

    // Goes up by one for each line highlighted. Tests set it to 0 just before an edit to learn how
    // many lines that edit caused to be highlighted again.
    int calls = 0;

    // A long document's full pass ends in slices from the event loop.
    void rehighlightAll()
    {
        // Counted from the present value, so it also works on a highlighter that has run before:
        // with 5 calls made and 3 lines, it waits for 8. The target is taken before rehighlight(),
        // which may already do some or all of the calls.
        const int target = calls + document()->blockCount();
        rehighlight();
        // Bounds the wait if the calls stop coming. Expiry is not reported here; a caller that
        // cares compares calls with the block count, as realSamplesFinish() does.
        QDeadlineTimer deadline(60000);
        while (calls < target && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }

protected:
    void highlightBlock(const QString &text) override
    {
        ++calls;
        Highlighter::highlightBlock(text);
    }
};

// The styles the inline rules refer to by name. "Coloured" and "Thin" change one property of a
// default style, to test how such changes are merged. The rule for "lost" names "Missing", which
// is deliberately not in this list; adding it would defeat the missing-item-data rows.
static const char kItemDatas[] =
    "<itemData name=\"Normal Text\" defStyleNum=\"dsNormal\"/>"
    "<itemData name=\"Keyword\" defStyleNum=\"dsKeyword\"/>"
    "<itemData name=\"Comment\" defStyleNum=\"dsComment\"/>"
    "<itemData name=\"String\" defStyleNum=\"dsString\"/>"
    "<itemData name=\"Function\" defStyleNum=\"dsFunction\"/>"
    "<itemData name=\"Coloured\" defStyleNum=\"dsNormal\" color=\"#ff0000\"/>"
    "<itemData name=\"Thin\" defStyleNum=\"dsKeyword\" bold=\"false\"/>";

// Wraps contexts into a complete definition, so a test writes just the part it is about. The list
// "keywords" holds if and else for the keyword rule; general takes extra elements such as the
// folding setting.
static QByteArray language(const QString &contexts, const QString &general = QString())
{
    // The three values go in through one arg() call, which replaces the markers in a single pass.
    // Chained calls would also replace the %1 that belongs to the heredoc rule "^%1$" inside the
    // contexts.
    return QString("<?xml version=\"1.0\"?>\n"
                   "<language name=\"T\" version=\"1\" kateversion=\"2.4\" section=\"Test\">"
                   "<highlighting><list name=\"keywords\"><item>if</item><item>else</item></list>"
                   "<contexts>%1</contexts><itemDatas>%2</itemDatas></highlighting>"
                   "<general>%3</general></language>\n")
        .arg(contexts, QLatin1String(kItemDatas), general)
        .toUtf8();
}

// Comments and preprocessor lines as in C, "((" ... "))" popping two contexts at
// once, and "<" ... ">" popping into another context.
static const char kMainContexts[] =
    "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
    "  <DetectChar attribute=\"Function\" context=\"Preprocessor\" char=\"#\" firstNonSpace=\"true\"/>"
    "  <Detect2Chars attribute=\"Comment\" context=\"Comment\" char=\"/\" char1=\"*\" beginRegion=\"Comment\"/>"
    "  <DetectChar attribute=\"String\" context=\"String\" char=\"&quot;\"/>"
    "  <DetectChar attribute=\"Function\" context=\"Outer\" char=\"(\"/>"
    "  <DetectChar attribute=\"Function\" context=\"Tag\" char=\"&lt;\"/>"
    "  <DetectChar attribute=\"Function\" context=\"#stay\" char=\"{\" beginRegion=\"Brace\"/>"
    "  <DetectChar attribute=\"Function\" context=\"#stay\" char=\"}\" endRegion=\"Brace\"/>"
    "  <StringDetect attribute=\"Coloured\" context=\"#stay\" String=\"red\"/>"
    "  <StringDetect attribute=\"Thin\" context=\"#stay\" String=\"thin\"/>"
    "  <StringDetect attribute=\"Missing\" context=\"#stay\" String=\"lost\"/>"
    "  <WordDetect attribute=\"Keyword\" context=\"#stay\" String=\"word\"/>"
    "  <keyword attribute=\"Keyword\" context=\"#stay\" String=\"keywords\"/>"
    "</context>"
    "<context name=\"Comment\" attribute=\"Comment\" lineEndContext=\"#stay\">"
    "  <Detect2Chars attribute=\"Comment\" context=\"#pop\" char=\"*\" char1=\"/\" endRegion=\"Comment\"/>"
    "  <StringDetect attribute=\"Comment\" context=\"#stay\" String=\"END\" endRegion=\"Brace\"/>"
    "</context>"
    "<context name=\"String\" attribute=\"String\" lineEndContext=\"#pop\">"
    "  <DetectChar attribute=\"String\" context=\"#pop\" char=\"&quot;\"/>"
    "</context>"
    "<context name=\"Preprocessor\" attribute=\"Function\" lineEndContext=\"#pop\">"
    "  <LineContinue attribute=\"Function\" context=\"#stay\"/>"
    "</context>"
    "<context name=\"Outer\" attribute=\"Function\" lineEndContext=\"#stay\">"
    "  <DetectChar attribute=\"Function\" context=\"Inner\" char=\"(\"/>"
    "</context>"
    "<context name=\"Inner\" attribute=\"Function\" lineEndContext=\"#stay\">"
    "  <Detect2Chars attribute=\"Function\" context=\"#pop#pop\" char=\")\" char1=\")\"/>"
    "</context>"
    "<context name=\"Tag\" attribute=\"Function\" lineEndContext=\"#stay\">"
    "  <DetectChar attribute=\"Function\" context=\"#pop!After\" char=\"&gt;\"/>"
    "</context>"
    "<context name=\"After\" attribute=\"Keyword\" lineEndContext=\"#stay\">"
    "  <DetectChar attribute=\"Function\" context=\"#pop\" char=\";\"/>"
    "</context>";

// Heredocs: the marker after "<<" ends the body when it stands alone on a line.
static const char kHeredocContexts[] =
    "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
    "  <RegExpr attribute=\"Keyword\" context=\"Heredoc\" String=\"&lt;&lt;(\\S+)\"/>"
    "</context>"
    "<context name=\"Heredoc\" attribute=\"String\" lineEndContext=\"#stay\" dynamic=\"true\">"
    "  <RegExpr attribute=\"Keyword\" context=\"#pop\" String=\"^%1$\" dynamic=\"true\"/>"
    "</context>";

// The _data slot of a test fills its table and the slot itself runs once per row. The document,
// highlighter and definition belong to the current row; the plugin manager, the messages and the
// registration flag last for the whole run.
class tst_Highlighter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void states_data();
    void states();
    void statesStableInsideComment();
    void continuationFollowsEdits();
    void continuationSkipsLineEndInstruction();
    void continuationEndsForTheLinesAfter();
    void parenthesesOfEachLine();
    void errorsStopHighlighting_data();
    void errorsStopHighlighting();
    void formats_data();
    void formats();
    void childRulesTakeTheirParentsFormat();
    void folding_data();
    void folding();
    void foldingAfterEdits();
    void endsOnLoopingDefinitions_data();
    void endsOnLoopingDefinitions();
    void workGrowsLinearly_data();
    void workGrowsLinearly();
    void realDefinitionsByMimeTypeAndName_data();
    void realDefinitionsByMimeTypeAndName();
    void shippedDefinitionsUseKnownStyles();
    void realSamplesFinish_data();
    void realSamplesFinish();
    void realSampleFormats_data();
    void realSampleFormats();

private:
    // False means the definition did not parse; the reason goes out as a warning. In that case no
    // new document or highlighter is made, so callers wrap the call in QVERIFY or return early.
    bool highlight(const QByteArray &xml, const QString &text);
    QString statePattern() const;
    QString generalMessages() const { return m_messages->text(); }
    bool registerRealDefinitions();
    bool highlightFile(const QString &fileName, QString *definitionId);
    QByteArray formatDump() const;

    // Declared first and therefore destroyed last: the settings file and the user definition
    // folder given to the plugin manager lie in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<TestLib::GeneralMessages> m_messages;
    std::unique_ptr<QTextDocument> m_document;
    // Declared after m_document, so that it is destroyed before the document it is attached to.
    // cleanup() keeps the same order.
    std::unique_ptr<TestHighlighter> m_highlighter;
    DefinitionPtr m_definition;
    TabSettings m_tabSettings;
    // Set once the manager has announced its files. cleanup() leaves it alone, so later rows and
    // tests skip the registration.
    bool m_registered = false;
};

// Order matters: the test mode comes before anything asks for a standard path, and the settings
// are filled before the plugin manager gets them, so that whoever reads them finds the folders of
// this run and not those of the user's own setup.
void tst_Highlighter::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // An existing but empty folder for user definitions, so the definitions that turn up come from
    // the fallback location.
    QVERIFY(QDir().mkpath(m_dir.filePath("user")));
    m_pluginManager.reset(new PluginManager);
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath", m_dir.filePath("user"));
    // The definitions the build copies into the test tree, read in place.
    settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath",
                       Core::ICore::resourcePath() + "/generic-highlighter");
    settings->setValue("TextHighlighterSettings/UseFallbackLocation", true);
    PluginManager::setSettings(settings);
    m_messages.reset(new TestLib::GeneralMessages);
}

// Ends the message capture while the plugin manager is still there; the manager itself goes with
// the fixture.
void tst_Highlighter::cleanupTestCase()
{
    m_messages.reset();
}

// Runs after each data row, failed ones included, so no row sees the document of the one before.
// The highlighter goes first because it is attached to the document and its default context came
// from the definition.
void tst_Highlighter::cleanup()
{
    m_highlighter.reset();
    m_document.reset();
    m_definition.reset();
}

// Highlights the text with the definition, synchronously.
bool tst_Highlighter::highlight(const QByteArray &xml, const QString &text)
{
    // A fresh definition per call, since parse() fills the object it is given. The member keeps it
    // alive for as long as the highlighter may use its contexts.
    m_definition.reset(new HighlightDefinition);
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (!HighlightDefinitionHandler::parse(&buffer, m_definition, nullptr, &error)) {
        qWarning("definition: %s", qPrintable(error));
        return false;
    }
    m_document.reset(new QTextDocument);
    // The document takes ownership of its layout, hence the bare new. The helpers read formats,
    // brackets and folding through TextDocumentLayout, so the default layout would not do.
    m_document->setDocumentLayout(new TextDocumentLayout(m_document.get()));
    m_document->setPlainText(text);
    m_highlighter.reset(new TestHighlighter);
    m_highlighter->setTabSettings(m_tabSettings);
    m_highlighter->setDefaultContext(m_definition->initialContext());
    // Attached last: tab settings and default context are in place before any line can be
    // highlighted. The tab settings matter for definitions that fold by indentation.
    m_highlighter->setDocument(m_document.get());
    m_highlighter->rehighlightAll();
    return true;
}

// The observable state of each line: "0", "1", "2", or a letter for a
// persistent state (equal letters for equal states), "-" for none.
QString tst_Highlighter::statePattern() const
{
    QStringList pattern;
    QList<int> persistent;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const int state = block.userState();
        // Only the low 12 bits are the state; what lies above them is kept out of the comparison.
        // State 0x1003 and state 3 therefore get the same letter.
        const int observable = state & 0xFFF;
        // Tested on the unmasked value: -1 masked gives 4095, which would pass for a persistent
        // state and get a letter.
        if (state == -1) {
            pattern.append("-");
        } else if (observable < 3) {
            pattern.append(QString::number(observable));
        } else {
            if (!persistent.contains(observable))
                persistent.append(observable);
            // With more than 26 states this runs on past "Z" into other characters. The row with
            // thousands of states compares just the two ends of its pattern.
            pattern.append(QString(QChar('A' + persistent.indexOf(observable))));
        }
    }
    return pattern.join(' ');
}

// In the expected patterns 0 is a line that ends in the default context, 1 a line whose last
// character continues it, and 2 a line that was continued into but does not continue itself. Hence
// "1 1 2 0" for two backslashes in a row.
void tst_Highlighter::states_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "a\nb" << "0 0";
    QTest::newRow("comment-left-on-its-line") << "a /* b */ c\nd" << "0 0";
    QTest::newRow("open-comment-persists") << "a /* b\nc\nd */ e\nf" << "A A 0 0";
    // Both comments leave the same contexts open, so they share one state. Were a new state made
    // for each opening, this would read "A 0 B 0".
    QTest::newRow("two-comments-one-state") << "/* a\n*/\n/* b\nc */" << "A 0 A 0";
    QTest::newRow("string-ends-at-line-end") << "\"abc\nd" << "0 0";
    QTest::newRow("continuation") << "#define a \\\nb\nc" << "1 2 0";
    QTest::newRow("continuation-chain") << "#define a \\\nb \\\nc\nd" << "1 1 2 0";
    // The backslash continues a line just as its last character. Here text follows it, so the
    // preprocessor context is popped at the line end.
    QTest::newRow("backslash-not-last") << "#define a \\ b\nc" << "0 0";
    // "((" enters Outer and then Inner; "))" in the second line leaves both through "#pop#pop", so
    // z is back in Normal. The next row enters Outer alone, which has no rule to leave it, and
    // stays there to the end.
    QTest::newRow("pop-pop") << "((x\ny))z\nw" << "A 0 0";
    QTest::newRow("one-pop-short") << "(x\ny\nz" << "A A A";
    // ">" takes Tag off and puts After in its place. The first line therefore ends in After, and
    // the ";" of the second line needs just one pop to reach the default context.
    QTest::newRow("pop-then-enter") << "<a>b\nc;\nd" << "A 0 0";
    QTest::newRow("pop-then-enter-stays") << "<a>b\nc\nd;" << "A A 0";
}

void tst_Highlighter::states()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The message text accumulates over the whole run, so a test compares it with its own starting
    // point instead of expecting it to be empty.
    const QString before = generalMessages();
    QVERIFY(highlight(language(kMainContexts), text));
    QCOMPARE(statePattern(), expected);
    QCOMPARE(generalMessages(), before);
}

void tst_Highlighter::statesStableInsideComment()
{
    QVERIFY(highlight(language(kMainContexts), "a\nb\n/* c\nd\ne"));
    QCOMPARE(statePattern(), QString("0 0 A A A"));

    // Typing inside the comment ends the line in the state it had.
    m_highlighter->calls = 0;
    // Block numbers count from 0, so this is the line "d" inside the comment. It becomes "xd" and
    // still ends in A, which is why the line after it is not visited.
    QTextCursor cursor(m_document->findBlockByNumber(3));
    cursor.insertText("x");
    QCOMPARE(m_highlighter->calls, 1);

    // Closing it runs on while the lines change their state.
    m_highlighter->calls = 0;
    cursor = QTextCursor(m_document->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" */");
    // Three calls: the edited line, which now ends in 0 instead of A, and the two below it, which
    // change from A to 0 in turn.
    QCOMPARE(m_highlighter->calls, 3);
    QCOMPARE(statePattern(), QString("0 0 0 0 0"));

    // An opening at the top stops at the first line that ends as before.
    m_highlighter->calls = 0;
    cursor = QTextCursor(m_document->firstBlock());
    cursor.insertText("/*");
    QCOMPARE(m_highlighter->calls, 3);
    QCOMPARE(statePattern(), QString("A A 0 0 0"));
}

void tst_Highlighter::continuationFollowsEdits()
{
    QVERIFY(highlight(language(kMainContexts), "#define a \\\nb\nc"));
    QCOMPARE(statePattern(), QString("1 2 0"));

    QTextCursor cursor(m_document->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    // Takes away the trailing backslash. The first line goes from 1 to 0, and the second has to
    // follow from 2 to 0 although its own text did not change.
    cursor.deletePreviousChar();
    QCOMPARE(statePattern(), QString("0 0 0"));

    // The cursor still stands at the end of the first line, so this restores the original text and
    // has to restore the original states too.
    cursor.insertText("\\");
    QCOMPARE(statePattern(), QString("1 2 0"));
}

// A line that continues keeps its context for the next line: its context's
// line-end instruction waits for the line that does not continue.
void tst_Highlighter::continuationSkipsLineEndInstruction()
{
    // Macro has the line-end instruction "Rest". The first line continues, so b is still read in
    // Macro; b does not continue, so the instruction runs at its end and c is read in Rest. Both
    // lines end with Rest on the stack, hence the same letter.
    const QString contexts =
        "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
        "  <DetectChar attribute=\"Function\" context=\"Macro\" char=\"#\"/>"
        "</context>"
        "<context name=\"Macro\" attribute=\"Function\" lineEndContext=\"Rest\">"
        "  <LineContinue attribute=\"Function\" context=\"#stay\"/>"
        "</context>"
        "<context name=\"Rest\" attribute=\"Comment\" lineEndContext=\"#stay\"/>";
    QVERIFY(highlight(language(contexts), "#a \\\nb\nc"));
    QCOMPARE(statePattern(), QString("1 A A"));
}

static QTextCharFormat formatAt(const QTextBlock &block, int position, bool *found);

// A line that continues a continued line: when the first one stops
// continuing, the second still continues, but into other contexts, so the
// line after it is highlighted again.
void tst_Highlighter::continuationEndsForTheLinesAfter()
{
    const QString contexts =
        "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
        "  <DetectChar attribute=\"Function\" context=\"Macro\" char=\"#\"/>"
        "  <LineContinue attribute=\"Normal Text\" context=\"#stay\"/>"
        "</context>"
        "<context name=\"Macro\" attribute=\"Function\" lineEndContext=\"#pop\">"
        "  <LineContinue attribute=\"Function\" context=\"#stay\"/>"
        "</context>";
    // Both contexts have a LineContinue rule, so the second line ends in 1 whether it was read in
    // Macro or in Normal. Macro formats its text as Function and Normal leaves it plain, which
    // makes the format of c show which one it was read in.
    QVERIFY(highlight(language(contexts), "#a \\\nb \\\nc"));
    QCOMPARE(statePattern(), QString("1 1 2"));
    bool found = false;
    formatAt(m_document->lastBlock(), 0, &found);
    QVERIFY(found);

    QTextCursor cursor(m_document->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.deletePreviousChar();
    // The last two entries are the same as before the edit. A pass that compared no more than
    // these numbers would stop at the second line and leave c with its old format, which is what
    // the check after this one catches.
    QCOMPARE(statePattern(), QString("0 1 2"));
    formatAt(m_document->lastBlock(), 0, &found);
    QVERIFY(!found);
}

// Every bracket of a line, in text order and whatever its format; a line
// that loses its brackets loses its list.
void tst_Highlighter::parenthesesOfEachLine()
{
    // The "{" inside the string counts as well. Positions are offsets in the line: "(" at 1, "["
    // at 3, "]" at 5, ")" at 6 and the quoted "{" at 9.
    QVERIFY(highlight(language(kMainContexts), "f(a[1]) \"{\"\n}\n(x)"));
    const auto describe = [](const QTextBlock &block) {
        QStringList parts;
        for (const Parenthesis &parenthesis : TextDocumentLayout::parentheses(block)) {
            parts.append(QString("%1%2%3").arg(parenthesis.type == Parenthesis::Opened ? "o" : "c")
                             .arg(parenthesis.chr).arg(parenthesis.pos));
        }
        return parts.join(' ');
    };
    QCOMPARE(describe(m_document->firstBlock()), QString("o(1 o[3 c]5 c)6 o{9"));
    QCOMPARE(describe(m_document->findBlockByNumber(1)), QString("c}0"));
    QTextCursor cursor(m_document->findBlockByNumber(2));
    // The selection spans the whole line, so the insertion replaces "(x)" by "x" in one edit and
    // no bracket is left.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText("x");
    QCOMPARE(describe(m_document->findBlockByNumber(2)), QString());
}

// Each definition has a rule on "x" that leads nowhere, by popping more contexts than there are or
// by naming one that does not exist, and a harmless rule on "k" that shows whether highlighting
// still works.
void tst_Highlighter::errorsStopHighlighting_data()
{
    QTest::addColumn<QString>("contexts");
    QTest::addColumn<QString>("message");

    QTest::newRow("pop-beyond-bottom")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
           "<DetectChar attribute=\"Keyword\" context=\"#pop#pop\" char=\"x\"/>"
           "<DetectChar attribute=\"Keyword\" context=\"#stay\" char=\"k\"/></context>"
        << "Generic highlighter error: Reached empty context.";
    QTest::newRow("missing-context")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
           "<DetectChar attribute=\"Keyword\" context=\"Missing\" char=\"x\"/>"
           "<DetectChar attribute=\"Keyword\" context=\"#stay\" char=\"k\"/></context>"
        << "Generic highlighter error: Name \"Missing\" not found.";
}

void tst_Highlighter::errorsStopHighlighting()
{
    QFETCH(QString, contexts);
    QFETCH(QString, message);
    const QString before = generalMessages();
    // The first line is highlighted before the error, the second runs into it at "x", and the
    // third comes after it. Its two blanks show what is still marked then.
    QVERIFY(highlight(language(contexts), "k\nax\nk  k"));
    // Takes just the text added since the snapshot, so the message has to appear once and alone.
    QCOMPARE(generalMessages().mid(before.size()).trimmed(), message);

    const QTextCharFormat keyword = m_highlighter->formatForCategory(2);
    const QTextBlock first = m_document->firstBlock();
    QCOMPARE(TextDocumentLayout::formats(first).size(), 1);
    QCOMPARE(TextDocumentLayout::formats(first).first().format, keyword);
    // Broken from then on: only white space is marked.
    const QVector<QTextLayout::FormatRange> last
        = TextDocumentLayout::formats(m_document->lastBlock());
    // The two blanks form one range starting at 1; neither "k" of this line has a format any more,
    // though the rule for it matched in the first line.
    QCOMPARE(last.size(), 1);
    QCOMPARE(last.first().start, 1);
    QCOMPARE(last.first().format, m_highlighter->formatForCategory(1));

    // Highlighting again reports nothing more.
    const QString after = generalMessages();
    m_highlighter->rehighlight();
    QCOMPARE(generalMessages(), after);
}

// The category is the number given to formatForCategory(). The rows tie the numbers to styles: 2
// goes with keywords, 4 with comments, 9 with strings and 1 with white space.
void tst_Highlighter::formats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("category"); // -1: no format
    QTest::addColumn<int>("weight");   // -1: as the category's

    QTest::newRow("keyword") << "x if y" << 2 << 2 << -1;
    QTest::newRow("no-keyword") << "x iff y" << 2 << -1 << -1;
    QTest::newRow("comment") << "a /* b */" << 5 << 4 << -1;
    QTest::newRow("string") << "a \"b\"" << 3 << 9 << -1;
    // A colour on top of the normal style does not count: the text stays without any format, like
    // other normal text.
    QTest::newRow("normal-style-with-colour") << "red" << 0 << -1 << -1;
    QTest::newRow("keyword-not-bold") << "thin" << 0 << 2 << int(QFont::Normal);
    // An unknown item data leaves the matched text plain and does not stop the line; the row after
    // this one checks that the keyword behind it is still found.
    QTest::newRow("missing-item-data") << "lost if" << 0 << -1 << -1;
    QTest::newRow("after-missing-item-data") << "lost if" << 5 << 2 << -1;
    QTest::newRow("word-detect") << "a word" << 3 << 2 << -1;
    QTest::newRow("word-detect-at-line-end") << "word" << 0 << 2 << -1;
    QTest::newRow("word-detect-not-in-word") << "swordy" << 2 << -1 << -1;
    QTest::newRow("word-detect-not-before-letter") << "words" << 0 << -1 << -1;
    // White space gets its own category even within a string or a comment, so the surrounding
    // range is split around it.
    QTest::newRow("space-in-string") << "\"a b\"" << 2 << 1 << -1;
    QTest::newRow("tab-in-comment") << "/*\t*/" << 2 << 1 << -1;
}

// Returns the format of the first range covering the position. The flag tells "no range here"
// apart from a range with a default format, which the return value alone could not. It has to
// point to a bool.
static QTextCharFormat formatAt(const QTextBlock &block, int position, bool *found)
{
    *found = false;
    const QVector<QTextLayout::FormatRange> ranges = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &range : ranges) {
        // Ranges are half open: start 2 with length 2 covers offsets 2 and 3, not 4.
        if (position >= range.start && position < range.start + range.length) {
            *found = true;
            return range.format;
        }
    }
    return QTextCharFormat();
}

void tst_Highlighter::formats()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, category);
    QFETCH(int, weight);
    QVERIFY(highlight(language(kMainContexts), text));
    bool found = false;
    const QTextCharFormat format = formatAt(m_document->firstBlock(), position, &found);
    if (category < 0) {
        QVERIFY2(!found, qPrintable(format.foreground().color().name()));
        return;
    }
    QVERIFY(found);
    QTextCharFormat expected = m_highlighter->formatForCategory(category);
    // Guards the comparison below. If the category had an empty format, text highlighted with an
    // empty format would compare equal and prove nothing.
    QVERIFY(expected != QTextCharFormat());
    // For item data that overrides the weight: the rest of the format still has to be that of the
    // category.
    if (weight >= 0)
        expected.setFontWeight(weight);
    QCOMPARE(format, expected);
}

// Writes one entry per line so that a whole document's folding compares as one string. "?" stands
// for a line without user data, which keeps the entries aligned with the lines.
static QString foldingPattern(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const TextBlockUserData *data = TextDocumentLayout::testUserData(block);
        if (!data) {
            lines.append("?");
            continue;
        }
        lines.append(QString::number(data->foldingIndent())
                     + (data->foldingStartIncluded() ? "s" : "")
                     + (data->foldingEndIncluded() ? "e" : ""));
    }
    return lines.join(' ');
}

// A child's text is covered by its parent's format, and a look-ahead parent
// formats nothing, its children neither.
void tst_Highlighter::childRulesTakeTheirParentsFormat()
{
    // In "xa yz" the x is matched by the look-ahead parent and its child, yet must have no format.
    // The y is matched by the second parent and the z by its child, so offsets 3 and 4 both have
    // to show Function and not String.
    const QString contexts =
        "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
        "  <DetectChar attribute=\"Keyword\" context=\"#stay\" char=\"x\" lookAhead=\"true\">"
        "    <DetectChar attribute=\"String\" context=\"#stay\" char=\"x\"/></DetectChar>"
        "  <DetectChar attribute=\"Function\" context=\"#stay\" char=\"y\">"
        "    <DetectChar attribute=\"String\" context=\"#stay\" char=\"z\"/></DetectChar>"
        "</context>";
    QVERIFY(highlight(language(contexts), "xa yz"));
    bool found = false;
    formatAt(m_document->firstBlock(), 0, &found);
    QVERIFY(!found);
    const QTextCharFormat function = m_highlighter->formatForCategory(12);
    QCOMPARE(formatAt(m_document->firstBlock(), 3, &found), function);
    QVERIFY(found);
    QCOMPARE(formatAt(m_document->firstBlock(), 4, &found), function);
    QVERIFY(found);
}

// Makes one edit with a cursor of its own, so each call sets off a separate highlighting of the
// line. Without atEnd the text goes in at the start of the line.
static void typeAt(QTextDocument *document, int blockNumber, bool atEnd, const QString &text)
{
    QTextCursor cursor(document->findBlockByNumber(blockNumber));
    if (atEnd)
        cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(text);
}

void tst_Highlighter::folding_data()
{
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("text");
    // Per line: the folding indent, then "s" for foldingStartIncluded and
    // "e" for foldingEndIncluded.
    QTest::addColumn<QString>("expected");

    QTest::newRow("brace-first-on-line")
        << "" << "a\n{\nb\n}\nc" << "0e 1se 1e 1e 0e";
    // The middle line closes one region and opens another, so it sits at 0 between two bodies at
    // 1. The body line before it has no "e", unlike the last body line, whose closing brace stands
    // alone.
    QTest::newRow("else-between-braces")
        << "" << "a\n{\nb\n} else {\nc\n}\nd" << "0e 1se 1 0e 1e 1e 0e";
    QTest::newRow("comment-region")
        << "" << "a /* b\nc\nd */\ne" << "0e 1e 1e 0e";
    // Two regions are open on the second line, Brace below and Comment on top. END would end
    // Brace, which is not on top, so the line keeps depth 2; the comment's own end then brings the
    // next line to 1.
    QTest::newRow("end-region-not-on-top-ignored")
        << "" << "{ /* a\nEND b */\nc\n}\nd" << "0e 2e 1e 1e 0e";
    // Here the indent is the column of the text. The blank line between two lines at 4 counts as
    // 4, the one between 4 and 0 counts as 0.
    QTest::newRow("indentation")
        << "<folding indentationsensitive=\"1\"/>"
        << "a\n    b\n\n    c\n\nd" << "0e 4e 4e 4e 0e 0e";
    // The same rule for runs: both blanks between b and c read 4, both before d read 0, and so do
    // the blank lines at the end of the document.
    QTest::newRow("indentation-blank-runs")
        << "<folding indentationsensitive=\"1\"/>"
        << "a\n    b\n\n\n    c\n\n\nd\n\n" << "0e 4e 4e 4e 4e 0e 0e 0e 0e 0e";
}

void tst_Highlighter::folding()
{
    QFETCH(QString, general);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QVERIFY(highlight(language(kMainContexts, general), text));
    QCOMPARE(foldingPattern(*m_document), expected);
}

// Highlighting the first line again does not open its regions twice.
void tst_Highlighter::foldingAfterEdits()
{
    QVERIFY(highlight(language(kMainContexts), "{\na\n}\n} x\nb"));
    // The second "}" has no open region left, and the depth stays at 0 instead of going below it.
    // The opening brace is on the document's first line, which reads "0e" where a brace line
    // further down reads "1se".
    QCOMPARE(foldingPattern(*m_document), QString("0e 1e 1e 0e 0e"));
    // These edits leave the braces alone, so the pattern must not change. If the first line added
    // its region to the one it had opened already, the lines below would read depth 2.
    typeAt(m_document.get(), 0, true, " ");
    typeAt(m_document.get(), 1, false, "x");
    typeAt(m_document.get(), 2, true, " ");
    typeAt(m_document.get(), 3, true, "y");
    QCOMPARE(foldingPattern(*m_document), QString("0e 1e 1e 0e 0e"));
}

// Each definition can return to the same context at the same offset, or grow without limit, unless
// the engine sees to it that it moves on. The tests check that the work ends, and where the
// outcome is known, in which states.
void tst_Highlighter::endsOnLoopingDefinitions_data()
{
    QTest::addColumn<QString>("contexts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstStates"); // of the first lines; empty: not checked
    QTest::addColumn<QString>("lastStates");  // of the last lines

    const QString longLine = QString(2000, 'a');
    // No rule matches "a", and the fall-through leads back to the same context without consuming a
    // character, so nothing would have changed for the next attempt.
    QTest::newRow("self-fallthrough")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\""
           " fallthrough=\"true\" fallthroughContext=\"#stay\">"
           "<DetectChar attribute=\"Keyword\" context=\"#stay\" char=\"k\"/></context>"
        << "abc\nk" << "0 0" << "";
    // Two contexts take part: Normal falls through into Other, Other pops back to Normal, and the
    // offset is the same after the whole round. Comparing just one step with the next would not
    // notice it.
    QTest::newRow("fallthrough-round-a-loop")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\""
           " fallthroughContext=\"Other\"/>"
           "<context name=\"Other\" attribute=\"Normal Text\" lineEndContext=\"#stay\""
           " fallthroughContext=\"#pop\"/>"
        << "abc\ndef" << "" << "";
    QTest::newRow("fallthrough-pushing-itself")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\""
           " fallthroughContext=\"Normal\"/>"
        << longLine + "\n" + longLine << "" << "";
    // The stack stops growing at a bound: the first line ends in the state
    // of that stack, and popping it empties it on the next line.
    QTest::newRow("fallthrough-pushing-without-end")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\""
           " fallthroughContext=\"Normal\">"
           "<DetectChar attribute=\"Keyword\" context=\"#pop\" char=\"b\"/></context>"
        << longLine + "\n" + QString(600, 'b') << "A 0" << "";
    // The rule matches but, being a look-ahead, consumes nothing, and "#stay" keeps the context,
    // so it would match at the same offset again.
    QTest::newRow("look-ahead-staying")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
           "<DetectChar attribute=\"Keyword\" context=\"#stay\" char=\"a\" lookAhead=\"true\"/>"
           "</context>"
        << "aaa\nbab" << "0 0" << "";
    QTest::newRow("empty-string-staying")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
           "<StringDetect attribute=\"Keyword\" context=\"#stay\" String=\"\"/></context>"
        << "abc" << "0" << "";
    // Like the row before, but the context does change with each match, from Normal to Other and
    // back, while the offset stands still.
    QTest::newRow("look-ahead-switching-back-and-forth")
        << "<context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">"
           "<DetectChar attribute=\"Keyword\" context=\"Other\" char=\"a\" lookAhead=\"true\"/>"
           "</context>"
           "<context name=\"Other\" attribute=\"Normal Text\" lineEndContext=\"#pop\">"
           "<DetectChar attribute=\"Keyword\" context=\"#pop\" char=\"a\" lookAhead=\"true\"/>"
           "</context>"
        << "aaa\nb" << "0 0" << "";

    // Each heredoc has its own marker, so each needs a state of its own, and 5000 of them are more
    // than the 4096 values of 12 bits. The first ones get letters; the last four entries are the
    // last heredoc and the empty line after the final line break.
    QString heredocs;
    for (int i = 0; i < 5000; ++i)
        heredocs += QString("x <<EOF%1\nbody %1\nEOF%1\n").arg(i);
    // Past the last persistent state a heredoc no longer carries over to its body.
    QTest::newRow("5000-heredocs")
        << QString(kHeredocContexts) << heredocs << "A A 0 B B 0" << "0 0 0 0";
    // The marker is itself a regular expression. Put into "^%1$" unescaped, it would backtrack
    // over the 40 letters an exponential number of times; taken literally, it fails on that line
    // at once and matches the third line.
    QTest::newRow("heredoc-marker-is-literal")
        << QString(kHeredocContexts)
        << "x <<(a+)+$\n" + QString(40, 'a') + "b\n(a+)+$\ny" << "A A 0 0" << "";
}

void tst_Highlighter::endsOnLoopingDefinitions()
{
    QFETCH(QString, contexts);
    QFETCH(QString, text);
    QFETCH(QString, firstStates);
    QFETCH(QString, lastStates);
    const QString before = generalMessages();
    {
        // The scope covers the highlighting alone. Its end stops the watchdog before the
        // comparisons run.
        Watchdog watchdog(QTest::currentDataTag(), kWatchdogMs);
        QVERIFY(highlight(language(contexts), text));
    }
    QCOMPARE(generalMessages(), before);
    // Compares as many characters as the expectation has. That lines up with whole entries, since
    // each entry in these expectations is one character.
    if (!firstStates.isEmpty())
        QCOMPARE(statePattern().left(firstStates.size()), firstStates);
    if (!lastStates.isEmpty())
        QCOMPARE(statePattern().right(lastStates.size()), lastStates);
    // Nothing folds here: a state past the observable bits would read as depth.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.userState() >= 0 && block.userState() < 4096,
                 qPrintable(QString::number(block.userState())));
}

// CPU time of this thread, which other processes on the machine do not add to.
static qint64 threadCpuNanoseconds()
{
    // Measures just the calling thread, which fits because the highlighting runs here, including
    // the slices that rehighlightAll() fetches from the event loop.
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Widened before the multiplication, so that the product is computed in 64 bits whatever the
    // width of tv_sec.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The unit is repeated into one long line, or into many lines when it is a line break. Each text
// offers a match start at every offset and never the end that the rule looks for.
void tst_Highlighter::workGrowsLinearly_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("unit"); // repeated into the text

    QTest::newRow("range-never-closed")
        << "<RangeDetect attribute=\"String\" context=\"#stay\" char=\"(\" char1=\")\"/>" << "" << "(";
    // Each zero could begin a float, but no point or exponent follows. Scanning all digits from
    // every offset to find that out would be quadratic.
    QTest::newRow("float-over-zeros")
        << "<Float attribute=\"Keyword\" context=\"#stay\"/>"
           "<Int attribute=\"Keyword\" context=\"#stay\"/>" << "" << "0";
    QTest::newRow("expression-never-ending")
        << "<RegExpr attribute=\"String\" context=\"#stay\" String=\"a[a-z]*b\"/>" << "" << "a";
    // "[[]" is a class the start of a match is not worked out for: the rule searches.
    QTest::newRow("searched-expression-never-ending")
        << "<RegExpr attribute=\"String\" context=\"#stay\" String=\"a[a-z]*b|[[]\"/>" << "" << "a";
    // Each blank line is folded by the lines around its run.
    QTest::newRow("blank-lines-folded-by-indentation")
        << "" << "<folding indentationsensitive=\"1\"/>" << "\n";
}

// A long line, or many lines: rules that look for where their match ends
// must not look again from every offset, nor let the regular expressions do
// so, and folding must not walk a run of lines again for each of them.
void tst_Highlighter::workGrowsLinearly()
{
    QFETCH(QString, rules);
    QFETCH(QString, general);
    QFETCH(QString, unit);
    const QByteArray xml = language("<context name=\"Normal\" attribute=\"Normal Text\""
                                    " lineEndContext=\"#stay\">" + rules + "</context>",
                                    general);
    // Times the whole helper, parsing included, three times and keeps the least, since
    // disturbances can add time but not take it away. A measured time is raised to at least 1, so
    // that a result below that can mean nothing but a failed parse.
    const auto work = [&](int length) {
        qint64 best = LLONG_MAX;
        for (int run = 0; run < 3; ++run) {
            const qint64 start = threadCpuNanoseconds();
            // The explicit type is needed: all returns of a lambda without a declared return type
            // have to agree, and a plain -1 would be an int beside the qint64 below.
            if (!highlight(xml, unit.repeated(length)))
                return qint64(-1);
            best = qMin(best, qMax<qint64>(threadCpuNanoseconds() - start, 1));
        }
        return best;
    };
    // The sizes differ by a factor of 16. Linear work gives a ratio near 16, purely quadratic work
    // one near 256; the limit of 48 leaves linear work three times its share for noise.
    const qint64 small = work(2000);
    const qint64 large = work(32000);
    QVERIFY(small > 0 && large > 0);
    // Sixteen times the text; a scan to its end from every offset or line
    // makes it some hundred times the work.
    QVERIFY2(large < 48 * small, qPrintable(QString("%1 / %2").arg(large).arg(small)));
}

// Registers the definitions once per run. After a timeout the flag stays false, so the next test
// tries again instead of going on without definitions.
bool tst_Highlighter::registerRealDefinitions()
{
    if (m_registered)
        return true;
    // The spy has to exist before the registration starts. wait() runs the event loop and sees
    // signals that arrive meanwhile, so this relies on the announcement coming after the call has
    // returned.
    QSignalSpy spy(Manager::instance(), &Manager::highlightingFilesRegistered);
    Manager::instance()->registerHighlightingFiles();
    m_registered = spy.wait(30000);
    return m_registered;
}

// A row gives either a MIME type or a file path and leaves the other empty, so that one way of
// finding the definition is tested at a time. Positions are offsets in the first line; 28 is the
// "d" of "done", inside the comment.
void tst_Highlighter::realDefinitionsByMimeTypeAndName_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("registerAgain"); // the manager drops its definitions

    QTest::newRow("c++-by-mime-type")
        << "text/x-c++src" << "" << "C++" << "int main() { return 0; } // done" << 28 << 4
        << false;
    QTest::newRow("cmake-by-file-name")
        << "" << "/somewhere/CMakeLists.txt" << "CMake" << "# note\nproject(x)" << 2 << 4
        << false;
    QTest::newRow("c++-after-registering-again")
        << "text/x-c++src" << "" << "C++" << "int main() { return 0; } // done" << 28 << 4
        << true;
    // These have the newer default styles.
    QTest::newRow("c++-include") << "text/x-c++src" << "" << "C++" << "#include <vector>" << 2
                                 << 16 << false;
    QTest::newRow("c++-included-name") << "text/x-c++src" << "" << "C++" << "#include <vector>"
                                       << 11 << 16 << false;
    QTest::newRow("c++-define") << "text/x-c++src" << "" << "C++" << "#define N 1" << 2 << 16
                                << false;
    QTest::newRow("c++-for") << "text/x-c++src" << "" << "C++" << "for (;;) return 0;" << 1 << 2
                             << false;
    QTest::newRow("c++-return") << "text/x-c++src" << "" << "C++" << "for (;;) return 0;" << 10
                                << 2 << false;
    QTest::newRow("c++-const") << "text/x-c++src" << "" << "C++" << "const int n = 1;" << 2 << 2
                               << false;
    QTest::newRow("python-import") << "text/x-python" << "" << "Python" << "import os" << 1 << 16
                                   << false;
    QTest::newRow("c++-raw-string") << "text/x-c++src" << "" << "C++" << "auto s = R\"(x)\";" << 12
                                    << 9 << false;
}

void tst_Highlighter::realDefinitionsByMimeTypeAndName()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, filePath);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, category);
    QFETCH(bool, registerAgain);
    QVERIFY(registerRealDefinitions());

    const Utils::MimeType type = Utils::MimeDatabase().mimeTypeForName(mimeType);
    // An empty name yields an invalid type, which is right for rows that go by file name. For the
    // others an invalid type would mean the database lacks the type, and the row would test
    // something else.
    QVERIFY(mimeType.isEmpty() || type.isValid());
    m_document.reset(new QTextDocument);
    m_document->setDocumentLayout(new TextDocumentLayout(m_document.get()));
    m_document->setPlainText(text);
    m_highlighter.reset(new TestHighlighter);
    QString id;
    m_highlighter->setMimeType(type, filePath, &id);
    QVERIFY(!id.isEmpty());
    // The id is the path of the definition file, so its metadata can be read back to check that
    // the right language was picked.
    const DefinitionMetaDataPtr metaData = Manager::readDefinitionMetaData(QFileInfo(id));
    QVERIFY(metaData);
    QCOMPARE(metaData->name, name);

    // Happens between choosing the definition and attaching the document. The highlighter already
    // refers to its definition, and has to highlight with it even though the manager has let go of
    // it since.
    if (registerAgain) {
        QSignalSpy spy(Manager::instance(), &Manager::highlightingFilesRegistered);
        Manager::instance()->registerHighlightingFiles();
        QVERIFY(spy.wait(30000));
    }
    m_highlighter->setDocument(m_document.get());
    m_highlighter->rehighlight();
    bool found = false;
    const QTextCharFormat format = formatAt(m_document->firstBlock(), position, &found);
    QVERIFY(found);
    QVERIFY2(format == m_highlighter->formatForCategory(category), formatDump().constData());
}

// A default style the highlighter does not know draws as plain text.
void tst_Highlighter::shippedDefinitionsUseKnownStyles()
{
    const QDir folder(Core::ICore::resourcePath() + "/generic-highlighter");
    const QStringList files = folder.entryList({"*.xml"}, QDir::Files, QDir::Name);
    // Without a lower bound, a wrong or empty folder would pass the test with nothing checked.
    QVERIFY2(files.size() >= 300, qPrintable(folder.path()));
    QSet<QString> styles;
    QStringList unknown;
    for (const QString &file : files) {
        QFile definition(folder.filePath(file));
        QVERIFY(definition.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&definition);
        // atEnd() also turns true on a parse error, so a damaged file ends this loop early; the
        // hasError() check after it tells the two apart.
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement
                    || reader.name() != QLatin1String("itemData")) {
                continue;
            }
            const QString style = reader.attributes().value("defStyleNum").toString();
            styles.insert(style);
            // An item data without the attribute gives an empty string, which is not counted as
            // unknown. Findings are collected with their file, so one run names them all.
            if (!style.isEmpty() && !Highlighter::isKnownDefaultStyle(style))
                unknown.append(file + ": " + style);
        }
        QVERIFY2(!reader.hasError(), qPrintable(file + ": " + reader.errorString()));
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join('\n')));
    // Makes sure the scan really met the newer styles. If no file used them, the test above would
    // say nothing about whether the highlighter knows them.
    QVERIFY2(styles.contains("dsControlFlow") && styles.contains("dsPreprocessor"),
             qPrintable(QStringList(styles.values()).join(' ')));
}

void tst_Highlighter::realSamplesFinish_data()
{
    QTest::addColumn<QString>("fileName");
    const QDir samples{QString(kSamplesFolder)};
    const QStringList files = samples.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty())
        QTest::newRow("no-samples") << QString();
    // One row per file, named after it, so a failure or a watchdog message points straight at the
    // sample.
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << samples.filePath(file);
}

void tst_Highlighter::realSamplesFinish()
{
    QFETCH(QString, fileName);
    VORTANE_REQUIRE_TOOL(!fileName.isEmpty(), "libsyntax-highlight-engine-kate-perl");
    QVERIFY(registerRealDefinitions());

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_document.reset(new QTextDocument);
    m_document->setDocumentLayout(new TextDocumentLayout(m_document.get()));
    m_document->setPlainText(QString::fromUtf8(file.readAll()));
    m_highlighter.reset(new TestHighlighter);
    m_highlighter->setTabSettings(m_tabSettings);
    QString id;
    // Picks the definition by the file's MIME type and name; an id left empty means that none was
    // found, which skips the row.
    m_highlighter->setMimeType(Utils::MimeDatabase().mimeTypeForFile(fileName), fileName, &id);
    if (id.isEmpty())
        QSKIP("no definition serves this file");

    const QString before = generalMessages();
    {
        Watchdog watchdog(QFileInfo(fileName).fileName().toUtf8(), kWatchdogMs);
        m_highlighter->setDocument(m_document.get());
        m_highlighter->rehighlightAll();
    }
    // Shows that the full pass came to its end: had rehighlightAll() given up at its deadline,
    // there would be fewer calls than lines.
    QCOMPARE(m_highlighter->calls, m_document->blockCount());
    // Errors in a definition are printed as a warning and do not fail the row, since what is
    // tested here is that highlighting finishes.
    const QString errors = generalMessages().mid(before.size()).trimmed();
    if (!errors.isEmpty())
        qWarning("%s (%s): %s", qPrintable(QFileInfo(fileName).fileName()),
                 qPrintable(QFileInfo(id).fileName()), qPrintable(errors));
}

// Highlights the file with the definition that serves it; false when none does.
bool tst_Highlighter::highlightFile(const QString &fileName, QString *definitionId)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_document.reset(new QTextDocument);
    m_document->setDocumentLayout(new TextDocumentLayout(m_document.get()));
    m_document->setPlainText(QString::fromUtf8(file.readAll()));
    m_highlighter.reset(new TestHighlighter);
    m_highlighter->setTabSettings(m_tabSettings);
    m_highlighter->setMimeType(Utils::MimeDatabase().mimeTypeForFile(fileName), fileName,
                               definitionId);
    if (definitionId->isEmpty())
        return false;
    // A colour of its own for each text style, so that the dump tells them apart.
    ColorScheme scheme;
    int shade = 0;
    // The shade goes up in the foreground line and is used again for the background, so those two
    // lines must keep their order. The first style gets 0x102030 on 0x302010, the second 0x204060
    // for its foreground, and so on.
    for (TextStyle style : {C_TEXT, C_VISUAL_WHITESPACE, C_KEYWORD, C_TYPE, C_COMMENT, C_NUMBER,
                            C_STRING, C_FUNCTION, C_LOCAL}) {
        Format format;
        format.setForeground(QColor::fromRgb(0x102030 * ++shade));
        format.setBackground(QColor::fromRgb(0x302010 * shade));
        scheme.setFormatFor(style, format);
    }
    FontSettings fontSettings;
    fontSettings.setColorScheme(scheme);
    // Set before the document is attached, so that its lines are highlighted with these colours
    // and not with the default ones.
    m_highlighter->setFontSettings(fontSettings);
    m_highlighter->setDocument(m_document.get());
    m_highlighter->rehighlight();
    return true;
}

// One line per block: its number, its state, then each format range as
// start+length:category, or the looks of a format that an item data changed.
QByteArray tst_Highlighter::formatDump() const
{
    QVector<QTextCharFormat> categories;
    // Covers categories 0 to 16. indexOf() below returns the first equal format, so two categories
    // that look the same would both be written as the lower number; the colours set in
    // highlightFile() keep the text styles distinguishable.
    for (int category = 0; category < 17; ++category)
        categories.append(m_highlighter->formatForCategory(category));
    QByteArray dump;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        // Lines are numbered from 1, as in an editor, and the state is written unmasked, unlike in
        // statePattern(). A line holding just a keyword "if" in state 0 at the top reads "1 [0]
        // 0+2:2".
        dump += QByteArray::number(block.blockNumber() + 1) + " ["
                + QByteArray::number(block.userState()) + "]";
        for (const QTextLayout::FormatRange &range : TextDocumentLayout::formats(block)) {
            dump += ' ' + QByteArray::number(range.start) + '+' + QByteArray::number(range.length)
                    + ':';
            const int category = categories.indexOf(range.format);
            if (category >= 0) {
                dump += QByteArray::number(category);
                continue;
            }
            const QTextCharFormat &format = range.format;
            // Reached for formats equal to no category, such as one whose item data changes the
            // weight. Colour, weight and the italic, underline and strike-out flags are written;
            // the background is not.
            dump += '{' + format.foreground().color().name().toLatin1() + ','
                    + QByteArray::number(format.fontWeight()) + (format.fontItalic() ? ",i" : "")
                    + (format.fontUnderline() ? ",u" : "") + (format.fontStrikeOut() ? ",s" : "")
                    + '}';
        }
        dump += '\n';
    }
    return dump;
}

void tst_Highlighter::realSampleFormats_data()
{
    QTest::addColumn<QString>("fileName");
    for (const char *file : {"highlight.cpp", "highlight.sh", "highlight.py", "highlight.js",
                             "highlight.xml", "highlight.php", "highlight.pl", "highlight.css"}) {
        QTest::newRow(file) << QString(file);
    }
}

// What a few real files look like, as a check that tuning the rules and the
// engine changes nothing; VORTANE_UPDATE_EXPECTED=1 rewrites the files in data/.
void tst_Highlighter::realSampleFormats()
{
    QFETCH(QString, fileName);
    const QString path = QDir(QString(kSamplesFolder)).filePath(fileName);
    // Checked before the registration and for this very file, since the rows are fixed names and
    // exist whether or not the samples are installed.
    VORTANE_REQUIRE_TOOL(QFileInfo::exists(path), "libsyntax-highlight-engine-kate-perl");
    QVERIFY(registerRealDefinitions());
    QString id;
    QVERIFY(highlightFile(path, &id));
    // The expected dump is named after the sample, for example highlight.cpp.expected. It holds
    // states and ranges of every line, so any shift in either shows up as a difference in the
    // text.
    TESTLIB_COMPARE_GOLDEN(formatDump(), QStringLiteral(DATA_DIR "/") + fileName + ".expected");
}

// Creates the application object before the slots run; the signal spies and rehighlightAll()
// depend on its event loop. The include after it is needed because a class with Q_OBJECT is
// defined in a .cpp file.
QTEST_MAIN(tst_Highlighter)

#include "tst_highlighter.moc"
