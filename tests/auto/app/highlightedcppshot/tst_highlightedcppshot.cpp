/*
 * Runs the whole program in this process on a small C++ file and checks that its keywords are
 * painted in other colours than plain text. The test writes the sample, then hands
 * TestLib::runVortaneWith a callback that schedules the look at the editor after start-up. That
 * look waits for highlighting, grabs the viewport, and takes one ink colour per word from the
 * picture. The results land in local variables captured by reference, and the checks run on them
 * after the program has returned its exit code.
 */
#include "startup.h"

#include <testlib/editorpixels.h>
#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

const char sample[] =
    "#include <vector>\n"
    "#define COUNT 3\n"
    "\n"
    "int main()\n"
    "{\n"
    "    const int count = COUNT;\n"
    "    for (int i = 0; i < count; ++i)\n"
    "        return i;\n"
    "    return 0;\n"
    "}\n";

// The pixel of a word that differs most from the background: its ink.
QRgb ink(const QImage &image, const QRect &rect, QRgb background)
{
    // Starting from the background means an area without any other colour, or an empty one,
    // returns the background itself.
    QRgb found = background;
    int most = 0;
    // Clipping keeps pixel() inside the image when a word lies partly outside the viewport. With
    // no overlap the result is an empty rectangle, whose bottom lies above its top, so the loops
    // do not run.
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int difference = qAbs(qRed(pixel) - qRed(background))
                                   + qAbs(qGreen(pixel) - qGreen(background))
                                   + qAbs(qBlue(pixel) - qBlue(background));
            // Antialiased edges blend text and background, so the largest distance finds the core
            // of a stroke. On white, a pixel of (0, 0, 128) scores 255 + 255 + 127 = 637 and beats
            // a paler edge of (128, 128, 192) with 317. On a tie the first pixel found stays.
            if (difference > most) {
                most = difference;
                found = pixel;
            }
        }
    }
    return found;
}

struct Word
{
    const char *text;
    int line;
};

} // namespace

// Starts the whole program in this process on a C++ file and looks at the
// colours the generic highlighter gives its words.
class tst_HighlightedCppShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cppFileIsHighlighted();

private:
    QTemporaryDir m_root;
};

void tst_HighlightedCppShot::initTestCase()
{
    // Both the test mode and the runtime folder are set here, before the program starts in the
    // test function.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_HighlightedCppShot::cppFileIsHighlighted()
{
    const QString fileName = m_root.filePath("main.cpp");
    {
        // The inner scope closes the file, which flushes it to disk before the program opens it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
    }
    const QString shotPath = m_root.filePath("highlighted.png");
    const Word plain{"main", 3};
    const QVector<Word> highlighted{{"include", 0}, {"define", 1}, {"const", 5}, {"for", 6},
                                    {"return", 7}};
    // These are filled inside the callback and checked after the run, because a failing QVERIFY in
    // a lambda would leave just the lambda and not the test.
    bool opened = false;
    bool formatted = false;
    QRgb plainInk = 0;
    QMap<QString, QRgb> inks;

    const int exitCode = TestLib::runVortaneWith(
        "tst_highlightedcppshot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            TestLib::afterStartUp(200, [&] {
                auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                    EditorManager::currentEditor());
                opened = editor;
                if (editor) {
                    TextEditor::TextEditorWidget *widget = editor->editorWidget();
                    QTextDocument *document = widget->document();
                    // The definitions are registered in the background.
                    formatted = QTest::qWaitFor([document] {
                        return !TextEditor::TextDocumentLayout::formats(
                                    document->findBlockByNumber(7)).isEmpty();
                    }, 30000);
                    // The text cursor's black must not count as a word's ink.
                    widget->moveCursor(QTextCursor::End);
                    // Handles the events the cursor move has posted before the picture is taken.
                    QCoreApplication::processEvents();
                    const QImage image = TestLib::grabViewport(*widget);
                    image.save(shotPath);
                    const QRgb base = widget->palette().color(QPalette::Base).rgb();
                    const auto inkOf = [&](const Word &word) {
                        const QTextBlock block = document->findBlockByNumber(word.line);
                        const int column = block.text().indexOf(QLatin1String(word.text));
                        const int from = block.position() + column;
                        const int to = from + int(qstrlen(word.text));
                        return ink(image, TestLib::textRect(*widget, from, to), base);
                    };
                    plainInk = inkOf(plain);
                    for (const Word &word : highlighted)
                        inks.insert(QLatin1String(word.text), inkOf(word));
                }
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Set beside afterStartUp and not inside it, so a start that never finishes also ends,
            // with exit code 2, which fails the comparison with 0.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Highlighted C++ picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(opened);
    QVERIFY(formatted);
    for (auto it = inks.constBegin(); it != inks.constEnd(); ++it) {
        QVERIFY2(it.value() != plainInk,
                 qPrintable(it.key() + " is drawn like plain text in "
                            + QColor(plainInk).name()));
    }
    // The map holds one ink per distinct word, so a word listed twice would make it smaller than
    // the list and fail here.
    QCOMPARE(inks.size(), highlighted.size());
}

// The APPLESS form creates no application object, which leaves that to the program run inside the
// test.
QTEST_APPLESS_MAIN(tst_HighlightedCppShot)

#include "tst_highlightedcppshot.moc"
