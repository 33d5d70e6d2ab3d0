/*
 * Runs the whole program on a small text file and checks the search panel, the results pane, the
 * outline and the Snippets options page, with a picture of each. The callback first adds an
 * unsaved line and then calls the helpers in turn; lookAtResults needs the search that
 * lookAtFindDialog started. The options dialog is read by a timer while it is open. All helpers
 * write to one FindLook, which the test function checks after the program has ended.
 */
#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>
#include <core/navigationwidget.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/texteditorwidget.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Core;

namespace {

// A helper that finds its widget missing returns early and leaves the defaults, which the checks
// refuse. That is why filterButtonHidden starts as false.
struct FindLook
{
    QStringList scopes;
    bool dialogShown = false;
    QString matchesLabel;
    QStringList resultLabels;
    bool outlineShown = false;
    QStringList outlineLabels;
    bool filterButtonHidden = false;
    QStringList snippetGroups;
    QString currentGroup;
    bool snippetEditorShown = false;
};

// Leaves out hidden labels, so a text counts only if a user could see it.
QStringList visibleLabels(QWidget *parent)
{
    QStringList texts;
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

// The new-search panel of the results pane: notes the scopes it lists and
// searches the open documents.
void lookAtFindDialog(FindLook *look, const QString &shotPath)
{
    ActionManager::command("Find.Dialog")->action()->trigger();
    QTest::qWait(200);
    QWidget *panel = nullptr;
    // The panel is found by object name among all widgets of the program, and hidden ones of that
    // name are passed over.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == "Core__Internal__FindDialog" && widget->isVisible())
            panel = widget;
    }
    if (!panel)
        return;
    look->dialogShown = true;
    auto scopes = panel->findChild<QComboBox *>("filterList");
    for (int i = 0; scopes && i < scopes->count(); ++i)
        look->scopes << scopes->itemText(i);
    // findText gives -1 if the scope is missing; the search then runs with the scope already
    // chosen.
    const int openFiles = scopes ? scopes->findText("Open Documents") : -1;
    if (openFiles >= 0) {
        scopes->setCurrentIndex(openFiles);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand.
        emit scopes->activated(openFiles);
    }
    panel->findChild<QLineEdit *>("searchTerm")->setText("milk");
    QTest::qWait(50);
    panel->window()->grab().save(shotPath);
    panel->findChild<QPushButton *>("searchButton")->click();
}

// Waits for the search to finish, then notes what the pane shows.
void lookAtResults(FindLook *look, const QString &shotPath)
{
    QWidget *pane = SearchResultWindow::instance()->outputWidget(nullptr);
    // "No matches found." stands there until the first hits arrive.
    const QRegularExpression found(QStringLiteral("^[1-9]\\d* matches found\\.$"));
    const auto countLabel = [&] {
        for (const QString &text : visibleLabels(pane)) {
            if (found.match(text).hasMatch())
                return text;
        }
        return QString();
    };
    // Polls every 50 ms for up to 10 seconds. This macro only waits and, unlike QTRY_VERIFY,
    // neither records a failure nor returns; after a timeout matchesLabel stays empty and the
    // later comparison fails.
    QTRY_LOOP_IMPL(!countLabel().isEmpty(), 10000, 50);
    look->matchesLabel = countLabel();
    look->resultLabels = visibleLabels(pane);
    pane->grab().save(shotPath);
}

void lookAtOutline(FindLook *look, const QString &shotPath)
{
    NavigationWidget *navigation = NavigationWidget::instance();
    if (!navigation)
        return;
    navigation->setShown(true);
    QWidget *outline = navigation->activateSubWidget("Outline");
    QTest::qWait(100);
    if (!outline)
        return;
    look->outlineShown = outline->isVisible();
    look->outlineLabels = visibleLabels(outline);
    // Set only now that the outline was found; one visible button with this tool tip turns it
    // back.
    look->filterButtonHidden = true;
    for (QToolButton *button : navigation->findChildren<QToolButton *>()) {
        if (button->toolTip() == "Filter tree" && button->isVisible())
            look->filterButtonHidden = false;
    }
    navigation->grab().save(shotPath);
}

// Run from a timer while the options dialog is open on the Snippets page.
void lookAtSnippetsPage(FindLook *look, const QString &shotPath)
{
    auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    QComboBox *groups = nullptr;
    // Several boxes may share this name, so the one on the visible page is taken.
    for (QComboBox *box : dialog->findChildren<QComboBox *>("groupCombo")) {
        if (box->isVisible())
            groups = box;
    }
    if (groups) {
        for (int i = 0; i < groups->count(); ++i)
            look->snippetGroups << groups->itemText(i);
        look->currentGroup = groups->currentText();
        // Checks the class by name through the meta object, so a subclass of the text editor
        // widget passes too.
        auto stack = groups->window()->findChild<QStackedWidget *>("snippetsEditorStack");
        QWidget *editor = stack ? stack->currentWidget() : nullptr;
        look->snippetEditorShown = editor && editor->isVisible()
                && editor->inherits("TextEditor::TextEditorWidget");
    }
    dialog->grab().save(shotPath);
    // Runs with or without the group box, since the options dialog has to close before the
    // callback can go on to Exit.
    dialog->reject();
}

} // namespace

// Starts the whole program in this process on a text file: searches it
// through the find dialog, opens the outline and the Snippets page, and
// takes a picture of each.
class tst_FindInFilesShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findOutlineAndSnippets();

private:
    QTemporaryDir m_root;
};

void tst_FindInFilesShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_FindInFilesShot::findOutlineAndSnippets()
{
    const QString notes = m_root.filePath("notes.txt");
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "milk" stands here once. The line "oat milk" added in the editor gives the second match,
        // so a count of 2 shows that the unsaved text was searched.
        file.write("Shopping\n\tmilk\n\tbread\n");
    }
    const QString findShot = m_root.filePath("finddialog.png");
    const QString resultsShot = m_root.filePath("searchresults.png");
    const QString outlineShot = m_root.filePath("outline.png");
    const QString snippetsShot = m_root.filePath("snippets.png");
    FindLook look;
    const int exitCode = TestLib::runVortaneWith(
        "tst_findinfilesshot", {"-settingspath", m_root.filePath("settings"), notes}, [&] {
            TestLib::afterStartUp(200, [&] {
                // Unsaved text is searched as the editor shows it.
                if (auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                            EditorManager::currentEditor())) {
                    editor->editorWidget()->appendPlainText("oat milk");
                }
                lookAtFindDialog(&look, findShot);
                lookAtResults(&look, resultsShot);
                lookAtOutline(&look, outlineShot);
                // Started first, as it has to fire while showOptionsDialog is still showing the
                // dialog.
                QTimer::singleShot(300, qApp, [&] { lookAtSnippetsPage(&look, snippetsShot); });
                ICore::showOptionsDialog("F.SnippetsSettings");
                EditorManager::closeAllEditors(false);
                ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            // Covers all the waits above, and gives exit code 2 if the program has not ended after
            // a minute.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Pictures:" << findShot << resultsShot << outlineShot << snippetsShot;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.dialogShown);
    // Only asks that these scopes are present; others may be listed as well.
    for (const char *scope : {"Files in File System", "Current File", "Open Documents"})
        QVERIFY2(look.scopes.contains(scope), qPrintable(look.scopes.join('|')));
    QCOMPARE(look.matchesLabel, QString("2 matches found."));
    QVERIFY2(look.resultLabels.contains("milk"), qPrintable(look.resultLabels.join('|')));
    QVERIFY(look.outlineShown);
    QVERIFY2(look.outlineLabels.contains("No outline available"),
             qPrintable(look.outlineLabels.join('|')));
    QVERIFY(look.filterButtonHidden);
    QVERIFY2(look.snippetGroups.contains("Text"), qPrintable(look.snippetGroups.join('|')));
    QCOMPARE(look.currentGroup, QString("Text"));
    QVERIFY(look.snippetEditorShown);
    // A missing picture means that its helper returned early or the image could not be saved.
    for (const QString &shot : {findShot, resultsShot, outlineShot, snippetsShot})
        QVERIFY2(QFileInfo::exists(shot), qPrintable(shot));
}

QTEST_APPLESS_MAIN(tst_FindInFilesShot)

#include "tst_findinfilesshot.moc"
