/*
 * Checks a locator filter that turns typed text such as "42:7" into one entry and, once that entry
 * is accepted, moves the cursor of the current text editor. initTestCase() writes a text file
 * whose line layout the expected columns depend on; init() closes the editors before a test, so a
 * test that needs one calls openFile() itself. The line and column travel from search to accept in
 * the entry's internalData. Most tests call the filter directly through search() and accept(),
 * while the last one types into the locator's own input line.
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/linenumberfilter.h>
#include <texteditor/texteditorwidget.h>

#include <core/editormanager/editormanager.h>
#include <core/locator/locatorwidget.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/locatorenvironment.h>
#include <testlib/texteditorfactory.h>
#include <utils/fancylineedit.h>

#include <QFile>
#include <QFutureWatcherBase>
#include <QtTest>

using namespace TextEditor;
using namespace TextEditor::Internal;
using Core::EditorManager;
using Core::LocatorFilterEntry;

class tst_LineNumberFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void registration();
    void matches_data();
    void matches();
    void nothingWithoutEditor();
    void accept_data();
    void accept();
    void acceptRecordsHistory();
    void acceptCentresTheLine();
    void locatorJumpsToLineAndColumn();

private:
    QList<LocatorFilterEntry> search(const QString &text);
    BaseTextEditor *openFile();

    // Gets m_factory and m_filter by address in initTestCase(). Both are declared later and so
    // destroyed earlier, which is why cleanupTestCase() has to tear the environment down while
    // they still exist.
    TestLib::LocatorEnvironment m_environment;
    TestLib::TextEditorFactory m_factory{"Test.TextEditor", {"text/plain"}};
    LineNumberFilter m_filter;
    QString m_fileName;
};

void tst_LineNumberFilter::initTestCase()
{
    // Comes before the set-up, so that standard paths asked for from here on are Qt's test
    // locations and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_environment.setUp({&m_factory, &m_filter}, &error), qPrintable(error));
    m_environment.locator->delayedInitialize();

    // 60 lines; every fifth starts with blanks and a tab.
    m_fileName = m_environment.dir.filePath("lines.txt");
    // Leaving the function destroys `file`, which flushes and closes it before a test opens the
    // path.
    QFile file(m_fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 60; ++i)
        file.write((i % 5 == 2 ? "  \tline " : "line ") + QByteArray::number(i) + "\n");
}

void tst_LineNumberFilter::cleanupTestCase()
{
    EditorManager::closeAllEditors(false);
    m_environment.tearDown();
}

void tst_LineNumberFilter::init()
{
    EditorManager::closeAllEditors(false);
}

// Runs one search in the calling thread, with prepareSearch() before matchesFor(). The future is
// new for each search and nothing cancels it.
QList<LocatorFilterEntry> tst_LineNumberFilter::search(const QString &text)
{
    m_filter.prepareSearch(text);
    QFutureInterface<LocatorFilterEntry> future;
    return m_filter.matchesFor(future, text);
}

// Returns null if no text editor is current after the opening, so the tests verify the result
// before they use it.
BaseTextEditor *tst_LineNumberFilter::openFile()
{
    EditorManager::openEditor(m_fileName);
    return BaseTextEditor::currentTextEditor();
}

void tst_LineNumberFilter::registration()
{
    QCOMPARE(m_filter.id(), Core::Id("Line in current document"));
    QCOMPARE(m_filter.displayName(), QString("Line in Current Document"));
    QCOMPARE(int(m_filter.priority()), 1);
    QCOMPARE(m_filter.shortcutString(), QString("l"));
    QVERIFY(m_filter.isIncludedByDefault());
}

void tst_LineNumberFilter::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("displayName"); // empty: no entry
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // Typed columns count from 1 and stored ones from 0, so "42:7" is stored as 6; -1 means that
    // no column was typed.
    QTest::newRow("line") << "42" << "Line 42" << 42 << -1;
    QTest::newRow("line-column") << "42:7" << "Line 42, Column 7" << 42 << 6;
    // A line of 0 stands for the line being left out. It needs a column to go with it: "0" and
    // "0:0" below give no entry.
    QTest::newRow("column-only") << "0:7" << "Column 7" << 0 << 6;
    QTest::newRow("extra-parts") << "42:7:9" << "Line 42, Column 7" << 42 << 6;
    QTest::newRow("line-first-column") << "42:1" << "Line 42, Column 1" << 42 << 0;
    QTest::newRow("empty-line") << ":7" << QString() << 0 << 0;
    QTest::newRow("empty-column") << "42:" << QString() << 0 << 0;
    QTest::newRow("bad-column") << "42:x" << QString() << 0 << 0;
    QTest::newRow("word") << "abc" << QString() << 0 << 0;
    QTest::newRow("empty") << "" << QString() << 0 << 0;
    QTest::newRow("zero") << "0" << QString() << 0 << 0;
    QTest::newRow("negative") << "-3" << QString() << 0 << 0;
    QTest::newRow("zero-zero") << "0:0" << QString() << 0 << 0;
    // One below the smallest column stays below the line's start.
    QTest::newRow("smallest-column") << "42:-2147483648" << "Line 42" << 42 << int(INT_MIN);
}

void tst_LineNumberFilter::matches()
{
    QFETCH(QString, text);
    QFETCH(QString, displayName);
    QFETCH(int, line);
    QFETCH(int, column);
    // The filter finds nothing without a current editor, as nothingWithoutEditor() checks, so the
    // rows need one opened first.
    QVERIFY(openFile());

    const QList<LocatorFilterEntry> entries = search(text);
    if (displayName.isEmpty()) {
        QCOMPARE(entries.size(), 0);
        return;
    }
    QCOMPARE(entries.size(), 1);
    const LocatorFilterEntry &entry = entries.first();
    QCOMPARE(entry.displayName, displayName);
    // QCOMPARE wants the same type on both sides, hence the cast to the base class.
    QCOMPARE(entry.filter, static_cast<Core::ILocatorFilter *>(&m_filter));
    QVERIFY(entry.extraInfo.isEmpty());
    QVERIFY(entry.fileName.isEmpty());
    // Covers the registered name as well: QMetaType::type() gives 0 for a name nobody registered,
    // and that would not match.
    QCOMPARE(entry.internalData.userType(), QMetaType::type("LineColumn"));
    QCOMPARE(entry.internalData.value<LineColumn>(), LineColumn(line, column));
}

void tst_LineNumberFilter::nothingWithoutEditor()
{
    // init() has just closed the editors, so this search runs without one.
    QVERIFY(search("42").isEmpty());
    // Accepting what an earlier search found does nothing either.
    QVERIFY(openFile());
    const QList<LocatorFilterEntry> entries = search("42");
    QCOMPARE(entries.size(), 1);
    EditorManager::closeAllEditors(false);
    m_filter.accept(entries.first());
    QVERIFY(!EditorManager::currentEditor());
}

void tst_LineNumberFilter::accept_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column"); // 1-based, as the editor reports it

    QTest::newRow("line-skips-blanks-not-tabs") << "42" << 42 << 3;
    QTest::newRow("line-column") << "42:7" << 42 << 7;
    QTest::newRow("column-keeps-line") << "0:7" << 12 << 7;
    QTest::newRow("past-end-goes-to-last") << "500" << 61 << 1;
    QTest::newRow("past-end-with-column") << "500:3" << 61 << 1;
    QTest::newRow("smallest-column-like-none") << "42:-2147483648" << 42 << 3;
    QTest::newRow("largest-column-goes-to-end") << "42:2147483647" << 61 << 1;
}

void tst_LineNumberFilter::accept()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    BaseTextEditor *editor = openFile();
    QVERIFY(editor);
    // gotoLine() counts columns from 0 and currentColumn() from 1, so this place is reported as
    // column 5.
    editor->gotoLine(12, 4);

    const QList<LocatorFilterEntry> entries = search(text);
    QCOMPARE(entries.size(), 1);
    m_filter.accept(entries.first());
    QCOMPARE(EditorManager::currentEditor(), editor);
    QCOMPARE(editor->currentLine(), line);
    QCOMPARE(editor->currentColumn(), column);
}

void tst_LineNumberFilter::acceptRecordsHistory()
{
    BaseTextEditor *editor = openFile();
    QVERIFY(editor);
    editor->gotoLine(12, 4);
    m_filter.accept(search("42:7").first());
    QCOMPARE(editor->currentLine(), 42);

    // Going back must reach the exact place the cursor had before accept(), column included.
    EditorManager::goBackInNavigationHistory();
    QCOMPARE(editor->currentLine(), 12);
    QCOMPARE(editor->currentColumn(), 5);

    // Data of another kind keeps the line and goes to its first non-blank.
    editor->gotoLine(32, 5);
    // The variant holds a string, not a LineColumn. The 1 in it must not be taken for a line
    // number.
    m_filter.accept(LocatorFilterEntry(&m_filter, "Line 1", QVariant(QString("1"))));
    QCOMPARE(editor->currentLine(), 32);
    QCOMPARE(editor->currentColumn(), 3);
}

void tst_LineNumberFilter::acceptCentresTheLine()
{
    BaseTextEditor *editor = openFile();
    QVERIFY(editor);
    TextEditorWidget *widget = editor->editorWidget();
    const int lineHeight = widget->fontMetrics().lineSpacing();
    widget->resize(400, 11 * lineHeight);
    widget->show();
    editor->gotoLine(1);
    m_filter.accept(search("42").first());
    QCOMPARE(editor->currentLine(), 42);
    const int middle = widget->viewport()->height() / 2;
    const int shown = widget->cursorRect().center().y();
    QVERIFY2(qAbs(shown - middle) <= lineHeight,
             qPrintable(QString("%1 vs %2").arg(shown).arg(middle)));
    widget->hide();
}

void tst_LineNumberFilter::locatorJumpsToLineAndColumn()
{
    BaseTextEditor *editor = openFile();
    QVERIFY(editor);
    Core::Internal::LocatorWidget *widget = m_environment.locator->locatorWidget();
    // "l" is the shortcut string that registration() checks; the text after the blank goes to the
    // filter.
    widget->lineEdit()->setText("l 42:7");
    widget->showPopupNow();
    // The search runs in the background. Its watcher can be finished before the queued signals are
    // delivered, so events are processed before Return picks an entry.
    QTRY_VERIFY(widget->findChild<QFutureWatcherBase *>()->isFinished());
    QCoreApplication::processEvents();
    QTest::keyClick(widget->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(editor->currentLine(), 42);
    QCOMPARE(editor->currentColumn(), 7);
}

QTEST_MAIN(tst_LineNumberFilter)

#include "tst_linenumberfilter.moc"
