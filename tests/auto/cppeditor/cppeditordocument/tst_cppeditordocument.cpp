/*
 * Drives a C++ editor document through opening, typing, reloading, saving and changed settings,
 * and checks when its processor runs and which text and revision the code model serves.
 * CountingDocument supplies a CountingProcessor, whose run() parses nothing and notes the working
 * copy it finds. A typical test writes a file, opens it with openCounting(), edits it through a
 * QTextCursor and lets the event loop turn until the delayed run has come. The documents are
 * locals, so cleanup() can demand after each test that none is still registered with the model
 * manager.
 */
#include <cppeditor/cppeditordocument.h>

#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppcompletionassistprovider.h>
#include <cpptools/cppeditordocumenthandle.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpart.h>

#include <core/progressmanager/progressmanager_p.h>
#include <texteditor/fontsettings.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocumentlayout.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/assistenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/messagelog.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppEditorDocument;
using CppTools::BaseEditorDocumentProcessor;
using CppTools::CppModelManager;
using CppTools::SemanticInfo;

namespace {

// Upper limit for the QTRY_ waits. They return as soon as their condition holds, so a long limit
// costs time just in a failing test, while a short one would fail on a loaded machine.
const int WaitMs = 30000;

// A processor whose parse is as long as the test says; each run records what
// the code model served it.
class CountingProcessor : public BaseEditorDocumentProcessor
{
public:
    // The path is read once, here, so the document must already know its file when it creates the
    // processor.
    explicit CountingProcessor(TextEditor::TextDocument *document)
        : BaseEditorDocumentProcessor(document)
        , m_parser(new CppTools::BuiltinEditorDocumentParser(document->filePath().toString()))
    {}

    // Asks for the working copy within the run, so the lists hold what a parse starting at this
    // moment would get. Each run appends one entry to each of the three lists, so equal indexes
    // belong to the same run.
    void run() override
    {
        ++runs;
        runTimer.restart();
        const CppTools::WorkingCopy workingCopy = CppModelManager::instance()->workingCopy();
        servedContents << workingCopy.source(filePath());
        servedRevisions << workingCopy.revision(filePath());
        runRevisions << revision();
    }
    void semanticRehighlight() override { ++rehighlights; }
    void recalculateSemanticInfoDetached(bool) override {}
    SemanticInfo recalculateSemanticInfo() override { return SemanticInfo(); }
    CPlusPlus::Snapshot snapshot() override { return CPlusPlus::Snapshot(); }
    QSharedPointer<CppTools::BaseEditorDocumentParser> parser() override { return m_parser; }
    // Counts the questions, which makes visible the timer fires that end without a run. The method
    // is const, hence the mutable counter.
    bool isParserRunning() const override
    {
        ++runningQueries;
        return parserRunning;
    }

    using BaseEditorDocumentProcessor::codeWarningsUpdated;
    using BaseEditorDocumentProcessor::ifdefedOutBlocksUpdated;
    using BaseEditorDocumentProcessor::cppDocumentUpdated;
    using BaseEditorDocumentProcessor::semanticInfoUpdated;

    int runs = 0;
    int rehighlights = 0;
    // Restarted by each run, so elapsed() is the time since the latest one. The burst test uses it
    // to find out how late its polling noticed the run.
    QElapsedTimer runTimer;
    QList<QByteArray> servedContents;
    QList<unsigned> servedRevisions;
    QList<unsigned> runRevisions;
    // Set by the tests alone. As run() leaves it as it is, a pretended parse lasts until the test
    // clears the flag.
    bool parserRunning = false;
    mutable int runningQueries = 0;

private:
    QSharedPointer<CppTools::BaseEditorDocumentParser> m_parser;
};

class CountingDocument : public CppEditorDocument
{
public:
    // Set by createProcessor() and null before that. Nothing here deletes the processor, so use
    // the pointer only while the document is alive.
    CountingProcessor *counting = nullptr;

protected:
    BaseEditorDocumentProcessor *createProcessor() override
    {
        counting = new CountingProcessor(this);
        return counting;
    }
};

// QTextDocument counts revisions in int, the code model in unsigned. QCOMPARE wants both values of
// one type, so the conversion is made here.
unsigned revisionOf(const TextEditor::TextDocument &document)
{
    return unsigned(document.document()->revision());
}

// Inserts through a cursor, so the document reports the change and raises its revision as it does
// for typed text. After a final line break the end is the empty last line: "int parsing;\n" and
// "x" give "int parsing;\nx".
void typeAtEnd(TextEditor::TextDocument &document, const QString &text)
{
    QTextCursor cursor(document.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Goes by the start of the path, so handles for files outside the directory are not counted.
int registrationsBelow(const QString &dir)
{
    int count = 0;
    for (CppTools::CppEditorDocumentHandle *handle
         : CppModelManager::instance()->cppEditorDocuments()) {
        if (handle->filePath().startsWith(dir))
            ++count;
    }
    return count;
}

} // namespace

// QtTest calls the private slots in the order of their declaration, with initTestCase() first,
// cleanupTestCase() last and cleanup() after each test and each data row. A slot ending in _data
// fills the table for the slot named like it.
class tst_CppEditorDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void openingRunsOnceWithTheFileText();
    void burstOfKeystrokesRunsOnce();
    void typingDuringAParsePostpones();
    void noRunWhileReloading();
    void reloadServesTheOldText();
    void servedTextFollowsEdits_data();
    void servedTextFollowsEdits();
    void saveAsMovesTheRegistration();
    void objectiveC_data();
    void objectiveC();
    void staleResultsAreDropped_data();
    void staleResultsAreDropped();
    void preprocessorSettingsFromTheSession_data();
    void preprocessorSettingsFromTheSession();
    void sameSettingsAgainEmitNothing();
    void newFontsDropTheSemanticFormats();
    void withoutFileNothingIsProcessed();

private:
    QString write(const QString &name, const QByteArray &contents);
    std::unique_ptr<CountingDocument> openCounting(const QString &path);

    TestLib::AssistEnvironment m_environment;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    QTemporaryDir m_dir;
};

void tst_CppEditorDocument::initTestCase()
{
    // Has to come before the environment is set up: from here on QStandardPaths answers with test
    // locations, which keeps the user's own settings out of the tests and untouched by them.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_environment.setUp());
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_session.reset(new ProjectExplorer::SessionManager(nullptr));
}

void tst_CppEditorDocument::cleanupTestCase()
{
    // The session goes before the environment, the reverse of the order in which they were set up.
    m_session.reset();
    m_environment.tearDown();
}

void tst_CppEditorDocument::cleanup()
{
    // The documents belong to the test functions and are destroyed by now, even if a check failed
    // half-way. A count above zero therefore means that a destroyed document left its handle
    // registered, where later tests would meet it again.
    QCOMPARE(registrationsBelow(m_dir.path()), 0);
}

// WriteOnly truncates, so a second call with the same name replaces the file, which the reload
// test relies on. Without the Text flag a line break stays a single "\n" on each platform. QFile
// closes the file on return, before the caller uses the path. A failed open or a short write gives
// a null string.
QString tst_CppEditorDocument::write(const QString &name, const QByteArray &contents)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

// The path is given twice, as the document's name and as the file to read; the two would differ
// when restoring an auto-saved file. Returns null if opening fails, so callers check the pointer
// before using it.
std::unique_ptr<CountingDocument> tst_CppEditorDocument::openCounting(const QString &path)
{
    auto document = std::make_unique<CountingDocument>();
    QString error;
    if (document->open(&error, path, path) != Core::IDocument::OpenResult::Opened)
        return nullptr;
    return document;
}

void tst_CppEditorDocument::openingRunsOnceWithTheFileText()
{
    const QString path = write("open.cpp", "int opened;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document && document->counting);
    CountingProcessor *processor = document->counting;

    // Checked without waiting: the first run must have come before open() returned and is not left
    // to the delay timer.
    QCOMPARE(processor->runs, 1);
    QCOMPARE(processor->servedContents.last(), QByteArray("int opened;\n"));
    QCOMPARE(processor->servedRevisions.last(), revisionOf(*document));
    QCOMPARE(CppModelManager::instance()->cppEditorDocument(path)->processor(),
             static_cast<BaseEditorDocumentProcessor *>(processor));
}

// Types "a" to "j" with pauses of 30 ms, each shorter than the delay, so that each key starts the
// delay afresh and a single run follows the last one. The run count is read anew for each attempt,
// so runs caused by a discarded burst do not matter.
void tst_CppEditorDocument::burstOfKeystrokesRunsOnce()
{
    const QString path = write("burst.cpp", "int burst;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;

    // A loaded machine may stretch a gap past the delay; such a burst proves
    // nothing, so it is typed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int before = processor->runs;
        QElapsedTimer gap;
        qint64 longestGap = 0;
        QString typed;
        for (int i = 0; i < 10; ++i) {
            gap.start();
            typed += QChar('a' + i);
            typeAtEnd(*document, QString(QChar('a' + i)));
            QTest::qWait(30);
            // Measures the handling of the key and the real length of the pause, as qWait() may
            // take longer than asked.
            longestGap = qMax(longestGap, gap.elapsed());
        }
        // Started after the 30 ms pause that follows the last key, so the check below adds them
        // back: 115 ms measured from here are 145 ms since the key.
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTRY_VERIFY_WITH_TIMEOUT(processor->runs > before, WaitMs);
        // The polling notices the run late, and runTimer tells by how much. If it is noticed after
        // 120 ms with runTimer at 5 ms, the run came after 115 ms.
        const qint64 delay = sinceLastKey.elapsed() - processor->runTimer.elapsed();
        if (longestGap >= 140)
            continue;
        QCOMPARE(processor->runs, before + 1);
        // Qt's coarse timers may fire 5 % early.
        QVERIFY2(delay + 30 >= 140, qPrintable(QString::number(delay)));
        QCOMPARE(processor->runRevisions.last(), revisionOf(*document));
        QCOMPARE(processor->servedRevisions.last(), revisionOf(*document));
        // A discarded attempt leaves its letters in the document, so just the end of the text is
        // compared.
        QVERIFY(processor->servedContents.last().endsWith(typed.toUtf8()));
        return;
    }
    QSKIP("Every burst had a gap of 140 ms or more.");
}

void tst_CppEditorDocument::typingDuringAParsePostpones()
{
    const QString path = write("parsing.cpp", "int parsing;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;

    processor->parserRunning = true;
    typeAtEnd(*document, "x");
    // Each fire of the timer asks once; two fires, and still no run.
    const int queries = processor->runningQueries;
    QTRY_VERIFY_WITH_TIMEOUT(processor->runningQueries >= queries + 2, WaitMs);
    typeAtEnd(*document, "y");
    // Another key must not break through either. Counted from 0 questions, two were asked before
    // this key, and two more have to pass without a run; the one run on record is that of opening.
    QTRY_VERIFY_WITH_TIMEOUT(processor->runningQueries >= queries + 4, WaitMs);
    QCOMPARE(processor->runs, 1);

    // No key follows. The postponed run has to come by itself once the parser is idle, and it must
    // bring both letters typed in the meantime.
    processor->parserRunning = false;
    QTRY_COMPARE_WITH_TIMEOUT(processor->runs, 2, WaitMs);
    QCOMPARE(processor->runRevisions.last(), revisionOf(*document));
    QCOMPARE(processor->servedContents.last(), QByteArray("int parsing;\nxy"));
}

void tst_CppEditorDocument::noRunWhileReloading()
{
    const QString path = write("flag.cpp", "int flag;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;
    CppTools::CppEditorDocumentHandle *handle = CppModelManager::instance()->cppEditorDocument(path);
    QVERIFY(handle);

    // The reload signals are emitted by hand, with no file read behind them, so the reloading
    // state lasts as long as the test wants.
    emit document->aboutToReload();
    typeAtEnd(*document, "half");
    const int queries = processor->runningQueries;
    // A new question proves that the timer did fire. As parserRunning is false, it is the reload
    // that held the run back, not a timer still waiting.
    QTRY_VERIFY_WITH_TIMEOUT(processor->runningQueries > queries, WaitMs);
    QCOMPARE(processor->runs, 1);
    // Until the reload ends, the handle serves the text from before it, without "half".
    QCOMPARE(handle->contents(), QByteArray("int flag;\n"));

    emit document->reloadFinished(true);
    QCOMPARE(handle->contents(), QByteArray("int flag;\nhalf"));
    QCOMPARE(handle->revision(), revisionOf(*document));
    // The end of the reload brings the served text up to date at once, but starts no run within
    // the signal.
    QCOMPARE(processor->runs, 1);

    typeAtEnd(*document, "!");
    QTRY_COMPARE_WITH_TIMEOUT(processor->runs, 2, WaitMs);
    QCOMPARE(processor->servedContents.last(), QByteArray("int flag;\nhalf!"));

    TestLib::MessageLog log;
    // Unpaired signals are reported as soft assertions. This one ends a reload that never began,
    // and of the next two the second begins one already under way. The last signal closes that one
    // properly, which leaves two messages in this order.
    emit document->reloadFinished(true);
    emit document->aboutToReload();
    emit document->aboutToReload();
    emit document->reloadFinished(true);
    QCOMPARE(log.softAssertions(),
             QStringList({"m_fileIsBeingReloaded", "!m_fileIsBeingReloaded"}));
}

void tst_CppEditorDocument::reloadServesTheOldText()
{
    // Large enough to load in several pieces, with the event loop in between.
    QByteArray before;
    QByteArray after;
    // A line of the old text has 12 characters besides its number, one of the new text 11, which
    // makes 328890 and 308890 bytes in all.
    for (int i = 0; i < 20000; ++i) {
        before += "int before" + QByteArray::number(i) + ";\n";
        after += "int after" + QByteArray::number(i) + ";\n";
    }
    const QString path = write("reload.cpp", before);
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;
    CppTools::CppEditorDocumentHandle *handle = CppModelManager::instance()->cppEditorDocument(path);
    QVERIFY(handle);
    // Replaces the file on disk while the document is open. The document keeps the old text until
    // reload() is called below.
    QCOMPARE(write("reload.cpp", after), path);

    bool reloading = false;
    int changesDuringReload = 0;
    int runsDuringReload = 0;
    QList<QByteArray> servedDuringReload;
    connect(document.get(), &Core::IDocument::aboutToReload, this, [&] { reloading = true; });
    connect(document.get(), &Core::IDocument::reloadFinished, this, [&] { reloading = false; });
    // Looks at the handle from within each change, in the middle of loading, where a half-loaded
    // text could get out. The results are stored and checked later, since a failed QVERIFY in a
    // lambda returns from the lambda alone and the test would go on.
    connect(document.get(), &TextEditor::TextDocument::contentsChanged, this, [&] {
        if (!reloading)
            return;
        ++changesDuringReload;
        // Leaves out the run made by opening. The count never falls, so the value noted at the
        // last change covers the earlier ones too.
        runsDuringReload = processor->runs - 1;
        servedDuringReload << handle->contents();
    });

    QString error;
    QVERIFY2(document->reload(&error), qPrintable(error));
    // Without a change seen during the reload, the checks below would pass on an empty list.
    QVERIFY(changesDuringReload > 0);
    QCOMPARE(runsDuringReload, 0);
    for (const QByteArray &served : qAsConst(servedDuringReload))
        QVERIFY(served == before);
    QCOMPARE(handle->contents(), after);

    QTRY_COMPARE_WITH_TIMEOUT(processor->runs, 2, WaitMs);
    QCOMPARE(processor->servedContents.last(), after);
    QCOMPARE(processor->runRevisions.last(), revisionOf(*document));
}

void tst_CppEditorDocument::servedTextFollowsEdits_data()
{
    // Steps separated by "|": "i<pos>:<text>" inserts, "r<from>:<to>" removes,
    // "s:<text>" sets the whole text, "u" undoes, "y" redoes, "b" and "e"
    // begin and end an edit block, "w" waits for a run; "\n" in texts is a
    // line break.
    QTest::addColumn<QString>("steps");

    // Each row starts from "int one;\nint two;\nint x;\n", 25 characters with line breaks at 8, 17
    // and 24. Positions refer to the text as the earlier steps left it. Thus "r3:17" removes 3 to
    // 16 and leaves "int\nint x;\n", and "r0:24" leaves the last line break.
    QTest::newRow("typing") << "i0:x|i5:y|i12:z";
    QTest::newRow("paste-lines") << "i8:a\\nb\\n\\nc";
    QTest::newRow("remove-across-lines") << "r3:17";
    QTest::newRow("remove-everything") << "r0:24";
    QTest::newRow("undo-redo") << "i4:abc\\nd|r0:2|u|u|y";
    // Qt reports the edits of a block together when the block ends, as one changed range. The
    // served text has to take in two insertions and a removal in a single step.
    QTest::newRow("edit-block") << "b|i0:first\\n|r10:14|i3:mid|e";
    QTest::newRow("set-text") << "i2:q|s:other\\ntext|i5:!";
    // The inserted text has four UTF-16 units, two of them for the last character, but nine bytes
    // in UTF-8. "r6:7" removes one position and two bytes, so positions are no offsets into the
    // served bytes.
    QTest::newRow("surrogates-and-umlauts") << QString::fromUtf8("i6:\u00e4\u20ac\U0001F600|r6:7");
    // toPlainText() turns a no-break space into an ordinary one, and the served text must agree
    // with it.
    QTest::newRow("no-break-space") << QString("i1:a") + QChar(QChar::Nbsp) + "b";
    QTest::newRow("at-end") << "i24:tail|r27:28";
    // The text served at the wait and the final one differ in their first letter but not in
    // length, so equal length must not be taken for equal text.
    QTest::newRow("undo-then-other-text") << "i0:a|w|u|i0:b";
    QTest::newRow("undo-redo-after-run") << "i0:a|i1:b|w|u|w|y";
}

void tst_CppEditorDocument::servedTextFollowsEdits()
{
    QFETCH(QString, steps);

    const QString path = write("follow.cpp", "int one;\nint two;\nint x;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;
    QTextCursor cursor(document->document());
    for (const QString &step : steps.split('|')) {
        const QString argument = step.mid(1);
        // "i5:y" gives position 5 and text "y"; for "r3:17" the text "17" is the end of the range.
        // "s:" has its colon at 0 and so position 0. Without a colon, as in "u", indexOf() returns
        // -1 and both parts come out empty.
        const int colon = argument.indexOf(':');
        const int position = argument.left(colon).toInt();
        const QString text = argument.mid(colon + 1).replace("\\n", "\n");
        switch (step.at(0).toLatin1()) {
        case 'i':
            cursor.setPosition(position);
            cursor.insertText(text);
            break;
        case 'r':
            cursor.setPosition(position);
            cursor.setPosition(text.toInt(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case 's':
            document->setPlainText(text);
            break;
        case 'u':
            document->document()->undo();
            break;
        case 'y':
            document->document()->redo();
            break;
        case 'b':
            cursor.beginEditBlock();
            break;
        case 'e':
            cursor.endEditBlock();
            break;
        case 'w': {
            const int runs = processor->runs;
            QTRY_VERIFY_WITH_TIMEOUT(processor->runs > runs, WaitMs);
            QCOMPARE(processor->servedContents.last(),
                     document->document()->toPlainText().toUtf8());
            break;
        }
        default:
            QFAIL(qPrintable(step));
        }
        // What requests are served, the text kept in step with the edits.
        QCOMPARE(document->plainText(), document->document()->toPlainText());
    }

    // A row has to end with an edit. After a closing "w" no run would be pending, and this wait
    // would time out.
    const int before = processor->runs;
    QTRY_VERIFY_WITH_TIMEOUT(processor->runs > before, WaitMs);
    QCOMPARE(processor->servedContents.last(), document->document()->toPlainText().toUtf8());
    QCOMPARE(processor->servedRevisions.last(), revisionOf(*document));
}

void tst_CppEditorDocument::saveAsMovesTheRegistration()
{
    // The model manager's own processor.
    const QString oldPath = write("old.cpp", "int moved;\n");
    const QString newPath = m_dir.filePath("new.cpp");
    auto document = std::make_unique<CppEditorDocument>();
    QString error;
    QCOMPARE(document->open(&error, oldPath, oldPath), Core::IDocument::OpenResult::Opened);
    CppModelManager *modelManager = CppModelManager::instance();
    QVERIFY(modelManager->cppEditorDocument(oldPath));

    TestLib::MessageLog log;
    QVERIFY2(document->save(&error, newPath), qPrintable(error));
    QCOMPARE(log.softAssertions(), QStringList());
    // If the old path stayed registered, the working copy would go on serving the editor's text
    // for a file that is no longer being edited.
    QVERIFY(!modelManager->cppEditorDocument(oldPath));
    CppTools::CppEditorDocumentHandle *handle = modelManager->cppEditorDocument(newPath);
    QVERIFY(handle);
    QCOMPARE(handle->processor(), document->processor());
    QCOMPARE(registrationsBelow(m_dir.path()), 1);
    const CppTools::WorkingCopy workingCopy = modelManager->workingCopy();
    QVERIFY(!workingCopy.contains(oldPath));
    QCOMPARE(workingCopy.source(newPath), QByteArray("int moved;\n"));

    // Destroying the document must remove the handle under its new path, not under the one it was
    // opened with.
    document.reset();
    QVERIFY(!modelManager->cppEditorDocument(newPath));
}

void tst_CppEditorDocument::objectiveC_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("objC");
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<bool>("objCAfterSave");

    QTest::newRow("objc++-saved-as-cpp") << "a.mm" << true << "a2.cpp" << false;
    QTest::newRow("objc-saved-as-objc++") << "b.m" << true << "b2.mm" << true;
    QTest::newRow("cpp-saved-as-objc") << "c.cpp" << false << "c2.m" << true;
    QTest::newRow("header") << "d.h" << false << "d2.hpp" << false;
}

void tst_CppEditorDocument::objectiveC()
{
    QFETCH(QString, fileName);
    QFETCH(bool, objC);
    QFETCH(QString, savedAs);
    QFETCH(bool, objCAfterSave);

    // The contents are the same in each row, so the file name alone decides the outcome.
    const QString path = write(fileName, "int x;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    QCOMPARE(document->isObjCEnabled(), objC);
    QCOMPARE(document->completionAssistProvider(),
             static_cast<TextEditor::CompletionAssistProvider *>(
                 CppModelManager::instance()->completionAssistProvider()));

    QString error;
    QVERIFY2(document->save(&error, m_dir.filePath(savedAs)), qPrintable(error));
    // The same document object now has another name, so its language must be worked out again and
    // not kept from opening.
    QCOMPARE(document->isObjCEnabled(), objCAfterSave);
}

void tst_CppEditorDocument::staleResultsAreDropped_data()
{
    QTest::addColumn<int>("revisionDelta");
    QTest::addColumn<bool>("passes");

    // Results must match the current revision exactly. A newer one is dropped like an older one,
    // so a check for "not older" would not do.
    QTest::newRow("current") << 0 << true;
    QTest::newRow("older") << -1 << false;
    QTest::newRow("newer") << 1 << false;
}

void tst_CppEditorDocument::staleResultsAreDropped()
{
    QFETCH(int, revisionDelta);
    QFETCH(bool, passes);

    const QString path = write("stale.cpp", "int stale;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    CountingProcessor *processor = document->counting;
    typeAtEnd(*document, "x");
    // The delta -1 becomes 4294967295, and unsigned addition wraps round: revision 5 turns into 4.
    const unsigned revision = revisionOf(*document) + unsigned(revisionDelta);

    // Counted by hand: the selection and block lists are no meta types.
    QList<unsigned> warnings;
    QList<unsigned> blocks;
    QList<unsigned> documents;
    QList<unsigned> infos;
    connect(document.get(), &CppEditorDocument::codeWarningsUpdated, this,
            [&](uint revision) { warnings << revision; });
    connect(document.get(), &CppEditorDocument::ifdefedOutBlocksUpdated, this,
            [&](uint revision) { blocks << revision; });
    connect(document.get(), &CppEditorDocument::cppDocumentUpdated, this,
            [&](const CPlusPlus::Document::Ptr &parsed) { documents << parsed->editorRevision(); });
    connect(document.get(), &CppEditorDocument::semanticInfoUpdated, this,
            [&](const SemanticInfo &info) { infos << info.revision; });

    // Sender and receivers share one thread, so the lists are filled when emit returns and no
    // waiting is needed. The first two signals carry the revision as an argument, the other two
    // inside the parsed document and the semantic info.
    emit processor->codeWarningsUpdated(revision, {});
    emit processor->ifdefedOutBlocksUpdated(revision, {});
    const CPlusPlus::Document::Ptr parsed = CPlusPlus::Document::create(path);
    parsed->setEditorRevision(revision);
    emit processor->cppDocumentUpdated(parsed);
    SemanticInfo info;
    info.revision = revision;
    emit processor->semanticInfoUpdated(info);

    const QList<unsigned> expected = passes ? QList<unsigned>{revision} : QList<unsigned>();
    QCOMPARE(warnings, expected);
    QCOMPARE(blocks, expected);
    QCOMPARE(documents, expected);
    QCOMPARE(infos, expected);
}

void tst_CppEditorDocument::preprocessorSettingsFromTheSession_data()
{
    QTest::addColumn<bool>("knownPart");
    QTest::addColumn<QString>("directives");
    QTest::addColumn<QVariantList>("emitted");

    // The last column lists the arguments of the signals expected while opening; an empty list
    // means no signal. The argument tells whether there are real directives, so white space alone
    // still causes a signal, but with false.
    QTest::newRow("none") << false << QString() << QVariantList();
    QTest::newRow("white-space-only") << false << QString(" \n\t ") << QVariantList({false});
    QTest::newRow("define") << false << QString("#define EXTRA 1\n") << QVariantList({true});
    QTest::newRow("chosen-part") << true << QString() << QVariantList({false});
    QTest::newRow("chosen-part-and-define") << true << QString("#define EXTRA 1")
                                            << QVariantList({true});
}

void tst_CppEditorDocument::preprocessorSettingsFromTheSession()
{
    QFETCH(bool, knownPart);
    QFETCH(QString, directives);
    QFETCH(QVariantList, emitted);

    const QString path = write("settings.cpp", "int settings;\n");
    TestLib::FakeProject project("settings", {path}, m_dir.filePath("settings.pro"));
    CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    part->project = &project;
    part->displayName = "settings part";
    part->projectFile = m_dir.filePath("settings.pro");
    // The part holds another file, so it cannot be found through settings.cpp. Only the id stored
    // in the session leads to it.
    part->files << CppTools::ProjectFile(m_dir.filePath("other.cpp"),
                                         CppTools::ProjectFile::CXXSource);
    CppTools::ProjectInfo projectInfo(&project);
    projectInfo.appendProjectPart(part);
    projectInfo.finish();
    // Waiting makes sure that the part is registered before the document asks for it by id.
    CppModelManager::instance()->updateProjectInfo(projectInfo).waitForFinished();
    const QString partId = knownPart ? part->id() : QString("no such part");
    QVERIFY(!CppModelManager::instance()->projectPartById(part->id()).isNull());

    // The session holds two values: the path leads to a part id, and the id and path joined by a
    // comma lead to the directives. Both must be there before open(), which reads them. With an
    // unknown id the directives still count, but no part is chosen.
    ProjectExplorer::SessionManager::setValue("CppPreprocessorProject-" + path, partId);
    ProjectExplorer::SessionManager::setValue(partId + ',' + path, directives);

    auto document = std::make_unique<CppEditorDocument>();
    QSignalSpy changed(document.get(), &CppEditorDocument::preprocessorSettingsChanged);
    QString error;
    QCOMPARE(document->open(&error, path, path), Core::IDocument::OpenResult::Opened);

    QVariantList values;
    for (const QList<QVariant> &arguments : qAsConst(changed))
        values << arguments.first();
    QCOMPARE(values, emitted);
    const auto configuration = document->processor()->parser()->configuration();
    QCOMPARE(configuration.editorDefines, directives.toUtf8());
    QCOMPARE(configuration.manualProjectPart.isNull(), !knownPart);
    if (knownPart)
        QCOMPARE(configuration.manualProjectPart->id(), part->id());

    // The next row uses the same path, so the session values are cleared once the document is
    // gone. The update without parts comes last and makes the model drop the part before the
    // project, a local object, is destroyed.
    document.reset();
    ProjectExplorer::SessionManager::setValue("CppPreprocessorProject-" + path, QVariant());
    ProjectExplorer::SessionManager::setValue(partId + ',' + path, QVariant());
    CppModelManager::instance()->updateProjectInfo(CppTools::ProjectInfo(&project))
            .waitForFinished();
}

void tst_CppEditorDocument::sameSettingsAgainEmitNothing()
{
    const QString path = write("same.cpp", "int same;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    QSignalSpy changed(document.get(), &CppEditorDocument::preprocessorSettingsChanged);

    const CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    document->setPreprocessorSettings(part, "#define A\n");
    QCOMPARE(changed.count(), 1);
    // The parser has not used them yet: they differ from its state's part.
    document->processor()->parser()->update(
                CppTools::BaseEditorDocumentParser::InMemoryInfo(
                    CppModelManager::instance()->workingCopy()));
    document->setPreprocessorSettings(part, "#define A\n");
    QCOMPARE(changed.count(), 1);
    document->setPreprocessorSettings(part, "#define B\n");
    QCOMPARE(changed.count(), 2);
}

void tst_CppEditorDocument::newFontsDropTheSemanticFormats()
{
    const QString path = write("fonts.cpp", "int fonts;\nint more;\n");
    const std::unique_ptr<CountingDocument> document = openCounting(path);
    QVERIFY(document);
    TextEditor::SyntaxHighlighter *highlighter = document->syntaxHighlighter();
    QVERIFY(highlighter);
    // Counts just the ranges that carry UserProperty. The formats set below are merely italic, so
    // it is the highlighter that adds this mark to them.
    const auto semanticRanges = [&] {
        int count = 0;
        for (QTextBlock block = document->document()->firstBlock(); block.isValid();
             block = block.next()) {
            for (const QTextLayout::FormatRange &range :
                 TextEditor::TextDocumentLayout::formats(block))
                count += range.format.hasProperty(QTextFormat::UserProperty) ? 1 : 0;
        }
        return count;
    };
    for (QTextBlock block = document->document()->firstBlock(); block.isValid();
         block = block.next()) {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = 3;
        range.format.setFontItalic(true);
        QVector<QTextLayout::FormatRange> ranges{range};
        highlighter->setExtraAdditionalFormats(block, ranges);
    }
    // Makes sure there is something to drop; otherwise the zero expected at the end would prove
    // nothing.
    QVERIFY(semanticRanges() > 0);

    TextEditor::FontSettings fonts = document->fontSettings();
    fonts.setFontSize(fonts.fontSize() + 3);
    document->setFontSettings(fonts);
    // Carries out what is still pending now, so the checks that follow need no event loop.
    document->triggerPendingUpdates();
    QCOMPARE(semanticRanges(), 0);
    QCOMPARE(document->counting->rehighlights, 1);
}

void tst_CppEditorDocument::withoutFileNothingIsProcessed()
{
    // The document is never opened and so has no file path. The calls up to contentsText() have to
    // leave it alone, although it does contain text.
    CppEditorDocument document;
    QSignalSpy changed(&document, &CppEditorDocument::preprocessorSettingsChanged);
    document.setPlainText("int unnamed;\n");
    document.scheduleProcessDocument();
    document.updatePreprocessorSettings();
    QCOMPARE(document.contentsText(), QByteArray());

    // Starts after the calls above, so it holds the messages of the three calls below: "p" from
    // each of the two recalculations and "parser" from the settings.
    TestLib::MessageLog log;
    const SemanticInfo info = document.recalculateSemanticInfo();
    QVERIFY(!info.doc);
    document.recalculateSemanticInfoDetached();
    document.setPreprocessorSettings(CppTools::ProjectPart::Ptr(), "#define A");
    QCOMPARE(log.softAssertions(), QStringList({"p", "p", "parser"}));
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(tst_CppEditorDocument)

#include "tst_cppeditordocument.moc"
