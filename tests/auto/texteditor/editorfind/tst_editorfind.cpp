#include <testlib/editorfixture.h>

#include <aggregation/aggregate.h>
#include <core/find/ifindsupport.h>

#include <QAction>
#include <QTextBlock>
#include <QtTest>

using namespace TextEditor;

// Find and replace of the tool bar, driven through the find support that a
// real editor widget offers, with the keyboard and mouse of a user.
class tst_EditorFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blockSelectionScope();
    void undoReplaceAll();

private:
    bool open(const QString &text);

    TestLib::SettingsEnvironment m_environment;
    TextEditorWidget *m_widget = nullptr;
    TextDocumentPtr m_document;
    Core::IFindSupport *m_find = nullptr;
};

void tst_EditorFind::initTestCase()
{
    QVERIFY(m_environment.setUp());
}

void tst_EditorFind::init()
{
    m_widget = new TextEditorWidget;
    m_document.reset(new TextDocument);
}

void tst_EditorFind::cleanup()
{
    delete m_widget;
    m_document.reset();
}

// The text as a saved file, so that the change markers start from it.
bool tst_EditorFind::open(const QString &text)
{
    const QString fileName = m_environment.dir.filePath(QString(QTest::currentTestFunction())
                                                        + ".txt");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    QString error;
    if (m_document->open(&error, fileName, fileName) != Core::IDocument::OpenResult::Opened)
        return false;
    if (!TestLib::showUnwrappedEditor(m_widget, m_document))
        return false;
    m_widget->setFocus();
    m_find = Aggregation::query<Core::IFindSupport>(m_widget);
    return m_find;
}

// A rectangle over the middle column of lines 2 and 3 taken as the find
// scope (what opening the find bar does with it): only its words are found
// and replaced.
void tst_EditorFind::blockSelectionScope()
{
    QVERIFY(open("foo foo foo\nfoo foo foo\nfoo foo foo\nfoo foo foo\n"));
    QTextCursor cursor = m_widget->textCursor();
    cursor.setPosition(16);
    m_widget->setTextCursor(cursor);
    QTest::keyClick(m_widget, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_widget, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(m_widget->blockSelectionActive());
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), 4);
    QCOMPARE(m_widget->verticalBlockSelectionLastColumn(), 7);
    m_find->defineFindScope();

    QList<int> found;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_find->findStep("foo", {}), Core::IFindSupport::Found);
        found << m_widget->textCursor().selectionStart();
    }
    QCOMPARE(found, QList<int>({16, 28, 16}));

    QCOMPARE(m_find->replaceAll("foo", "bar", {}), 2);
    QCOMPARE(m_widget->toPlainText(),
             QString("foo foo foo\nfoo bar foo\nfoo bar foo\nfoo foo foo\n"));
}

// Replace All, a click elsewhere and Ctrl+Z: the text comes back, the
// cursor stands at the first replacement and no line is marked changed.
void tst_EditorFind::undoReplaceAll()
{
    const QString text("alpha\nbeta foo\ngamma\nfoo delta\nend\n");
    QVERIFY(open(text));
    QCOMPARE(m_find->replaceAll("foo", "quux", {}), 2);
    QCOMPARE(TestLib::changedLines(m_widget->document()), QList<int>({2, 4}));

    const QTextBlock last = m_widget->document()->findBlockByNumber(4);
    QTextCursor click(last);
    click.movePosition(QTextCursor::EndOfBlock);
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, {},
                      m_widget->cursorRect(click).center());
    QCOMPARE(m_widget->textCursor().blockNumber(), 4);

    // The editor's Undo command, as the action handler binds it.
    QAction undo(m_widget);
    undo.setShortcut(QKeySequence::Undo);
    undo.setShortcutContext(Qt::WidgetShortcut);
    m_widget->addAction(&undo);
    connect(&undo, &QAction::triggered, m_widget, &TextEditorWidget::undo);
    QTest::keyClick(m_widget, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_widget->toPlainText(), text);
    QCOMPARE(m_widget->textCursor().blockNumber(), 1);
    QCOMPARE(TestLib::changedLines(m_widget->document()), QList<int>());
}

QTEST_MAIN(tst_EditorFind)

#include "tst_editorfind.moc"
