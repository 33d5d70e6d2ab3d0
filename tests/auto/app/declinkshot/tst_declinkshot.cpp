/*
 * Drives the C++ quick fixes in the running program on a small header and source that main()
 * writes to a temporary folder before the start. One slot renames a parameter in the header,
 * checks the marker, tool tip and menu that follow, and applies the change to the source. The
 * other opens the dialog for virtual functions from the same menu and cancels it. Both get their
 * editor from headerEditor() and open the menu through quickFixEntries(), and both need the parsed
 * files that initTestCase() waits for.
 */
#include <testlib/assistenvironment.h>
#include <testlib/insidevortane.h>
#include <testlib/tooltiptext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfunctiondecldeflink.h>
#include <cppeditor/cppinsertvirtualmethodsdialog.h>
#include <cpptools/cppmodelmanager.h>
#include <texteditor/codeassist/genericproposalwidget.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocument.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace CppEditor::Internal;

namespace {

// Each part serves a slot: resize() is declared here and defined in the source, which gives the
// signature link its two ends, and Shape leaves the pure virtual draw() of Base without an
// override, which gives the dialog something to offer. The tests search this text for "resize",
// "width);" and "Shape" and take the first hit, so an earlier occurrence would move their cursor.
const char header[] =
    "class Base\n"
    "{\n"
    "public:\n"
    "    virtual ~Base();\n"
    "    virtual void draw(int times) = 0;\n"
    "};\n"
    "\n"
    "class Shape : public Base\n"
    "{\n"
    "};\n"
    "\n"
    "void resize(int width);\n";

// The body uses the parameter, so the test can see that a rename reaches the body as well as the
// signature.
const char source[] =
    "#include \"a.h\"\n"
    "\n"
    "void resize(int width)\n"
    "{\n"
    "    (void)width;\n"
    "}\n";

// Set in main() before the program starts; pathOf() gives useful paths only after that.
QString folder;

QString pathOf(const QString &name)
{
    return QDir(folder).filePath(name);
}

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// The text of the file's open document: the rewrite goes to its editor.
QString documentText(const QString &name)
{
    // The cast gives null both for a file without an open document and for a document of another
    // kind. The result is then an empty string, which a retrying comparison simply tries again.
    auto document = qobject_cast<TextEditor::TextDocument *>(
        Core::DocumentModel::documentForFilePath(pathOf(name)));
    return document ? document->plainText() : QString();
}

QStringList popupEntries(QWidget *popup)
{
    QStringList entries;
    if (auto view = popup->findChild<QAbstractItemView *>()) {
        // Every row yields exactly one entry, so an index in the returned list is also the row in
        // the view's model. virtualFunctionsDialog() relies on this to select its entry.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            entries << view->model()->index(row, 0).data().toString();
    }
    return entries;
}

} // namespace

// What a user sees of the C++ quick-fix services in the running program,
// started on a header and its source: the signature marker with its tool tip,
// the refactoring menu and the virtual functions dialog.
class tst_DeclLinkShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signatureMarker();
    void virtualFunctionsDialog();

private:
    CppEditorWidget *headerEditor();
    QStringList quickFixEntries(CppEditorWidget *widget, QWidget **popup);
};

void tst_DeclLinkShot::initTestCase()
{
    QWidget *window = Core::ICore::mainWindow();
    window->resize(1280, 800);
    // The setFocus() call in headerEditor() gives the editor real keyboard focus only while its
    // window is active.
    window->activateWindow();
    // The link needs the source's definition in the code model.
    QTRY_VERIFY_WITH_TIMEOUT(
        CppTools::CppModelManager::instance()->snapshot().document(pathOf("a.cpp")), 30000);
    // The header is waited for too, since the slots start from declarations in it. Parsing runs
    // beside the test, hence the long timeout.
    QTRY_VERIFY_WITH_TIMEOUT(
        CppTools::CppModelManager::instance()->snapshot().document(pathOf("a.h")), 30000);
}

CppEditorWidget *tst_DeclLinkShot::headerEditor()
{
    Core::IEditor *editor = Core::EditorManager::openEditor(pathOf("a.h"));
    if (!editor)
        return nullptr;
    // Null stands for an editor that is not the C++ one, and callers check for it before they use
    // the widget.
    auto widget = qobject_cast<CppEditorWidget *>(editor->widget());
    if (widget)
        widget->setFocus();
    return widget;
}

// Alt+Return as the user presses it: through the command, which acts on the
// current editor.
QStringList tst_DeclLinkShot::quickFixEntries(CppEditorWidget *widget, QWidget **popup)
{
    // Failures come back as a list with a single explanatory entry, so the caller's check for its
    // menu entry fails and prints the reason. On these early returns *popup is left untouched,
    // which is why callers initialise it to null.
    Core::Command *command = Core::ActionManager::command("TextEditor.QuickFix");
    if (!command || command->keySequence() != QKeySequence("Alt+Return"))
        return {"no Alt+Return command"};
    // The action may become enabled only some time after the editor has become current, so it is
    // polled for up to five seconds.
    if (!QTest::qWaitFor([command] { return command->action()->isEnabled(); }, 5000))
        return {"Alt+Return disabled"};
    command->action()->trigger();
    const bool shown = QTest::qWaitFor([] {
        return TestLib::shownPopup<TextEditor::GenericProposalWidget>() != nullptr;
    }, 30000);
    Q_UNUSED(shown) // an absent menu is reported below
    *popup = TestLib::shownPopup<TextEditor::GenericProposalWidget>();
    // The widget does not steer the command. Callers have to make the header's editor current
    // through headerEditor() first.
    Q_UNUSED(widget)
    return *popup ? popupEntries(*popup) : QStringList{"no menu"};
}

void tst_DeclLinkShot::signatureMarker()
{
    CppEditorWidget *widget = headerEditor();
    QVERIFY(widget);
    const QString text = widget->document()->toPlainText();
    QTextCursor cursor(widget->document());
    // The first "resize" is the declaration's name. The link is looked up for the function at the
    // cursor and arrives later, so the test waits for it before it edits anything.
    cursor.setPosition(text.indexOf("resize"));
    widget->setTextCursor(cursor);
    QTRY_VERIFY_WITH_TIMEOUT(!widget->declDefLink().isNull(), 30000);

    // Rename the parameter the way a user does: select it, type over it.
    const int name = text.indexOf("width);");
    // The search text includes ");" to hit the parameter in the declaration, but only the five
    // letters of "width" are selected. Typing "size" over them turns "resize(int width);" into
    // "resize(int size);".
    cursor.setPosition(name);
    cursor.setPosition(name + 5, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);
    QTest::keyClicks(widget, "size");
    // The link is fetched anew and checked for null on every retry, because it may be replaced or
    // dropped while the edit is processed.
    QTRY_VERIFY_WITH_TIMEOUT(widget->declDefLink() && widget->declDefLink()->isMarkerShown(),
                             30000);

    // Painting places the marker.
    widget->viewport()->repaint();
    // A default marker has an empty rectangle, so the check after the loop also fails when no
    // marker of the wanted type was found.
    TextEditor::RefactorMarker marker;
    for (const TextEditor::RefactorMarker &candidate : widget->refactorMarkers()) {
        // The type of the data tells the signature marker from markers that other features put
        // into the same editor.
        if (candidate.data.userType() == qMetaTypeId<FunctionDeclDefLink::Marker>())
            marker = candidate;
    }
    QVERIFY(!marker.rect.isEmpty());
    // The marker stands right of the ";" and is painted.
    const QRect semicolon = widget->cursorRect(marker.cursor);
    QVERIFY(marker.rect.left() >= semicolon.left());
    QCOMPARE(marker.rect.top(), semicolon.top());
    const QImage image = widget->viewport()->grab().toImage();
    // Any pixel that differs from the editor's base colour counts as painted. The marker's
    // rectangle is in viewport coordinates, which equal image pixels at a device pixel ratio of 1.
    const QRgb background = widget->viewport()->palette().color(QPalette::Base).rgb();
    int painted = 0;
    // QRect::right() and bottom() are the last column and row inside the rectangle, hence "<=":
    // with left 100 and width 10, right() is 109 and ten columns are read.
    for (int x = marker.rect.left(); x <= marker.rect.right(); ++x) {
        for (int y = marker.rect.top(); y <= marker.rect.bottom(); ++y)
            painted += image.pixel(x, y) != background;
    }
    QVERIFY2(painted > 0, "the marker's rectangle holds only background");

    // The tool tip event is sent directly, so the test depends neither on the real mouse position
    // nor on the hover delay. It needs the same point in viewport and in screen coordinates.
    QHelpEvent hover(QEvent::ToolTip, marker.rect.center(),
                     widget->viewport()->mapToGlobal(marker.rect.center()));
    QCoreApplication::sendEvent(widget->viewport(), &hover);
    QTRY_VERIFY(TestLib::visibleToolTipText().contains("Apply changes to definition"));
    QVERIFY2(TestLib::visibleToolTipText().contains("Alt+Return"),
             qPrintable(TestLib::visibleToolTipText()));
    QVERIFY(Core::ICore::mainWindow()->grab().save(shotPath("declinkmarker.png")));

    QWidget *popup = nullptr;
    const QStringList entries = quickFixEntries(widget, &popup);
    QVERIFY2(entries.contains("Apply Function Signature Changes"), qPrintable(entries.join('|')));
    // The menu is a window of its own.
    QVERIFY(popup->grab().save(shotPath("declinkmenu.png")));
    QVERIFY(popup->findChild<QAbstractItemView *>());
    // Escape closes the menu without applying anything, so the change to the source checked below
    // comes from the click on the marker. The popup must be gone before the test goes on.
    QTest::keyClick(popup->findChild<QAbstractItemView *>(), Qt::Key_Escape);
    QTRY_VERIFY(!TestLib::shownPopup<TextEditor::GenericProposalWidget>());

    // The marker applies the change to the source's open document, body included.
    widget->refactorMarkerClicked(marker);
    QTRY_COMPARE(documentText("a.cpp"), QString("#include \"a.h\"\n"
                                            "\n"
                                            "void resize(int size)\n"
                                            "{\n"
                                            "    (void)size;\n"
                                            "}\n"));
    qInfo().noquote() << "Marker pictures:" << shotPath("declinkmarker.png")
                      << shotPath("declinkmenu.png");
}

void tst_DeclLinkShot::virtualFunctionsDialog()
{
    CppEditorWidget *widget = headerEditor();
    QVERIFY(widget);
    // Taken on entry and not compared with the constant above, because signatureMarker() has
    // already renamed the parameter in this document.
    const QString before = widget->document()->toPlainText();
    QTextCursor cursor(widget->document());
    // Two characters into the word puts the cursor between "Sh" and "ape", inside the class name.
    cursor.setPosition(before.indexOf("Shape") + 2);
    widget->setTextCursor(cursor);

    QWidget *popup = nullptr;
    const QStringList entries = quickFixEntries(widget, &popup);
    // The index is -1 when the entry is missing and also when quickFixEntries() returned one of
    // its failure texts; the message then shows what was listed.
    const int row = entries.indexOf("Insert Virtual Functions of Base Classes");
    QVERIFY2(row >= 0, qPrintable(entries.join('|')));
    auto view = popup->findChild<QAbstractItemView *>();
    QVERIFY(view);
    view->setCurrentIndex(view->model()->index(row, 0));

    // The dialog runs modally; look at it from inside its loop, then cancel.
    QString title;
    QStringList functions;
    bool saved = false;
    QTimer watcher;
    // Until the dialog opens, each tick finds no matching modal widget and returns. The lambda
    // writes to locals by reference, which is sound because the timer is a local as well and ends
    // with them.
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto dialog = qobject_cast<InsertVirtualMethodsDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watcher.stop();
        title = dialog->windowTitle();
        if (auto tree = dialog->findChild<QTreeView *>()) {
            tree->expandAll();
            const QAbstractItemModel *model = tree->model();
            // The tree has two levels, base classes with their functions below. Both go into one
            // flat list in display order, so "Base" is followed by the entries for its functions.
            for (int base = 0; base < model->rowCount(); ++base) {
                const QModelIndex group = model->index(base, 0);
                functions << group.data().toString();
                for (int i = 0; i < model->rowCount(group); ++i)
                    functions << model->index(i, 0, group).data().toString();
            }
        }
        saved = dialog->grab().save(shotPath("virtualfunctions.png"));
        dialog->reject();
    });
    watcher.start();
    // Return accepts the entry selected above. The watcher has to be running by now, since the
    // dialog's own loop can hold this call until the dialog closes.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 30000);

    QCOMPARE(title, QString("Insert Virtual Functions"));
    QVERIFY2(functions.contains("Base"), qPrintable(functions.join('|')));
    // The pattern is anchored at the start only, so text after the parameter list does not matter.
    // Exactly one hit means draw() is offered once, and the next check makes sure the destructor
    // is not offered.
    QVERIFY2(functions.filter(QRegularExpression("^draw\\(int\\)")).size() == 1, qPrintable(functions.join('|')));
    QVERIFY2(functions.filter("~Base").isEmpty(), qPrintable(functions.join('|')));
    QVERIFY(saved);
    // Cancelled: nothing written.
    QCOMPARE(widget->document()->toPlainText(), before);
    qInfo().noquote() << "Dialog picture:" << shotPath("virtualfunctions.png");
}

int main(int argc, char **argv)
{
    // The folder is deleted when this object goes out of scope, so it has to outlive the whole run
    // of the program.
    QTemporaryDir files;
    if (!files.isValid())
        return 3;
    folder = files.path();
    for (const auto &[name, text] : {std::pair<const char *, const char *>{"a.h", header},
                                     {"a.cpp", source}}) {
        // The file closes at the end of each turn of the loop, which puts its text on disk before
        // the program opens it.
        QFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
            return 3;
    }
    tst_DeclLinkShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv, {pathOf("a.h"), pathOf("a.cpp")});
}

#include "tst_declinkshot.moc"
