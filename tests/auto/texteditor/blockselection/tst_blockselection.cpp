#include <texteditor/circularclipboard.h>
#include <texteditor/normalindenter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/typingsettings.h>

#include <testlib/markedtext.h>

#include <extensionsystem/pluginmanager.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;

using WidgetAction = std::function<void(TextEditorWidget *)>;
Q_DECLARE_METATYPE(WidgetAction)

namespace {

const char blockTextType[] = "application/vnd.vortane.blocktext";

WidgetAction altShift(Qt::Key key, int times = 1)
{
    return [=](TextEditorWidget *widget) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(widget, key, Qt::AltModifier | Qt::ShiftModifier);
    };
}

WidgetAction keys(const QString &text)
{
    return [text](TextEditorWidget *widget) { QTest::keyClicks(widget, text); };
}

WidgetAction key(Qt::Key code)
{
    return [code](TextEditorWidget *widget) { QTest::keyClick(widget, code); };
}

WidgetAction pasteText(const QString &text)
{
    return [text](TextEditorWidget *widget) {
        QApplication::clipboard()->setText(text);
        widget->paste();
    };
}

WidgetAction then(const WidgetAction &first, const WidgetAction &second)
{
    return [=](TextEditorWidget *widget) {
        first(widget);
        second(widget);
    };
}

} // namespace

class tst_BlockSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: the circular clipboard is one per process.
    void circularPasteWithOneEntryPastes();
    void editRectangle_data();
    void editRectangle();
    void copiedStreamSelection_data();
    void copiedStreamSelection();
    void copiedRectangleIsPlainText();
    void cutLeavesZeroWidthRectangle();
    void pasteAtLineStart_data();
    void pasteAtLineStart();
    void urlDragsAreIgnored();
    void circularPasteWithSeveralEntriesOffersList();

private:
    void bind(const QString &markedText);

    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<TextEditorWidget> m_widget;
};

void tst_BlockSelection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_BlockSelection::init()
{
    QApplication::clipboard()->clear();
    m_widget.reset(new TextEditorWidget);
}

void tst_BlockSelection::cleanup()
{
    m_widget.reset();
}

// Four-column indents, four-column tabs kept as blanks, lines indented like
// the one before.
void tst_BlockSelection::bind(const QString &markedText)
{
    TextDocumentPtr document(new TextDocument);
    document->setIndenter(new NormalIndenter);
    m_widget->setTextDocument(document);
    TabSettings tabSettings;
    tabSettings.tabPolicy = TabSettings::SpacesOnly;
    tabSettings.setTabSize(4);
    tabSettings.setIndentSize(4);
    document->setTabSettings(tabSettings);
    m_widget->setTextCursor(TestLib::setMarkedText(document->document(), markedText));
    m_widget->resize(400, 200);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void tst_BlockSelection::circularPasteWithOneEntryPastes()
{
    bind("a|b");
    QCOMPARE(Internal::CircularClipboard::instance()->size(), 0);
    QApplication::clipboard()->setText("one");
    m_widget->circularPaste();
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), QString("aone|b"));
    QCOMPARE(Internal::CircularClipboard::instance()->size(), 1);
}

void tst_BlockSelection::editRectangle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WidgetAction>("edit");
    QTest::addColumn<QString>("expected");

    const auto downTwice = altShift(Qt::Key_Down, 2);
    QTest::newRow("typed-into-three-lines-padding-short-ones")
            << "abc|d\nab\nabcd" << then(downTwice, keys("x")) << "abcxd\nab x\nabcxd";
    QTest::newRow("typed-into-split-tab")
            << "abc|d\n\tb\nabcd" << then(downTwice, keys("x")) << "abcxd\n   x b\nabcxd";
    QTest::newRow("down-stops-at-last-line")
            << "a|b\nab" << then(altShift(Qt::Key_Down, 3), keys("x")) << "axb\naxb";
    QTest::newRow("typed-over-rectangle")
            << "a|bcd\nabcd" << then(then(altShift(Qt::Key_Down), altShift(Qt::Key_Right, 2)),
                                    keys("x"))
            << "axd\naxd";
    QTest::newRow("three-lines-pasted-into-three")
            << "a|b\nab\nab" << then(downTwice, pasteText("1\n2\n3")) << "a1b\na2b\na3b";
    QTest::newRow("two-lines-pasted-into-three-add-lines")
            << "a|b\nab\nab" << then(downTwice, pasteText("1\n2"))
            << "a1b\n 2\na1b\n 2\na1b\n 2";
    QTest::newRow("delete-removes-column-right")
            << "a|bc\na\nabc" << then(downTwice, key(Qt::Key_Delete)) << "ac\na\nac";
    QTest::newRow("backspace-removes-column-left")
            << "ab|c\nabc" << then(altShift(Qt::Key_Down), key(Qt::Key_Backspace))
            << "ac\nac";
    QTest::newRow("backspace-at-column-0-removes-nothing")
            << "|ab\nab" << then(altShift(Qt::Key_Down), key(Qt::Key_Backspace)) << "ab\nab";
    QTest::newRow("delete-in-zero-width-one-line")
            << "a|bc" << then(then(altShift(Qt::Key_Right), altShift(Qt::Key_Left)),
                              key(Qt::Key_Delete))
            << "ac";
}

void tst_BlockSelection::editRectangle()
{
    QFETCH(QString, text);
    QFETCH(WidgetAction, edit);
    QFETCH(QString, expected);

    bind(text);
    edit(m_widget.get());
    QCOMPARE(m_widget->toPlainText(), expected);
}

void tst_BlockSelection::copiedStreamSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<QVariant>("blockText");

    QTest::newRow("from-leading-blanks-over-two-lines")
            << QString::fromUtf8("  |a\u00a0b\n  c|d") << "a b\n  c"
            << QVariant(QByteArray("  a b\n  c"));
    QTest::newRow("ending-in-leading-blanks-ends-at-line-start")
            << " | a\n |b" << " a\n " << QVariant(QByteArray("  a\n"));
    QTest::newRow("one-line-never")
            << " |ab|" << "ab" << QVariant();
    QTest::newRow("after-first-non-blank-never")
            << " a|b\nc|d" << "b\nc" << QVariant();
}

void tst_BlockSelection::copiedStreamSelection()
{
    QFETCH(QString, text);
    QFETCH(QString, plainText);
    QFETCH(QVariant, blockText);

    bind(text);
    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), plainText);
    QVERIFY(data->hasHtml());
    QVERIFY(data->html().contains("white-space: pre"));
    QCOMPARE(data->hasFormat(blockTextType), blockText.isValid());
    if (blockText.isValid())
        QCOMPARE(data->data(blockTextType), blockText.toByteArray());
}

void tst_BlockSelection::copiedRectangleIsPlainText()
{
    // Columns 2 to 5; the tab spans columns 1 to 3, the rectangle cuts it.
    bind("a\tb|cdef\nab\na\tbcdefg");
    altShift(Qt::Key_Down, 2)(m_widget.get());
    altShift(Qt::Key_Left, 3)(m_widget.get());
    QCOMPARE(m_widget->property("verticalBlockSelectionFirstColumn").toInt(), 2);
    QCOMPARE(m_widget->property("verticalBlockSelectionLastColumn").toInt(), 5);
    m_widget->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QString("  b\n   \n  b"));
    QVERIFY(!data->hasHtml());
    QVERIFY(!data->hasFormat(blockTextType));
}

void tst_BlockSelection::cutLeavesZeroWidthRectangle()
{
    bind("a|bcd\nabcd");
    QTest::keyClick(m_widget.get(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(m_widget.get(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    m_widget->cut();
    QCOMPARE(QApplication::clipboard()->text(), QString("b\nb"));
    QCOMPARE(m_widget->toPlainText(), QString("acd\nacd"));
    QVERIFY(m_widget->blockSelectionActive());
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), 1);
    QCOMPARE(m_widget->verticalBlockSelectionLastColumn(), 1);

    // A zero-width rectangle copies nothing.
    QApplication::clipboard()->setText("kept");
    m_widget->copy();
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    m_widget->undo();
    QVERIFY(!m_widget->blockSelectionActive());
    QCOMPARE(m_widget->verticalBlockSelectionFirstColumn(), -1);
    QCOMPARE(m_widget->toPlainText(), QString("abcd\nabcd"));
}

void tst_BlockSelection::pasteAtLineStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plainText");
    QTest::addColumn<QVariant>("blockText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("block-text-at-line-start-is-reindented")
            << "    w\n|    z" << "x\ny\n" << QVariant(QByteArray("x\ny\n"))
            << "    w\n    x\n    y\n|    z";
    QTest::newRow("plain-text-inside-a-line")
            << "    w\n    a|b" << "PLAIN" << QVariant(QByteArray("BLOCK\n"))
            << "    w\n    aPLAIN|b";
    QTest::newRow("lines-at-line-start-lose-blanks-and-are-reindented")
            << "    w\n  |" << "x\ny" << QVariant()
            << "    w\n    x\n    y|";
    QTest::newRow("empty-block-text-inserts-nothing")
            << "    w\n|    z" << "x" << QVariant(QByteArray())
            << "    w\n|    z";
}

void tst_BlockSelection::pasteAtLineStart()
{
    QFETCH(QString, text);
    QFETCH(QString, plainText);
    QFETCH(QVariant, blockText);
    QFETCH(QString, expected);

    bind(text);
    TypingSettings typing;
    typing.autoIndent = true;
    m_widget->setTypingSettings(typing);
    auto data = new QMimeData;
    data->setText(plainText);
    if (blockText.isValid())
        data->setData(blockTextType, blockText.toByteArray());
    QApplication::clipboard()->setMimeData(data);
    m_widget->paste();
    QCOMPARE(TestLib::markedText(m_widget->textCursor()), expected);
}

void tst_BlockSelection::urlDragsAreIgnored()
{
    bind("a|b");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(m_dir.filePath("x.txt"))});
    QDragEnterEvent fileDrag(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton,
                             Qt::NoModifier);
    QApplication::sendEvent(m_widget->viewport(), &fileDrag);
    QVERIFY(!fileDrag.isAccepted());

    QMimeData text;
    text.setText("dropped");
    QDragEnterEvent textDrag(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton,
                             Qt::NoModifier);
    QApplication::sendEvent(m_widget->viewport(), &textDrag);
    QVERIFY(textDrag.isAccepted());
}

void tst_BlockSelection::circularPasteWithSeveralEntriesOffersList()
{
    bind("a|b");
    QApplication::clipboard()->setText("another");
    QVERIFY(Internal::CircularClipboard::instance()->size() >= 1);
    m_widget->circularPaste();
    QVERIFY(Internal::CircularClipboard::instance()->size() > 1);
    QCOMPARE(m_widget->toPlainText(), QString("ab"));
}

QTEST_MAIN(tst_BlockSelection)

#include "tst_blockselection.moc"
