/*
 * Runs the complete program in the test process, hovers a documented class in its editor and
 * checks the text of the tool tip that appears. The test writes a help file and a source file,
 * then starts the program with a callback that registers the help, waits for the help manager, and
 * lets lookAtHover() send the event and take a picture. Results travel back through a Look value
 * captured by reference, and they are checked after the program has ended. Failures inside the
 * callback are stored as text, so that the program still reaches its normal exit.
 */
#include "startup.h"

#include <auto/help/qchbuilder.h>
#include <cppeditor/cppeditorwidget.h>

#include <testlib/editorpixels.h>
#include <testlib/requiretool.h>
#include <testlib/runvortane.h>
#include <testlib/tooltiptext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/helpmanager.h>
#include <texteditor/basetexteditor.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// The search text "Shape shape" fits just the variable declaration in main(); the class definition
// is followed by a line break instead.
const char sample[] =
    "namespace Geometry {\n"
    "class Shape\n"
    "{\n"
    "public:\n"
    "    virtual ~Shape() = default;\n"
    "};\n"
    "}\n"
    "\n"
    "int main()\n"
    "{\n"
    "    Geometry::Shape shape;\n"
    "    return 0;\n"
    "}\n";

const char project[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<QtHelpProject version=\"1.0\">\n"
    "  <namespace>org.example.shapes</namespace>\n"
    "  <virtualFolder>doc</virtualFolder>\n"
    "  <filterSection>\n"
    "    <keywords><keyword name=\"Shape\" id=\"Geometry::Shape\" ref=\"shape.html\"/></keywords>\n"
    "    <files><file>shape.html</file></files>\n"
    "  </filterSection>\n"
    "</QtHelpProject>\n";

const char page[] =
    "<html><body>\n"
    "<!-- $$$Shape-brief -->\n"
    "<p>Something that can be drawn.</p>\n"
    "<!-- @@@Shape -->\n"
    "</body></html>\n";

struct Look
{
    // Empty means the hover went through. A picture that could not be saved is not recorded here
    // but leaves shot empty, which the test checks separately.
    QString failure;
    QString tipText;
    QString shot;
};

// Rests the mouse on the class name as the user does and pictures the
// editor with the tool tip over it.
Look lookAtHover(const QString &shotPath)
{
    Look look;
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::currentEditor());
    auto widget = editor ? qobject_cast<CppEditor::Internal::CppEditorWidget *>(
                               editor->editorWidget()) : nullptr;
    if (!widget) {
        look.failure = "no C++ editor is current";
        return look;
    }
    // Without this wait the hover could come before the class name is resolved, and the tip would
    // lack its help.
    if (!QTest::qWaitFor([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                         30000)) {
        look.failure = "no semantic info";
        return look;
    }

    // Two characters into the word, between "Sh" and "ape", so the point lies well inside the name
    // and not on its edge.
    const int at = widget->document()->toPlainText().indexOf("Shape shape") + 2;
    QTextCursor cursor(widget->document());
    cursor.setPosition(at);
    const QPoint point = widget->cursorRect(cursor).center();
    // The event carries both viewport and screen coordinates, and it goes to the viewport because
    // that is the widget under the mouse.
    QHelpEvent event(QEvent::ToolTip, point, widget->viewport()->mapToGlobal(point));
    QApplication::sendEvent(widget->viewport(), &event);
    if (!QTest::qWaitFor([] { return Utils::ToolTip::isVisible(); }, 10000)) {
        look.failure = "no tool tip shown";
        return look;
    }
    look.tipText = TestLib::visibleToolTipText();

    QWidget *tip = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        // inherits() compares class names as text, so the internal label type need not be
        // included.
        if (candidate->inherits("Utils::Internal::QTipLabel") && candidate->isVisible())
            tip = candidate;
    }
    const QImage text = TestLib::grabViewport(*widget);
    QImage image = text.convertToFormat(QImage::Format_RGB32);
    if (tip) {
        const QPixmap tipPicture = tip->grab();
        // The tip is a window of its own and missing from the editor's picture, so it is painted
        // in one line height below the hovered point. The canvas grows where needed: a 300 pixel
        // wide tip at x 500 over a 600 pixel wide editor gives a width of 800.
        const QPoint tipAt = point + QPoint(0, widget->cursorRect(cursor).height());
        QImage combined(qMax(image.width(), tipAt.x() + tipPicture.width()),
                        qMax(image.height(), tipAt.y() + tipPicture.height()),
                        QImage::Format_RGB32);
        combined.fill(Qt::white);
        QPainter painter(&combined);
        painter.drawImage(0, 0, image);
        painter.drawPixmap(tipAt, tipPicture);
        painter.end();
        image = combined;
    }
    look.shot = image.save(shotPath) ? shotPath : QString();
    Utils::ToolTip::hide();
    return look;
}

} // namespace

// Starts the whole program in this process on a C++ file with a registered
// help file and hovers a documented class.
class tst_HoverShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classToolTipShowsItsHelp();

private:
    // Holds the help file, source, settings, runtime folder and picture. QTemporaryDir deletes it
    // together with the test object.
    QTemporaryDir m_root;
};

void tst_HoverShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_HoverShot::classToolTipShowsItsHelp()
{
    const QString qch = QchBuilder::generate(m_root.path(), "shapes",
                                             {{"doc.qhp", project}, {"shape.html", page}});
    QVERIFY(!qch.isEmpty());
    const QString fileName = m_root.filePath("shape.cpp");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
    }

    Look look;
    bool helpReady = false;
    const int exitCode = TestLib::runVortaneWith(
        "tst_hovershot", {"-settingspath", m_root.filePath("settings"), fileName}, [&] {
            // Carried out by the help manager's delayed set-up.
            QObject::connect(HelpManager::instance(), &HelpManager::setupFinished,
                             [&helpReady] { helpReady = true; });
            HelpManager::registerDocumentation({qch});
            TestLib::afterStartUp(200, [&] {
                // The signal is connected before the documentation is registered, so helpReady
                // cannot miss it.
                if (!QTest::qWaitFor([&helpReady] { return helpReady; }, 30000))
                    look.failure = "the help manager was not set up";
                else
                    look = lookAtHover(m_root.filePath("hover.png"));
                // Reached after success and failure alike, so a failed wait also ends the program
                // through its Exit action.
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Ends a hanging run with exit code 2, which fails the comparison below. The limit
            // lies above the waits in the callback, 30 + 30 + 10 seconds at most.
            QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(2); });
        });

    // Printed before the checks, so the path appears in the log even if one of them fails.
    qInfo().noquote() << "hover picture:" << look.shot;
    QCOMPARE(exitCode, 0);
    QVERIFY2(look.failure.isEmpty(), qPrintable(look.failure));
    QVERIFY(!look.shot.isEmpty());
    QVERIFY2(look.tipText.contains("Geometry::Shape\n<p>Something that can be drawn.</p>"),
             qPrintable(look.tipText));
    // The F1 mark shows that the tip carries the help id.
    QVERIFY2(look.tipText.contains("f1.png"), qPrintable(look.tipText));
}

// No application object is created here, because the program started by the test brings its own.
QTEST_APPLESS_MAIN(tst_HoverShot)

#include "tst_hovershot.moc"
