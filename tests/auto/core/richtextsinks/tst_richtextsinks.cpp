/*
 * Feeds one file name full of markup to many message boxes, labels and tool tips and checks that
 * each shows it as plain characters and loads no image. A row of the main table holds a function
 * that triggers one such place and returns the text and image count a user would see; the test
 * runs it in a new temporary folder and compares the result with a pattern. Smaller tests cover
 * the helpers for tool tips, window titles, menu texts and document lines. The rows that open
 * files share one fake editor environment, set up before the first test, and the editors are
 * closed after each row.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/modalbox.h>
#include <testlib/shownplaintext.h>

#include <core/dialogs/openwithdialog.h>
#include <core/dialogs/promptoverwritedialog.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/openeditorswindow.h>
#include <core/externaltoolmanager.h>
#include <core/fileutils.h>
#include <core/find/searchresultitem.h>
#include <core/find/searchresulttreemodel.h>
#include <core/progressmanager/futureprogress.h>
#include <core/removefiledialog.h>

#include <utils/checkablemessagebox.h>
#include <utils/elidinglabel.h>
#include <utils/filesaver.h>
#include <utils/fileutils.h>
#include <utils/pathchooser.h>
#include <utils/plaintext.h>
#include <utils/progressitemwidget.h>
#include <utils/proxyaction.h>
#include <utils/reloadprompt.h>

#include <QAction>
#include <QFutureInterface>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>
#include <QMessageBox>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace Core;
using namespace Core::Internal;
using TestLib::ShownPlainText;

// A file name that looks like markup: bold, an entity and an image that
// would read /dev/zero without end. The slash of "</b>" makes it a file in
// the folder "a<b>x<", which every test folder has.
static const char kName[] = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>.cpp";

// Runs one site with the name below the folder and returns what it showed.
using Site = std::function<ShownPlainText(const QString &folder)>;
// The test table stores its cells by meta type, so addColumn<Site>() and QFETCH(Site, ...) need
// this declaration, at global scope and ahead of their first use.
Q_DECLARE_METATYPE(Site)

static ShownPlainText boxText(const QSharedPointer<TestLib::ModalBoxSeen> &seen)
{
    // To be called after the code that opens the box has returned, since the box fills in what was
    // seen while it is up. If none came, the placeholder matches no expected text and the row
    // fails with a readable difference.
    if (!seen->shown)
        return {QLatin1String("<no box>"), 0};
    return TestLib::shownPlainText(seen->text, seen->textFormat);
}

static ShownPlainText toolTipText(const QVariant &toolTip)
{
    // A tool tip is a bare string without a text format, so none can be passed on here as
    // boxText() does for a box.
    return TestLib::shownPlainText(toolTip.toString());
}

class tst_RichTextSinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void toolTipHelpers_data();
    void toolTipHelpers();
    void namesShowAsText_data();
    void namesShowAsText();
    void windowTitleKeepsMarks_data();
    void windowTitleKeepsMarks();
    void menuTextKeepsAmpersands();
    void documentLinesKeepTypedCharacters();

private:
    TestLib::FakeEditorEnvironment m_env;
};

void tst_RichTextSinks::initTestCase()
{
    // Comes first so that standard paths asked for during the set-up already point to the test
    // locations and not to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    // A failed check in initTestCase() keeps the test functions from running, so they can rely on
    // m_env being set up.
    QVERIFY(m_env.setUp("text/x-rts-fake", "*.rts"));
}

void tst_RichTextSinks::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_RichTextSinks::cleanup()
{
    // Runs after each data row too. Several rows leave an editor open, and "revert to saved"
    // leaves its document modified; closing them here keeps a later row from finding them in its
    // lists.
    EditorManager::closeAllEditors(false);
}

// Both helpers must show exactly the text meant, whatever Qt guesses.
void tst_RichTextSinks::toolTipHelpers_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shown");

    const QString name = QLatin1String(kName);
    QTest::newRow("plain-name") << Utils::plainTextToolTip(name) << name;
    QTest::newRow("plain-ordinary") << Utils::plainTextToolTip("/w/a & b.cpp") << "/w/a & b.cpp";
    // Rich text folds a run of blanks, or a line break, into one blank. The doubled blanks and the
    // "\n" make sure that a tool tip turned into markup still keeps both.
    QTest::newRow("plain-lines-and-blanks")
            << Utils::plainTextToolTip("<b>x</b>  two blanks\nsecond  line")
            << "<b>x</b>  two blanks\nsecond  line";
    // There is no tag here, but Qt::mightBeRichText() also answers true for a text with "&lt;" in
    // its first line. Passed on as it is, the string would show as "a<b".
    QTest::newRow("plain-entity-only") << Utils::plainTextToolTip("a&lt;b") << "a&lt;b";
    // The opposite case: "a&b" is escaped to "a&amp;b", which has neither a tag nor "&lt;", so Qt
    // would take the string for plain text and show the entity. The helper has to make it count as
    // rich.
    QTest::newRow("rich-escaped-ampersand")
            << Utils::richTextToolTip(QString("The project %1 is not configured.")
                                              .arg(QString("a&b").toHtmlEscaped()))
            << "The project a&b is not configured.";
    // The text passes through a second function that adds to it. The name's tags, the line break
    // and the shortcut after a single blank must all come out as characters.
    QTest::newRow("plain-as-rich-with-shortcut")
            << Utils::ProxyAction::stringWithAppendedShortcut(
                   Utils::plainTextAsRichToolTip(name + "\nline two"), QKeySequence("Ctrl+B"))
            << name + "\nline two Ctrl+B";
    QTest::newRow("plain-as-rich-ordinary")
            << Utils::plainTextAsRichToolTip("a & b") << "a & b";
    // Only the name is escaped, the <br> is real markup. So the tags of the name stay visible
    // while the <br> becomes the line break at the end of the expected text.
    QTest::newRow("rich-escaped-name")
            << Utils::richTextToolTip(QString("Building \"%1\" is disabled: off<br>")
                                              .arg(name.toHtmlEscaped()))
            << "Building \"" + name + "\" is disabled: off\n";
}

void tst_RichTextSinks::toolTipHelpers()
{
    QFETCH(QString, toolTip);
    QFETCH(QString, shown);
    const ShownPlainText seen = TestLib::shownPlainText(toolTip);
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.images, 0);
}

void tst_RichTextSinks::windowTitleKeepsMarks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modified");
    QTest::newRow("mark-in-name") << "a[*].cpp" << false;
    QTest::newRow("mark-in-name-modified") << "a[*].cpp" << true;
    QTest::newRow("two-marks") << "[*][*]b" << false;
    QTest::newRow("no-mark") << "c.cpp" << true;
}

// The window system takes a single "[*]" for the modified mark.
void tst_RichTextSinks::windowTitleKeepsMarks()
{
    QFETCH(QString, name);
    QFETCH(bool, modified);
    QWidget window;
    // Qt shows a doubled "[*][*]" as a literal "[*]" and takes a single one as the place of the
    // modified mark, which is the one appended here. "a[*].cpp" must therefore give "a[*].cpp* -
    // App" when modified and "a[*].cpp - App" when not.
    window.setWindowTitle(Utils::literalWindowTitle(name) + "[*] - App");
    window.setWindowModified(modified);
    window.winId(); // makes the platform window
    // Read from the QWindow, because windowTitle() of the widget would return the string with its
    // placeholders unresolved. windowHandle() is null until winId() has been called.
    QCOMPARE(window.windowHandle()->title(), name + (modified ? "* - App" : " - App"));
}

void tst_RichTextSinks::menuTextKeepsAmpersands()
{
    for (const QString &name : {QString("R&D"), QString("int &"), QString("a&&b"), QString("plain")}) {
        QAction action(Utils::literalMenuText(name));
        // With no icon text set, iconText() is the action's text with the shortcut ampersands
        // stripped: "R&D" given unchanged would come back as "RD". For "a&&b" to survive, the
        // action needs "a&&&&b", as each pair becomes one ampersand.
        QCOMPARE(action.iconText(), name);
    }
}

void tst_RichTextSinks::documentLinesKeepTypedCharacters()
{
    // Environment changes are edited as lines: a value keeps a no-break space
    // and a line separator.
    const QString first = QString("A=x") + QChar(0x00a0) + "y";
    const QString second = QString("B=1") + QChar(QChar::LineSeparator) + "2";
    QPlainTextEdit editor;
    editor.setPlainText(first + '\n' + second + '\n');
    // toPlainText() would not do here: it turns the no-break space into a blank and the line
    // separator into a line feed, which would cut the second entry in two. The '\n' at the end of
    // the text starts one more, empty block, hence the empty third string.
    QCOMPARE(Utils::documentLines(editor.document()), QStringList({first, second, QString()}));
}

// The rows hold functions because the table is filled before the temporary folder of a row exists;
// the folder is passed in when the row runs. For the same reason the lambdas capture the name by
// value, as the local variable is gone by then.
void tst_RichTextSinks::namesShowAsText_data()
{
    QTest::addColumn<Site>("site");
    // %1: the name, %2: the folder, %3: the name's last part
    QTest::addColumn<QString>("expected");

    const QString name = QLatin1String(kName);

    QTest::newRow("plain message box") << Site([name](const QString &) {
        // The answer must be arranged before the call that opens the box. That call blocks until
        // the box is closed, so nothing after it could press the button. The other rows with a box
        // keep the same order.
        const auto seen = TestLib::pressOnNextModalBox({"OK"});
        Utils::showPlainMessageBox(QMessageBox::Warning, nullptr, "Title", name);
        return boxText(seen);
    }) << "%1";

    QTest::newRow("reload prompt") << Site([name](const QString &folder) {
        const auto seen = TestLib::pressOnNextModalBox({"No"});
        // The prompt shows just the file name. The slash in "</b>" is the last one in the path, so
        // %3 stands for "b>&amp;<img src=&#47;dev&#47;zero>.cpp".
        Utils::reloadPrompt(Utils::FileName::fromString(folder + '/' + name), false, nullptr);
        return boxText(seen);
    }) << "The file %3 has changed outside Vortane. Do you want to reload it?";

    QTest::newRow("file saver error") << Site([name](const QString &folder) {
        // No folder "missing" is ever made, so creating the file fails with the system's "No such
        // file or directory".
        const QString path = folder + "/missing/" + name;
        Utils::FileSaver saver(path);
        const auto seen = TestLib::pressOnNextModalBox({"OK"});
        // The typed null picks the finalize() overload that takes a parent widget; the error is
        // reported in a box during this call.
        saver.finalize(static_cast<QWidget *>(nullptr));
        return boxText(seen);
    }) << "Cannot create file %2/missing/%1: No such file or directory";

    QTest::newRow("progress item title") << Site([name](const QString &) {
        Utils::ProgressItemWidget item(QPixmap(), name);
        const QList<QLabel *> labels = item.findChildren<QLabel *>();
        // Takes the last label found as the title, so this row depends on the order of the labels
        // inside the item.
        return TestLib::shownPlainText(labels.last());
    }) << "%1";

    QTest::newRow("eliding label tool tip") << Site([name](const QString &) {
        Utils::ElidingLabel label;
        label.setText(name + name);
        label.resize(40, 20);
        // Paints the label without putting it on screen. The tool tip is read only after that,
        // with the name set twice so that the text cannot fit into 40 pixels.
        label.grab();
        return toolTipText(label.toolTip());
    }) << "%1%1";

    QTest::newRow("tool version tool tip") << Site([name](const QString &folder) {
        const QString tool = folder + "/tool.sh";
        QFile script(tool);
        if (!script.open(QIODevice::WriteOnly))
            return ShownPlainText{"<no script>", 0};
        // Prints its first argument unchanged and without a line end, so the "\n" in the expected
        // text does not come from the script.
        script.write("#!/bin/sh\nprintf '%s' \"$1\"\n");
        // Closing writes out the buffered text; the script must be complete on disk before it is
        // run as a tool.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        QLineEdit edit;
        auto filter = new Utils::BinaryVersionToolTipEventFilter(&edit);
        filter->setArguments({name});
        edit.setText(tool);
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        // sendEvent() delivers the event through the filter before it returns, so the tool tip can
        // be read right after it. A posted event would still be waiting.
        QApplication::sendEvent(&edit, &event);
        return toolTipText(edit.toolTip());
    }) << "%1\n";

    QTest::newRow("delete file failed") << Site([name](const QString &folder) {
        // A folder with content cannot be removed as a file.
        const QString path = folder + "/" + name;
        QDir().mkpath(path + "/inside");
        const auto seen = TestLib::pressOnNextModalBox({"OK"});
        FileUtils::removeFile(path, true);
        return boxText(seen);
    }) << "Could not delete file %2/%1.";

    QTest::newRow("remove file dialog") << Site([name](const QString &folder) {
        RemoveFileDialog dialog(folder + '/' + name);
        return TestLib::shownPlainText(dialog.findChild<QLabel *>("fileNameLabel"));
    }) << "%2/%1";

    QTest::newRow("open with dialog") << Site([name](const QString &folder) {
        OpenWithDialog dialog(folder + '/' + name, nullptr);
        return TestLib::shownPlainText(dialog.findChild<QLabel *>("label"));
    }) << "Open file \"%3\" with:";

    QTest::newRow("prompt overwrite dialog") << Site([name](const QString &folder) {
        PromptOverwriteDialog dialog;
        // The name serves as a folder here, so that it lands in the folder part of the message.
        // Both files share it, as the expected text names a single folder.
        dialog.setFiles({folder + '/' + name + "/x.cpp", folder + '/' + name + "/y.cpp"});
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            // The label is found by its English wording; if that changes, the row ends with "<no
            // label>".
            if (label->text().contains("already exist"))
                return TestLib::shownPlainText(label);
        }
        return ShownPlainText{"<no label>", 0};
    }) << "The following files already exist in the folder\n%2/%1.\n"
          "Would you like to overwrite them?";

    QTest::newRow("future progress tool tip") << Site([name](const QString &) {
        QFutureInterface<void> task;
        task.reportStarted();
        FutureProgress progress;
        progress.setTitle(name);
        progress.setFuture(task.future());
        task.setProgressRange(0, 10);
        task.setProgressValueAndText(1, name);
        // Progress of a future arrives through the event loop, so the tool tip is still empty at
        // this point. The wait keeps events running for up to ten seconds and ends as soon as
        // there is a text.
        if (!QTest::qWaitFor([&progress] { return !progress.toolTip().isEmpty(); }, 10000))
            return ShownPlainText{"<no tool tip>", 0};
        const ShownPlainText shown = toolTipText(progress.toolTip());
        task.reportFinished();
        return shown;
    }) << "%1\n%1";

    QTest::newRow("search result tool tip") << Site([name](const QString &) {
        SearchResultTreeModel model;
        SearchResultItem item;
        item.pathParts = QStringList{"f.cpp"};
        // The line has two blanks on either side and the expected text has none, so the tool tip
        // must show it trimmed.
        item.lineText = "  " + name + "  ";
        item.lineNumber = 1;
        model.addResults({item}, Search::AppendInOrder);
        // Results lie one level below their file: the inner index is the row of "f.cpp", the outer
        // one its first hit.
        const QModelIndex hit = model.index(0, 0, model.index(0, 0));
        return toolTipText(hit.data(Qt::ToolTipRole));
    }) << "%1";

    QTest::newRow("external tool action tool tip") << Site([name](const QString &folder) {
        QDir(folder).mkpath("preset");
        QDir(folder).mkpath("user");
        QFile xml(folder + "/user/t.xml");
        xml.open(QIODevice::WriteOnly);
        // Escaping keeps the XML well formed, and the XML reader undoes it, so the tool's
        // description is the bare name again. Without it the "<b>" would be read as an element of
        // the file.
        xml.write(QString("<externaltool id=\"rts\"><description>%1</description>"
                          "<displayname>T</displayname><category>C</category>"
                          "<executable><path>true</path></executable></externaltool>")
                      .arg(name.toHtmlEscaped()).toUtf8());
        // Has to happen before the manager is made, which reads the folder while it is being
        // constructed.
        xml.close();
        ExternalToolManager manager(folder + "/preset", folder + "/user");
        for (QAction *action : manager.findChildren<QAction *>()) {
            if (action->text() == "T")
                return toolTipText(action->toolTip());
        }
        return ShownPlainText{"<no action>", 0};
    }) << "%1";

    // The editor manager's sites, with the fake editors for "*.rts".
    QTest::newRow("open unknown type") << Site([name](const QString &folder) {
        const QString path = folder + '/' + name;
        // The file must exist, or the error would be about reading it. Being empty, it can get its
        // type only from the ending ".cpp", for which there is no fake editor.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.close();
        const auto seen = TestLib::pressOnNextModalBox({"OK"});
        EditorManager::openEditor(path);
        return boxText(seen);
    }) << "Could not open \"%2/%1\": Cannot open files of type \"text/x-c++src\".";

    QTest::newRow("open read failure") << Site([name](const QString &folder) {
        const auto seen = TestLib::pressOnNextModalBox({"OK"});
        // No file is written for this row. The ending ".rts" has an editor, so the failure left to
        // report is the reading.
        EditorManager::openEditor(folder + '/' + name + ".rts");
        return boxText(seen);
    }) << "Could not open \"%2/%1.rts\" for reading. Either the file does not exist or you "
          "do not have the permissions to open it.";

    QTest::newRow("open cannot handle") << Site([this, name](const QString &folder) {
        const QString path = TestLib::writeEditorFile(QDir(folder), name + ".rts");
        // Makes the shared fake factory refuse the file although its type matches. It is cleared
        // again below, because later rows open ".rts" files through the same factory.
        m_env.factory->switches.cannotHandleSuffixes = QStringList{"rts"};
        const auto seen = TestLib::pressOnNextModalBox({"Cancel"});
        EditorManager::openEditor(path);
        m_env.factory->switches.cannotHandleSuffixes.clear();
        return boxText(seen);
    }) << "Could not open \"%2/%1.rts\": Unknown error.";

    QTest::newRow("huge file question") << Site([name](const QString &folder) {
        const QString path = folder + '/' + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // 1,100,000 bytes, which the message gives as 1.10MB, counted in thousands. That is just
        // above the limit of 1 set below.
        file.write(QByteArray(1100 * 1000, 'x'));
        file.close();
        EditorManagerPrivate::setWarnBeforeOpeningBigFilesEnabled(true);
        EditorManagerPrivate::setBigFileSizeLimit(1);
        auto shown = QSharedPointer<ShownPlainText>::create(ShownPlainText{"<no box>", 0});
        // The result is shared with the handler, which writes to it while the question is up.
        // reject() is called for whatever dialog appears, so an unexpected one is closed instead
        // of blocking the run, and "<no box>" stays as the result.
        TestLib::onNextModalDialog([shown](QDialog *dialog) {
            if (auto box = qobject_cast<Utils::CheckableMessageBox *>(dialog))
                *shown = TestLib::shownPlainText(box->text(), box->textFormat());
            dialog->reject();
        });
        EditorManagerPrivate::skipOpeningBigTextFile(path);
        return *shown;
    }) << "The text file \"%3\" has the size 1.10MB and might take more memory to open and "
          "process than available.\n\nContinue?";

    QTest::newRow("revert to saved") << Site([name](const QString &folder) {
        IEditor *editor = EditorManager::openEditor(
                    TestLib::writeEditorFile(QDir(folder), name + ".rts"));
        if (!editor)
            return ShownPlainText{"<no editor>", 0};
        // The question is about losing changes, so there must be some. The cast is valid because
        // ".rts" files are opened by the fake editors, whose documents are of this type.
        static_cast<TestLib::FakeDocument *>(editor->document())->setModified(true);
        const auto seen = TestLib::pressOnNextModalBox({"Cancel"});
        EditorManager::revertToSaved();
        return boxText(seen);
    }) << "You will lose your current changes if you proceed reverting %2/%1.rts.";

    QTest::newRow("open documents tool tip") << Site([name](const QString &folder) {
        const QString path = TestLib::writeEditorFile(QDir(folder), name + ".rts");
        if (!EditorManager::openEditor(path))
            return ShownPlainText{"<no editor>", 0};
        const int row = DocumentModel::rowOfDocument(EditorManager::currentDocument());
        return toolTipText(DocumentModel::model()->index(row, 0).data(Qt::ToolTipRole));
    }) << "%2/%1.rts";

    // A row of a document open in the view, and one of a restored document.
    for (const bool restored : {false, true}) {
        QTest::newRow(restored ? "open editors window, restored" : "open editors window, open")
                << Site([name, restored](const QString &folder) {
            const QString path = TestLib::writeEditorFile(QDir(folder), name + ".rts");
            // The restored document is only entered into the model, with the name as its display
            // name, and no editor is opened for it. Both variants must give the same tool tip.
            if (restored)
                DocumentModel::addRestoredDocument(path, name, Id("Fake.Editor"));
            else if (!EditorManager::openEditor(path))
                return ShownPlainText{"<no editor>", 0};
            OpenEditorsWindow *popup = EditorManagerPrivate::windowPopup();
            popup->setEditors({}, EditorManagerPrivate::currentEditorView());
            QTreeWidget *list = popup->editorList();
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                // "zero>" comes after the slash in the name, so the row is found whether it shows
                // the whole name or just the last part.
                if (list->topLevelItem(row)->text(0).contains("zero>"))
                    return toolTipText(list->topLevelItem(row)->toolTip(0));
            }
            return ShownPlainText{"<no row>", 0};
        }) << "%2/%1.rts";
    }
}

void tst_RichTextSinks::namesShowAsText()
{
    QFETCH(Site, site);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QLatin1String(kName);
    // Makes the folder part of the name: for "a<b>x</b>..." that is "a<b>x<" below the temporary
    // folder. Without it the rows that write a file there could not create it.
    QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
    const ShownPlainText shown = site(dir.path());
    // A pattern may use any of the three markers, or one of them twice. replace() passes over
    // those that are absent, where arg() would print a warning.
    QCOMPARE(shown.text, QString(expected)
                             .replace("%1", name)
                             .replace("%2", QDir::toNativeSeparators(dir.path()))
                             .replace("%3", QFileInfo(name).fileName()));
    // Checked apart from the text, so that an <img> of the name that became a real image fails the
    // row on its own.
    QCOMPARE(shown.images, 0);
}

QTEST_MAIN(tst_RichTextSinks)

#include "tst_richtextsinks.moc"
