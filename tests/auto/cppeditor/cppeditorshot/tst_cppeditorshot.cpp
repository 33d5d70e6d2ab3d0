#include "startup.h"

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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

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

const int ifdefedOutLine = 10;
const int mainLine = 13;
const int returnLine = 15;

// The pixel of a stretch of text that differs most from the background: its ink.
QRgb ink(const QImage &image, const QRect &rect, QRgb background)
{
    QRgb found = background;
    int most = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int difference = qAbs(qRed(pixel) - qRed(background))
                                   + qAbs(qGreen(pixel) - qGreen(background))
                                   + qAbs(qBlue(pixel) - qBlue(background));
            if (difference > most) {
                most = difference;
                found = pixel;
            }
        }
    }
    return found;
}

// The character format the highlighter gave the text at a column of a line.
QTextCharFormat formatAt(const QTextBlock &block, int column)
{
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.start <= column && column < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

struct Look
{
    QString failure;
    QString editorId;
    QStringList context;
    bool keywordFormatted = false;
    QRgb keywordInk = 0;
    QRgb plainInk = 0;
    QRgb disabledInk = 0;
    QRgb liveInk = 0;
    QRgb disabledBackground = 0;
    QRgb base = 0;
    bool ifdefedOut = false;
    int warnings = 0;
    bool warningUnderlined = false;
    bool outlineShown = false;
    QStringList toolsEntries;
    QString shot;
};

// The ink of the first occurrence of a word on a line.
QRgb inkOfWord(const QImage &image, TextEditor::TextEditorWidget *widget, int line,
               const QString &word, QRgb background)
{
    const QTextBlock block = widget->document()->findBlockByNumber(line);
    const int from = block.position() + qMax(0, block.text().indexOf(word));
    return ink(image, TestLib::textRect(*widget, from, from + word.size()), background);
}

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
    look.keywordFormatted = given.foreground() == keyword.foreground()
                            && keyword.foreground() != plain.foreground();

    for (QComboBox *box : editor->toolBar()->findChildren<QComboBox *>()) {
        if (box->isVisible() && box->count() > 0)
            look.outlineShown = true;
    }

    // The text cursor's black must not count as a word's ink.
    widget->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    const QImage image = TestLib::grabViewport(*widget);
    look.shot = image.save(shotPath) ? shotPath : QString();
    const QRgb base = widget->palette().color(QPalette::Base).rgb();
    look.plainInk = plain.foreground().color().rgb();
    look.keywordInk = inkOfWord(image, widget, returnLine, "return", base);
    look.disabledInk = inkOfWord(image, widget, ifdefedOutLine, "int", base);
    look.liveInk = inkOfWord(image, widget, mainLine, "int", base);
    // Right of the text: the block's own background.
    const QRect disabledLine = TestLib::textRect(*widget, disabled.position(), disabled.position());
    look.disabledBackground = image.pixel(image.width() - 4, disabledLine.center().y());
    look.base = base;

    if (ActionContainer *tools = ActionManager::actionContainer("CppTools.Tools.Menu")) {
        for (QAction *action : tools->menu()->actions()) {
            if (!action->isSeparator())
                look.toolsEntries << action->text();
        }
    }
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
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_CppEditorShot::cppFileOpensInTheCppEditor()
{
    const QString fileName = m_root.filePath("sample.cpp");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
    }
    Look look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_cppeditorshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                look = lookAtEditor(m_root.filePath("cppeditor.png"));
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "C++ editor picture:" << look.shot;
    qInfo().noquote() << "keyword formatted:" << look.keywordFormatted << "ifdefed out:"
                      << look.ifdefedOut << "warnings:" << look.warnings
                      << "outline:" << look.outlineShown;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QCOMPARE(look.editorId, QString("CppEditor.C++Editor"));
    QVERIFY(look.context.contains("CppEditor.C++Editor"));
    QVERIFY(look.context.contains("CXX"));
    QVERIFY(!look.shot.isEmpty());

    QVERIFY(look.keywordFormatted);
    QVERIFY2(look.keywordInk != look.plainInk,
             qPrintable("return is drawn like plain text in " + QColor(look.plainInk).name()));
    QVERIFY(look.ifdefedOut);
    QVERIFY2(look.disabledInk != look.liveInk || look.disabledBackground != look.base,
             qPrintable("int in #if 0 is drawn as outside, in " + QColor(look.liveInk).name()));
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
}

QTEST_APPLESS_MAIN(tst_CppEditorShot)

#include "tst_cppeditorshot.moc"
