/*
 * Exercises an editor for lists of paths, one per line, through its public calls and its child
 * widgets. Texts go in by setPlainText(), by paste or by setPathList(), and come out as plain text
 * or as the trimmed list of pathList(). The tests build their own editors, so no text or added
 * button carries over. Those for insertion and deletion place the cursor first, since both work on
 * the line that holds it. The last test answers a modal directory dialog from a timer.
 */
#include <utils/pathlisteditor.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

using namespace Utils;

class tst_PathListEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pathList_data();
    void pathList();
    void pasteSplitsAtSeparator();
    void insertPath_data();
    void insertPath();
    void deleteLine_data();
    void deleteLine();
    void buttonColumn();
    void insertButtonChoosesDirectory();

private:
    static QPlainTextEdit *edit(PathListEditor &editor)
    {
        return editor.findChild<QPlainTextEdit *>();
    }
    static QStringList buttonTexts(PathListEditor &editor);
    static void putCursorOnLine(PathListEditor &editor, int line, int column);

    QTemporaryDir m_dir;
};

void tst_PathListEditor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

QStringList tst_PathListEditor::buttonTexts(PathListEditor &editor)
{
    QStringList texts;
    // The button column is the second item of the editor's layout.
    QLayout *column = editor.layout()->itemAt(1)->layout();
    // The layout gives the order on screen, which differs from the order of the child list once a
    // button has been inserted. An item without a widget, such as a stretch, casts to null and is
    // listed as "<spacer>".
    for (int i = 0; i < column->count(); ++i) {
        auto button = qobject_cast<QPushButton *>(column->itemAt(i)->widget());
        texts << (button ? button->text() : QString("<spacer>"));
    }
    return texts;
}

void tst_PathListEditor::putCursorOnLine(PathListEditor &editor, int line, int column)
{
    QPlainTextEdit *e = edit(editor);
    // Lines and columns count from 0. The cursor made here is separate from the one in the edit,
    // so it takes effect with setTextCursor() below. A column past the end of the line would run
    // on into the next line.
    QTextCursor cursor(e->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    e->setTextCursor(cursor);
}

void tst_PathListEditor::pathList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("white-space-only") << " \n\t\n " << QStringList();
    QTest::newRow("two") << "/a\n/b" << QStringList({"/a", "/b"});
    QTest::newRow("blank-lines-dropped") << "/a\n\n\n/b\n" << QStringList({"/a", "/b"});
    // A line of spaces between two paths survives as an empty entry, while really empty lines are
    // dropped; yet a text of nothing but white space gives no entries at all.
    QTest::newRow("spaces-line-kept") << "/a\n   \n/b" << QStringList({"/a", "", "/b"});
    QTest::newRow("trimmed") << "  /a  \n\t/b" << QStringList({"/a", "/b"});
}

void tst_PathListEditor::pathList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);

    PathListEditor editor;
    edit(editor)->setPlainText(text);
    QCOMPARE(editor.pathList(), paths);
}

void tst_PathListEditor::pasteSplitsAtSeparator()
{
    PathListEditor editor;
    const QString separator = QDir::listSeparator();
    // The leading spaces and the final line break must go, and the separator, which depends on the
    // platform, must turn into a line break.
    QApplication::clipboard()->setText("  a" + separator + "b\n");
    edit(editor)->paste();
    QCOMPARE(edit(editor)->toPlainText(), QString("a\nb"));
    QCOMPARE(editor.pathList(), QStringList({"a", "b"}));

    editor.setPathList({"x", "y"});
    QCOMPARE(edit(editor)->toPlainText(), QString("x\ny"));
}

void tst_PathListEditor::insertPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<int>("cursorColumn");

    // On an empty line the edit's own cursor stays where it was: at the
    // insertion, which pushes it to the end of the new text.
    QTest::newRow("empty-line") << "/a\n\n/c" << 1 << 0 << "/a\n/new\n/c" << 1 << 4;
    // The new path gets a line of its own above the one with the cursor, even when the cursor is
    // inside /b, and the cursor ends at the start of the new line.
    QTest::newRow("above-path") << "/a\n/b" << 1 << 1 << "/a\n/new\n/b" << 1 << 0;
    QTest::newRow("first-line") << "/a" << 0 << 2 << "/new\n/a" << 0 << 0;
    QTest::newRow("empty-text") << "" << 0 << 0 << "/new" << 0 << 4;
}

void tst_PathListEditor::insertPath()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, result);
    QFETCH(int, cursorLine);
    QFETCH(int, cursorColumn);

    PathListEditor editor;
    // split() keeps empty parts, so the text of the first row arrives as three entries with a
    // blank one in the middle, and the empty text as one empty entry.
    editor.setPathList(text.split('\n'));
    putCursorOnLine(editor, line, column);
    editor.insertPath("/new");
    QCOMPARE(edit(editor)->toPlainText(), result);
    QCOMPARE(edit(editor)->textCursor().blockNumber(), cursorLine);
    QCOMPARE(edit(editor)->textCursor().positionInBlock(), cursorColumn);
    // Long paths scroll rather than wrap.
    QCOMPARE(edit(editor)->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void tst_PathListEditor::deleteLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("result");

    QTest::newRow("first") << "/a\n/b\n/c" << 0 << "/b\n/c";
    QTest::newRow("middle") << "/a\n/b\n/c" << 1 << "/a\n/c";
    QTest::newRow("last-keeps-break") << "/a\n/b\n/c" << 2 << "/a\n/b\n";
    QTest::newRow("only") << "/a" << 0 << "";
}

void tst_PathListEditor::deleteLine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, result);

    PathListEditor editor;
    edit(editor)->setPlainText(text);
    putCursorOnLine(editor, line, 1);
    editor.deleteCurrentLine();
    QCOMPARE(edit(editor)->toPlainText(), result);
}

void tst_PathListEditor::buttonColumn()
{
    PathListEditor editor;
    QCOMPARE(buttonTexts(editor), QStringList({"Insert...", "Delete Line", "Clear", "<spacer>"}));
    int added = 0;
    QPushButton *last = editor.addButton("Added", this, [&] { ++added; });
    editor.insertButton(1, "Second", this, [] {});
    QCOMPARE(buttonTexts(editor), QStringList({"Insert...", "Second", "Delete Line", "Clear",
                                               "Added", "<spacer>"}));
    QCOMPARE(last->parent(), &editor);

    // Buttons act on press, before the release.
    QTest::mousePress(last, Qt::LeftButton);
    QCOMPARE(added, 1);
    QTest::mouseRelease(last, Qt::LeftButton);
    QCOMPARE(added, 1);

    editor.setPathList({"/a", "/b"});
    // findChildren() follows the order in which the children were added, so Clear is at index 2
    // here although "Second" moved it to index 3 of the column.
    auto clear = editor.findChildren<QPushButton *>().at(2);
    QCOMPARE(clear->text(), QString("Clear"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(editor.pathList(), QStringList());
}

void tst_PathListEditor::insertButtonChoosesDirectory()
{
    PathListEditor editor;
    editor.setFileDialogTitle("Symbol Path");
    QCOMPARE(editor.fileDialogTitle(), QString("Symbol Path"));
    editor.setPathList({"/old"});
    putCursorOnLine(editor, 0, 0);

    QString title;
    // The click below does not return until the dialog is closed, so the answer is queued first
    // and runs in the dialog's own event loop.
    QTimer::singleShot(0, qApp, [&] {
        auto dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        title = dialog->windowTitle();
        dialog->selectFile(m_dir.path());
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still
        // reaches the file dialog.
        static_cast<QDialog *>(dialog)->accept();
    });
    auto insert = editor.findChildren<QPushButton *>().at(0);
    QCOMPARE(insert->text(), QString("Insert..."));
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(title, QString("Symbol Path"));
    QCOMPARE(editor.pathList(), QStringList({QDir::toNativeSeparators(m_dir.path()), "/old"}));
}

QTEST_MAIN(tst_PathListEditor)

#include "tst_pathlisteditor.moc"
