/*
 * Runs the complete program inside the test process on a temporary C++ file and checks afterwards
 * what the editor made of it. The test function writes two source files, starts the program with
 * the first on the command line and, once start-up is over, calls lookAtEditor and then
 * lookAtContextMenu. Both only gather values into plain structs and save a picture; the checks
 * wait until the program has ended. The order matters: the first function reads whichever editor
 * is current, while the second opens another file and starts a renaming in it.
 */
#include "startup.h"

#include <cppeditor/cppeditorwidget.h>

#include <testlib/editorpixels.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <algorithm>

using namespace Core;

namespace {

// Line 0 names a header that does not exist, which the code model reports.
const char sample[] =
    "#include \"missing.h\"\n"
    "\n"
    "class Shape\n"
    "{\n"
    "public:\n"
    "    virtual ~Shape() = default;\n"
    "    virtual int area() const = 0;\n"
    "};\n"
    "\n"
    "#if 0\n"
    "int unused = 1;\n"
    "#endif\n"
    "\n"
    "int main()\n"
    "{\n"
    "    return 0;\n"
    "}\n";

// Block numbers count from 0, so these go with the sample's text: #if 0 is block 9, int unused
// block 10, int main() block 13 and the return statement block 15. Adding or removing a sample
// line means adjusting them.
const int ifdefedOutLine = 10;
const int mainLine = 13;
const int returnLine = 15;

// The character format the highlighter gave the text at a column of a line.
QTextCharFormat formatAt(const QTextBlock &block, int column)
{
    // A range covers start up to but not including start + length: one starting at 4 with length 6
    // holds columns 4 to 9, the word return in the sample. Column -1, from a failed indexOf, lies
    // in no range.
    for (const QTextLayout::FormatRange &range : TextEditor::TextDocumentLayout::formats(block)) {
        if (range.start <= column && column < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

// Values gathered while the program runs and compared after it has ended. The defaults of the
// flags and of keywordPixels fail their checks, so a result that never arrived cannot pass
// unnoticed.
struct Look
{
    QString failure;
    QString editorId;
    QStringList context;
    bool keywordFormatted = false;
    int keywordPixels = 0;
    int disabledPixels = 0;
    int livePixels = 0;
    int wordArea = 0;
    bool ifdefedOut = false;
    int warnings = 0;
    bool warningUnderlined = false;
    bool outlineShown = false;
    QStringList toolsEntries;
    QString shot;
};

// The viewport rectangle of the first occurrence of a word on a line.
QRect wordRect(const TextEditor::TextEditorWidget &widget, int line, const QString &word)
{
    const QTextBlock block = widget.document()->findBlockByNumber(line);
    // Turns the column into a document position by adding the block's start. A word that is not on
    // the line gives -1, which becomes column 0 so that the range begins at the line's start
    // instead of reaching into the line before.
    const int from = block.position() + qMax(0, block.text().indexOf(word));
    return TestLib::textRect(widget, from, from + word.size());
}

// Waits for the asynchronous results first (ifdefed-out flag, warnings, outline), then takes one
// picture and counts colours in it. A wait that runs out does not end the function: the value is
// recorded as it stands and judged later.
Look lookAtEditor(const QString &shotPath)
{
    Look look;
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::currentEditor());
    if (!editor) {
        look.failure = "no text editor is current";
        return look;
    }
    look.editorId = editor->document()->id().toString();
    for (const Id id : editor->context())
        look.context << id.toString();
    TextEditor::TextEditorWidget *widget = editor->editorWidget();
    QTextDocument *document = widget->document();

    // The code model's results arrive some time after the 150 ms delay.
    const QTextBlock disabled = document->findBlockByNumber(ifdefedOutLine);
    // qWaitFor keeps handling events, which lets the results come in, and returns false after 30
    // seconds, so its return value is the flag itself.
    look.ifdefedOut = QTest::qWaitFor([&] {
        return TextEditor::TextDocumentLayout::ifdefedOut(disabled);
    }, 30000);
    // Whatever shows then is what the test checks.
    (void)QTest::qWaitFor([widget] {
        return !widget->extraSelections("TextEdit.CodeWarningsSelection").isEmpty();
    }, 30000);
    const QList<QTextEdit::ExtraSelection> warnings
        = widget->extraSelections("TextEdit.CodeWarningsSelection");
    look.warnings = warnings.size();
    for (const QTextEdit::ExtraSelection &warning : warnings) {
        if (warning.format.underlineStyle() != QTextCharFormat::NoUnderline)
            look.warningUnderlined = true;
    }

    const QTextBlock returnBlock = document->findBlockByNumber(returnLine);
    const QTextCharFormat plain
        = editor->textDocument()->fontSettings().toTextCharFormat(TextEditor::C_TEXT);
    const QTextCharFormat keyword
        = editor->textDocument()->fontSettings().toTextCharFormat(TextEditor::C_KEYWORD);
    const QTextCharFormat given = formatAt(returnBlock, returnBlock.text().indexOf("return"));
    // The second condition matters if the colour scheme draws keywords like plain text: matching
    // the keyword colour would then prove nothing about the highlighter.
    look.keywordFormatted = given.foreground() == keyword.foreground()
                            && keyword.foreground() != plain.foreground();

    // The outline fills its combo box after its own delay.
    look.outlineShown = QTest::qWaitFor([editor] {
        const QList<QComboBox *> boxes = editor->toolBar()->findChildren<QComboBox *>();
        return std::any_of(boxes.cbegin(), boxes.cend(), [](const QComboBox *box) {
            return box->isVisible() && box->count() > 0;
        });
    }, 30000);

    // The text cursor must not stand in a word that is checked.
    widget->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    const QImage image = TestLib::grabViewport(*widget);
    look.shot = image.save(shotPath) ? shotPath : QString();
    const QColor keywordColor = keyword.foreground().color();
    look.keywordPixels = TestLib::countColor(image, wordRect(*widget, returnLine, "return"),
                                             keywordColor);
    // Ifdefed-out blocks are painted on the disabled code's background.
    const QColor disabledBackground = editor->textDocument()->fontSettings()
            .toTextCharFormat(TextEditor::C_DISABLED_CODE).background().color();
    const QRect disabledWords = wordRect(*widget, ifdefedOutLine, "int unused");
    look.disabledPixels = TestLib::countColor(image, disabledWords, disabledBackground);
    // Counter-check on ordinary code: counting the same background colour here tells a disabled
    // block apart from a page that has this colour throughout.
    look.livePixels = TestLib::countColor(image, wordRect(*widget, mainLine, "int main"),
                                          disabledBackground);
    look.wordArea = disabledWords.width() * disabledWords.height();

    if (ActionContainer *tools = ActionManager::actionContainer("CppTools.Tools.Menu")) {
        for (QAction *action : tools->menu()->actions()) {
            if (!action->isSeparator())
                look.toolsEntries << action->text();
        }
    }
    return look;
}

// A local used three times, for the marks and the renaming.
const char renameSample[] =
    "int twice(int value)\n"
    "{\n"
    "    int result = value;\n"
    "    return result + result;\n"
    "}\n";

struct MenuLook
{
    QString failure;
    // Separators are kept as "--" so that the indexes reflect the order in the menu.
    QStringList entries;
    QStringList refactorEntries;
    // Marks for the local under the cursor: its declaration and the two uses in the return
    // statement make 3.
    int marks = 0;
    int marksWhileRenaming = 0;
    int renameSelections = 0;
    QString shot;
};

// Right-click as the user does it: the menu the widget builds, shown with
// its "&Refactor" submenu open beside it, over the editor with its marks.
MenuLook lookAtContextMenu(const QString &fileName, const QString &shotPath)
{
    MenuLook look;
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::openEditor(fileName));
    auto widget = editor ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(
                               editor->editorWidget()) : nullptr;
    if (!widget) {
        look.failure = "no C++ editor opened";
        return look;
    }
    if (!QTest::qWaitFor([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                         30000)) {
        look.failure = "no semantic info";
        return look;
    }
    // Only the return line contains "result + ", as the declaration goes on with " = ". Adding 2
    // puts the cursor inside the word, between "re" and "sult".
    const int at = widget->document()->toPlainText().indexOf("result + ") + 2;
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(at);
    widget->setTextCursor(cursor);
    (void)QTest::qWaitFor([widget] {
        return widget->extraSelections("TextEdit.CodeSemanticsSelection").size() == 3;
    }, 30000);
    look.marks = widget->extraSelections("TextEdit.CodeSemanticsSelection").size();

    // The renaming starts before the menu is built, so the selections read below show the effect
    // of both.
    widget->renameSymbolUnderCursor();
    // The menu is deleted in this function, on the early return as well as at the end.
    QMenu *menu = widget->createRefactorMenu(widget);
    // The use being renamed takes the renaming format, the others keep
    // theirs, and building the menu leaves them alone.
    const QTextCharFormat renameFormat = editor->textDocument()->fontSettings()
            .toTextCharFormat(TextEditor::C_OCCURRENCES_RENAME);
    const QList<QTextEdit::ExtraSelection> uses
        = widget->extraSelections("TextEdit.CodeSemanticsSelection");
    look.marksWhileRenaming = uses.size();
    for (const QTextEdit::ExtraSelection &selection : uses) {
        if (selection.format == renameFormat)
            ++look.renameSelections;
    }
    QMenu *refactor = nullptr;
    for (QAction *action : menu->actions()) {
        look.entries << (action->isSeparator() ? QString("--") : action->text());
        if (action->menu() && action->menu()->title() == QLatin1String("&Refactor"))
            refactor = action->menu();
    }
    if (!refactor) {
        look.failure = "no Refactor submenu";
        delete menu;
        return look;
    }
    for (QAction *action : refactor->actions())
        look.refactorEntries << action->text();

    // Shown without a modal loop; the pictures come from the widgets.
    menu->popup(widget->viewport()->mapToGlobal(widget->cursorRect().bottomRight()));
    QAction *refactorAction = refactor->menuAction();
    menu->setActiveAction(refactorAction);
    // The geometry is in the menu's own coordinates: mapped to global ones for the popup, and used
    // as it is for the offset in the picture.
    const QRect entry = menu->actionGeometry(refactorAction);
    refactor->popup(menu->mapToGlobal(entry.topRight()));
    QTest::qWaitFor([menu, refactor] { return menu->isVisible() && refactor->isVisible(); },
                    5000);

    // Laid out as on screen from the widgets' own pictures: the menu at the
    // text cursor, the submenu beside its "&Refactor" entry.
    const QImage text = TestLib::grabViewport(*widget);
    const QPixmap menuPicture = menu->grab();
    const QPixmap refactorPicture = refactor->grab();
    // cursorRect() is in viewport coordinates and the text picture shows the viewport, so the
    // point fits the picture directly. With menuAt (100, 80), a menu 200 wide and an entry at 60,
    // the submenu goes to (300, 140); the image grows where a menu reaches past the text.
    const QPoint menuAt = widget->cursorRect().bottomRight();
    const QPoint refactorAt = menuAt + QPoint(menuPicture.width(), entry.top());
    QImage image(qMax(text.width(), refactorAt.x() + refactorPicture.width()),
                 qMax(text.height(), qMax(menuAt.y() + menuPicture.height(),
                                          refactorAt.y() + refactorPicture.height())),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, text);
        painter.drawPixmap(menuAt, menuPicture);
        painter.drawPixmap(refactorAt, refactorPicture);
    }
    look.shot = image.save(shotPath) ? shotPath : QString();
    refactor->close();
    menu->close();
    delete menu;
    QTest::keyClick(widget, Qt::Key_Escape);
    return look;
}

} // namespace

// Starts the whole program in this process on a C++ file and looks at what
// the C++ editor shows of it.
class tst_CppEditorShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cppFileOpensInTheCppEditor();

private:
    QTemporaryDir m_root;
};

void tst_CppEditorShot::initTestCase()
{
    // These steps come before the program starts, so that its standard paths and runtime folder
    // are already redirected when it looks them up. A failure here keeps the test function from
    // running.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CppEditorShot::cppFileOpensInTheCppEditor()
{
    const QString fileName = m_root.filePath("sample.cpp");
    {
        // The inner block closes the file, which flushes it before the program reads it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
    }
    const QString renameFileName = m_root.filePath("twice.cpp");
    {
        QFile file(renameFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(renameSample);
    }
    Look look;
    MenuLook menuLook;
    // The call yields the program's exit code, so the program has ended when the structs are read,
    // and the lambdas may fill them by reference.
    const int exitCode = TestLib::runVortaneWith(
        "tst_cppeditorshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtEditor(m_root.filePath("cppeditor.png"));
                menuLook = lookAtContextMenu(renameFileName, m_root.filePath("cppeditor-menu.png"));
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a run that is still going after two minutes with exit code 2, which the
            // comparison with 0 below reports.
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    // Printed before the checks, because the first failing check leaves the function.
    qInfo().noquote() << "C++ editor picture:" << look.shot;
    qInfo().noquote() << "keyword formatted:" << look.keywordFormatted << "ifdefed out:"
                      << look.ifdefedOut << "warnings:" << look.warnings
                      << "outline:" << look.outlineShown << "pixels (keyword, disabled, live):"
                      << look.keywordPixels << look.disabledPixels << look.livePixels;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.editorId, QString("CppEditor.C++Editor"));
    QVERIFY(look.context.contains("CppEditor.C++Editor"));
    QVERIFY(look.context.contains("CXX"));
    QVERIFY(!look.shot.isEmpty());

    QVERIFY(look.keywordFormatted);
    QVERIFY(look.keywordPixels > 0);
    QVERIFY(look.ifdefedOut);
    // Mostly background between the letters.
    QVERIFY(look.disabledPixels > look.wordArea / 2);
    // With a rectangle of 80 by 16 pixels the area is 1280: the disabled line needs more than 640
    // pixels of the background colour, and the live line must have fewer than 128.
    QVERIFY(look.livePixels < look.wordArea / 10);
    QVERIFY(look.warnings > 0);
    QVERIFY(look.warningUnderlined);
    QVERIFY(look.outlineShown);

    for (const char *entry : {"Follow Symbol Under Cursor",
                              "Additional Preprocessor Directives...",
                              "Switch Between Function Declaration/Definition",
                              "Find Usages", "Rename Symbol Under Cursor",
                              "Reparse Externally Changed Files", "Inspect C++ Code Model..."}) {
        QVERIFY2(look.toolsEntries.contains(entry), entry);
    }

    qInfo().noquote() << "context menu picture:" << menuLook.shot << "marks:" << menuLook.marks
                      << "renaming:" << menuLook.renameSelections;
    QVERIFY2(menuLook.failure.isEmpty(), qPrintable(menuLook.failure));
    QVERIFY(!menuLook.shot.isEmpty());
    const int refactorAt = menuLook.entries.indexOf("&Refactor");
    QVERIFY(refactorAt > 0);
    QVERIFY(menuLook.entries.indexOf("Find Usages") < refactorAt);
    QVERIFY(menuLook.entries.indexOf("Switch Between Function Declaration/Definition") < refactorAt);
    QCOMPARE(menuLook.refactorEntries.value(0), QString("Rename Symbol Under Cursor"));
    QCOMPARE(menuLook.marks, 3);
    // Renaming keeps all three marks: one takes the renaming format, two keep the ordinary one.
    QCOMPARE(menuLook.marksWhileRenaming, 3);
    QCOMPARE(menuLook.renameSelections, 1);
}

// Creates no application object, since a process can hold just one and the program started by the
// test runs in this process.
QTEST_APPLESS_MAIN(tst_CppEditorShot)

#include "tst_cppeditorshot.moc"
