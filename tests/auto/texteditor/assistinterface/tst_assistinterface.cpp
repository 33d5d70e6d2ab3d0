#include <texteditor/codeassist/assistinterface.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/completionassistprovider.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

namespace {

// Defines just what the base class needs to be instantiated. The null processor does no harm
// because the test asks only for isContinuationChar() and runType(), whose defaults are what it
// checks.
class Provider : public CompletionAssistProvider
{
public:
    bool supportsEditor(Core::Id) const override { return true; }
    IAssistProcessor *createProcessor() const override { return nullptr; }
};

class CountingOperation : public QuickFixOperation
{
public:
    // The counter belongs to the caller and is written through the pointer, so it has to be alive
    // whenever perform() is called.
    explicit CountingOperation(int *performed) : QuickFixOperation(0), m_performed(performed) {}
    void perform() override { ++*m_performed; }

private:
    int *m_performed;
};

} // namespace

// Counts the editor being asked to bring a snippet's mirrors up to date.
class EncouragedEditor : public TextEditorWidget
{
public:
    void encourageApply() override
    {
        // Counts first and then still runs the base version, so the widget behaves as it would
        // without the counter.
        ++encouraged;
        TextEditorWidget::encourageApply();
    }
    int encouraged = 0;
};

class tst_AssistInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textAt_data();
    void textAt();
    void characterAt();
    void asyncHandOverRebuildsTextOnWorker();
    void asyncHandOverKeepsLineStates();
    void syncInterfaceLeavesEditorDocument();
    void isContinuationChar_data();
    void isContinuationChar();
    void implicitlyApplies_data();
    void implicitlyApplies();
    void apply_data();
    void apply();

private:
    std::unique_ptr<PluginManager> m_pluginManager;
    QTemporaryDir m_dir;
};

void tst_AssistInterface::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The manager has to exist before the static setSettings() below, which works on that
    // instance. The settings file lies in the temporary directory, which keeps the user's own
    // settings out of the run.
    m_pluginManager = std::make_unique<PluginManager>();
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_AssistInterface::textAt_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    // The document is "ab\ncd".
    QTest::newRow("inside") << 1 << 1 << "b";
    // A start before 0 moves to 0 but the length is not shortened by the two skipped positions: 3
    // characters from 0 are 'a', 'b' and the break.
    QTest::newRow("negative-start") << -2 << 3 << "ab\n";
    // The length is cut at the end of the document: from 3 only "cd" is left of the 10 requested
    // characters.
    QTest::newRow("past-the-end") << 3 << 10 << "cd";
    QTest::newRow("spanning-blocks") << 1 << 3 << "b\nc";
    // Position 5 lies behind the last character, so the result is empty and the document's closing
    // paragraph separator does not show up in it.
    QTest::newRow("at-the-end") << 5 << 2 << "";
}

void tst_AssistInterface::textAt()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QString, expected);

    // Declared before the interface, so it is destroyed after it. It lives on the stack, which
    // works only because an interface that was not prepared for async use does not delete its
    // document.
    QTextDocument document(QLatin1String("ab\ncd"));
    const AssistInterface interface(&document, 0, QString(), Explicit);
    QCOMPARE(interface.textAt(position, length), expected);
}

void tst_AssistInterface::characterAt()
{
    QTextDocument document(QLatin1String("ab\ncd"));
    const AssistInterface interface(&document, 4, QLatin1String("/tmp/a.txt"), Idle);
    QCOMPARE(interface.characterAt(1), QChar('b'));
    // A single character comes back as the document stores it, so the break reads as a paragraph
    // separator, whereas textAt() turns it into "\n".
    QCOMPARE(interface.characterAt(2), QChar::ParagraphSeparator);
    // A position outside the document gives a null character instead of failing.
    QCOMPARE(interface.characterAt(99), QChar());
    QCOMPARE(interface.position(), 4);
    QCOMPARE(interface.fileName(), QLatin1String("/tmp/a.txt"));
    QCOMPARE(interface.reason(), Idle);
}

void tst_AssistInterface::asyncHandOverRebuildsTextOnWorker()
{
    QTextDocument editorDocument(QLatin1String("first\nsecond"));
    auto interface = std::make_unique<AssistInterface>(&editorDocument, 3, QString(),
                                                       ActivationSequence);
    // From here until recreateTextDocument() the interface has no document at all, so nothing may
    // read text through it in between.
    interface->prepareForAsyncUse();
    QVERIFY(!interface->textDocument());

    // Edits after the hand-over must not reach the snapshot.
    editorDocument.setPlainText(QLatin1String("changed"));

    QString workerText;
    QThread *workerThread = nullptr;
    // The lambda writes to locals by reference. This works because wait() returns before the
    // test's thread reads them, and before they go out of scope.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        interface->recreateTextDocument();
        // The text has 12 characters, so a length of 100 asks for all of it and relies on the
        // clamping at the end.
        workerText = interface->textAt(0, 100);
        // A QObject belongs to the thread that created it, so this tells whether the copy was
        // really built on the worker and not on the test's thread.
        workerThread = interface->textDocument()->thread();
    }));
    worker->start();
    QVERIFY(worker->wait(10000));

    QCOMPARE(workerText, QLatin1String("first\nsecond"));
    QCOMPARE(workerThread, worker.get());
    // The guarded pointer turns null when the document is deleted, which is how the check after
    // reset() sees that the interface owns the copy it rebuilt.
    QPointer<QTextDocument> rebuilt = interface->textDocument();
    QVERIFY(rebuilt);
    QVERIFY(rebuilt != &editorDocument);
    QCOMPARE(rebuilt->toPlainText(), QLatin1String("first\nsecond"));

    interface.reset();
    QVERIFY(!rebuilt);
    QCOMPARE(editorDocument.toPlainText(), QLatin1String("changed"));
}

// A processor tells a comment's second line from code by the state the
// highlighter left on the line before: the worker's copy keeps the states of
// the lines up to the request's.
void tst_AssistInterface::asyncHandOverKeepsLineStates()
{
    QTextDocument editorDocument(QLatin1String("/**\n * @\nafter\nlast"));
    editorDocument.findBlockByNumber(0).setUserState(5);
    // 261 does not fit into one byte, so a copy that kept only the low byte of a state would be
    // noticed.
    editorDocument.findBlockByNumber(1).setUserState(5 + 256);
    editorDocument.findBlockByNumber(3).setUserState(7);
    // The blocks start at 0, 4 and 9, so the request is at 11, inside "after". Block 2 gets no
    // state of its own and reads -1; block 3 has 7 in the original and must lose it in the copy.
    const int position = editorDocument.findBlockByNumber(2).position() + 2;
    auto interface = std::make_unique<AssistInterface>(&editorDocument, position, QString(),
                                                       ActivationSequence);
    interface->prepareForAsyncUse();

    QList<int> states;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The states are read on the worker too, right after the rebuild, as the copied document
        // lives there.
        interface->recreateTextDocument();
        for (QTextBlock block = interface->textDocument()->begin(); block.isValid();
             block = block.next()) {
            states.append(block.userState());
        }
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    // Lines after the request's are not copied.
    QCOMPARE(states, QList<int>({5, 5 + 256, -1, -1}));
}

void tst_AssistInterface::syncInterfaceLeavesEditorDocument()
{
    QPointer<QTextDocument> document = new QTextDocument(QLatin1String("text"));
    // Destroyed right after construction, without prepareForAsyncUse(): the document still belongs
    // to the caller, who deletes it below.
    delete new AssistInterface(document, 0, QString(), Explicit);
    QVERIFY(document);
    delete document;
}

void tst_AssistInterface::isContinuationChar_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("continues");

    QTest::newRow("underscore") << QChar('_') << true;
    QTest::newRow("ascii-letter") << QChar('Q') << true;
    QTest::newRow("ascii-digit") << QChar('7') << true;
    // These three rows go beyond ASCII: letters and digits count by their Unicode category, so an
    // identifier in another script is not broken off.
    QTest::newRow("latin-letter") << QChar(0x00e9) << true;
    QTest::newRow("cyrillic-letter") << QChar(0x0436) << true;
    QTest::newRow("arabic-indic-digit") << QChar(0x0663) << true;
    QTest::newRow("dot") << QChar('.') << false;
    QTest::newRow("parenthesis") << QChar('(') << false;
    QTest::newRow("blank") << QChar(' ') << false;
    QTest::newRow("no-break-space") << QChar(0x00a0) << false;
}

void tst_AssistInterface::isContinuationChar()
{
    QFETCH(QChar, character);
    QFETCH(bool, continues);

    const Provider provider;
    QCOMPARE(provider.isContinuationChar(character), continues);
    // The provider does not override runType(), so this is the base class's default.
    QCOMPARE(provider.runType(), IAssistProvider::Threaded);
}

void tst_AssistInterface::implicitlyApplies_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("applies");

    int performed = 0;
    QTest::newRow("no-data") << QVariant() << true;
    // The variant holds a QString here. The type stored decides, not what it could be converted
    // to, which is why the byte array with the same text further down gives true.
    QTest::newRow("snippet") << QVariant(QLatin1String("for ($i$)")) << false;
    QTest::newRow("quick-fix") << QVariant::fromValue(QuickFixOperation::Ptr(
                                      new CountingOperation(&performed))) << false;
    // Data that merely converts to a string is no snippet.
    QTest::newRow("int") << QVariant(42) << true;
    QTest::newRow("bool") << QVariant(true) << true;
    QTest::newRow("byte-array") << QVariant(QByteArray("for ($i$)")) << true;
}

void tst_AssistInterface::implicitlyApplies()
{
    QFETCH(QVariant, data);
    QFETCH(bool, applies);

    AssistProposalItem item;
    item.setText(QLatin1String("text"));
    item.setData(data);
    QCOMPARE(item.implicitlyApplies(), applies);
    // Holds for each row, whatever the item's data: the base item does not let a typed character
    // apply it early.
    QVERIFY(!item.prematurelyApplies(QLatin1Char('(')));
}

void tst_AssistInterface::apply_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCursor");

    // "int x = getA|;" with the base position before "getA".
    QTest::newRow("prefix-replaced-by-text") << "none" << "getActionController"
                                             << "int x = getActionController;" << 27;
    QTest::newRow("shorter-text") << "none" << "ge" << "int x = ge;" << 10;
    // A snippet starts snippet mode with its first field selected.
    QTest::newRow("snippet-ignores-text") << "snippet" << "getAll"
                                          << "int x = for (i) {};" << 14;
    QTest::newRow("quick-fix-leaves-text") << "quick-fix" << "Add cast"
                                           << "int x = getA;" << 12;
    QTest::newRow("int-data-applies-text") << "int" << "getActionController"
                                           << "int x = getActionController;" << 27;
    QTest::newRow("bool-data-applies-text") << "bool" << "getActionController"
                                            << "int x = getActionController;" << 27;
    QTest::newRow("byte-array-data-applies-text") << "byte-array" << "getActionController"
                                                  << "int x = getActionController;" << 27;
}

void tst_AssistInterface::apply()
{
    QFETCH(QString, kind);
    QFETCH(QString, itemText);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedCursor);

    EncouragedEditor widget;
    widget.setTextDocument(TextDocumentPtr::create());
    widget.setPlainText(QLatin1String("int x = getA;"));
    QTextCursor cursor = widget.textCursor();
    cursor.setPosition(12);
    // textCursor() returns a copy, so moving it has no effect on the widget until it is set back.
    widget.setTextCursor(cursor);
    const int basePosition = 8;

    // Declared before the item, so the counter outlives the operation that the item's data may
    // hold.
    int performed = 0;
    AssistProposalItem item;
    item.setText(itemText);
    if (kind == QLatin1String("snippet"))
        item.setData(QLatin1String("for ($i$) {}"));
    else if (kind == QLatin1String("quick-fix"))
        item.setData(QVariant::fromValue(QuickFixOperation::Ptr(new CountingOperation(&performed))));
    else if (kind == QLatin1String("int"))
        item.setData(42);
    else if (kind == QLatin1String("bool"))
        item.setData(true);
    else if (kind == QLatin1String("byte-array"))
        item.setData(QByteArray("for ($i$) {}"));

    item.apply(&widget, basePosition);
    QCOMPARE(widget.toPlainText(), expectedText);
    QCOMPARE(widget.textCursor().position(), expectedCursor);
    QCOMPARE(widget.textCursor().hasSelection(), kind == QLatin1String("snippet"));
    QCOMPARE(performed, kind == QLatin1String("quick-fix") ? 1 : 0);
    // Items with neither snippet nor quick-fix data insert their text, and that route is the one
    // that asks the editor once to update a snippet's mirrors.
    const bool contextual = kind != QLatin1String("snippet") && kind != QLatin1String("quick-fix");
    QCOMPARE(widget.encouraged, contextual ? 1 : 0);

    // One edit, so one undo step gives the typed prefix back.
    if (kind != QLatin1String("quick-fix")) {
        // The quick fix is left out because its operation only counts and edits nothing that could
        // be undone.
        widget.undo();
        QCOMPARE(widget.toPlainText(), QLatin1String("int x = getA;"));
    }
}

QTEST_MAIN(tst_AssistInterface)

#include "tst_assistinterface.moc"
