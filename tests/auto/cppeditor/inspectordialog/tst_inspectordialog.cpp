/*
 * Drives the inspector dialog through its child widgets, found by object name or by the class of
 * model they show, and compares what they display with the model manager and with real editors.
 * initTestCase redirects the temporary folder, writes one small project and indexes four of its
 * files; the tests share these files. Tests that need an editor or project parts set them up
 * before they build the dialog, because the dialog takes its picture on creation and again on a
 * click on the refresh button. After each test cleanup removes the dialog and the editors, so the
 * next one starts with neither.
 */
#include <cppeditor/cppcodemodelinspectordialog.h>
#include <cppeditor/cppcodemodelinspectormodels.h>
#include <cppeditor/filterableview.h>

#include <testlib/fakeproject.h>
#include <testlib/followsymbolproject.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/workingcopy.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppCodeModelInspectorDialog;
using CppEditor::Internal::FilterableView;
using CppTools::ProjectPart;

namespace {

// The out-of-line area() in the source below needs this declaration; the tests look for it under
// the name "Shape::area".
const char header[] = "#pragma once\nclass Shape { public: int area() const; };\n";
// The two unresolved includes stand between the three resolved ones, so the five lines of the
// includes tab come from a mixed order.
const char source[] = "#include \"shape.h\"\n"
                      "#include <missing_one.h>\n"
                      "#include \"a.h\"\n"
                      "#include \"missing_two.h\"\n"
                      "#include \"b.h\"\n"
                      "int Shape::area() const { return 0; }\n";

// Entry texts in chooser order; the tests rely on the positions, with the global snapshot at 0 and
// the editor's entries at 1 to 3.
QStringList chooserItems(const QWidget *dialog)
{
    const auto chooser = dialog->findChild<QComboBox *>("snapshotSelector");
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    return items;
}

// The master list whose proxy shows a model of that class.
template <typename Model>
FilterableView *viewOf(const QWidget *dialog)
{
    // The master lists share one widget class, so only the source model behind each proxy tells
    // them apart.
    for (FilterableView *view : dialog->findChildren<FilterableView *>()) {
        auto proxy = qobject_cast<QSortFilterProxyModel *>(
            view->findChild<QTreeView *>()->model());
        if (proxy && qobject_cast<Model *>(proxy->sourceModel()))
            return view;
    }
    // Callers check for null where the view itself is in question.
    return nullptr;
}

// Returns the proxy, not its source model, so row counts and texts are those left after the
// filter.
QAbstractItemModel *modelOf(const FilterableView *view)
{
    return view->findChild<QTreeView *>()->model();
}

// The text of the given column in the current row of a master list.
QString currentText(const FilterableView *view, int column)
{
    // Without a current row the index is invalid, its sibling is too, and the result is an empty
    // string, so a comparison fails instead of crashing.
    const QModelIndex current = view->selectionModel()->currentIndex();
    return current.sibling(current.row(), column).data().toString();
}

// Reads top-level rows only; children of a tree model are not visited.
QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// The text comes back with its "&" mnemonic and, where the tab has one, the count in parentheses.
QString tabText(const QWidget *dialog, const char *tabWidget, int index)
{
    return dialog->findChild<QTabWidget *>(tabWidget)->tabText(index);
}

// Asks for the temporary folder on each call, so the result follows the TMPDIR set in
// initTestCase. The names come without their folder.
QStringList inspectionLogs()
{
    return QDir(QDir::tempPath()).entryList({"orb-codemodelinspection_*.txt"}, QDir::Files);
}

} // namespace

// The inspector on the real model manager, C++ editors and plugin command;
// its logs go to a private temporary folder.
class tst_InspectorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function and after each data row, also when a check in it
    // failed.
    void cleanup();

    // Feeds the rows to chooserEntries; Qt Test does not run a slot ending in _data as a test of
    // its own.
    void chooserEntries_data();
    void chooserEntries();
    void uncheckedBoxKeepsTheChosenSnapshot();
    void noDocumentBeforeTheFirstParse();
    void wildcardFilterAndClear();
    void documentTabs();
    void symbolsOfAReplacedDocument();
    void projectParts();
    void refreshShowsTheNewPicture();
    void workingCopyShowsTheEditorsText();
    void eachRefreshWritesAPrivateLog();
    void commandRaisesTheOneDialog();
    void escapeClosesBeforeOtherShortcuts();

private:
    CppCodeModelInspectorDialog *newDialog();
    int globalDocumentCount() const;

    // Created before TMPDIR is changed, and removed with its contents when the test object goes.
    QTemporaryDir m_tempDir;
    TestLib::FollowSymbolProject m_project;
    // Becomes null when the dialog is deleted by itself or by its parent window, so cleanup cannot
    // delete it twice.
    QPointer<CppCodeModelInspectorDialog> m_dialog;
};

void tst_InspectorDialog::initTestCase()
{
    QVERIFY(m_tempDir.isValid());
    // On Unix QDir::tempPath() follows TMPDIR. It has to be set before the first dialog is built,
    // or that dialog's log would land in the shared folder; the comparison below confirms that the
    // change took effect.
    qputenv("TMPDIR", m_tempDir.path().toLocal8Bit());
    QCOMPARE(QDir::tempPath(), m_tempDir.path());

    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("shape.h", header));
    QVERIFY(m_project.write("shape.cpp", source));
    QVERIFY(m_project.write("a.h", "#pragma once\n#define A_MACRO 1\n"));
    QVERIFY(m_project.write("b.h", "#pragma once\n"));
    QVERIFY(m_project.write("notes.txt", "not code\n"));
    QVERIFY(m_project.write("fresh.cpp", "int fresh() { return 1; }\n"));
    // Leaves out notes.txt, which serves as the plain text case, and fresh.cpp, which is opened
    // for a look before its first parse.
    QVERIFY(m_project.index({"shape.h", "shape.cpp", "a.h", "b.h"}));
    // The window is the parent of the dialogs and has to be on screen before a test can activate
    // one of them.
    Core::ICore::mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
}

void tst_InspectorDialog::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_InspectorDialog::cleanup()
{
    // Deleting a null pointer does nothing, so tests whose dialog is already gone need no special
    // case.
    delete m_dialog;
    Core::EditorManager::closeAllEditors(false);
}

// The main window owns the dialog and m_dialog only watches it. Call this once per test: a second
// call would overwrite the pointer, and cleanup would miss the first dialog. The dialog is
// returned hidden, which is enough to read its widgets.
CppCodeModelInspectorDialog *tst_InspectorDialog::newDialog()
{
    m_dialog = new CppCodeModelInspectorDialog(Core::ICore::mainWindow());
    return m_dialog;
}

// Read from the manager at the time of the call. It matches the count in a label only while no
// document is added or removed between the dialog's picture and this call.
int tst_InspectorDialog::globalDocumentCount() const
{
    return CppTools::CppModelManager::instance()->snapshot().size();
}

void tst_InspectorDialog::chooserEntries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("entries");

    // One entry means the global snapshot alone; a C++ editor adds three of its own, which makes
    // four. A plain text editor adds none.
    QTest::newRow("no-editor") << QString() << 1;
    QTest::newRow("plain-text-editor") << "notes.txt" << 1;
    QTest::newRow("cpp-editor") << "shape.cpp" << 4;
}

void tst_InspectorDialog::chooserEntries()
{
    QFETCH(QString, file);
    QFETCH(int, entries);

    // An empty name opens nothing, which gives the row without an editor.
    if (file.endsWith(".cpp"))
        QVERIFY(m_project.open(file));
    else if (!file.isEmpty())
        QVERIFY(Core::EditorManager::openEditor(m_project.path(file)));

    QWidget *dialog = newDialog();
    const QStringList items = chooserItems(dialog);
    QCOMPARE(items.size(), entries);
    QCOMPARE(items.first(), QString("Global/Indexing Snapshot (%1 Documents)")
                                .arg(globalDocumentCount()));
    FilterableView *snapshotView = viewOf<CppEditor::Internal::SnapshotModel>(dialog);
    QVERIFY(snapshotView);
    // With no C++ editor to follow, the dialog must still settle on the global snapshot and have a
    // current row in it.
    if (entries == 1) {
        QCOMPARE(dialog->findChild<QComboBox *>("snapshotSelector")->currentIndex(), 0);
        QVERIFY(snapshotView->selectionModel()->currentIndex().isValid());
        return;
    }

    QVERIFY(items.at(1).startsWith("Current Editor's Snapshot ("));
    QVERIFY(items.at(2).startsWith("Current Editor's Semantic Info Snapshot ("));
    QCOMPARE(items.at(3),
             QString("Current Editor's Pseudo Snapshot with Semantic Info Document (1 Documents)"));
    // The first editor entry, on the editor's own document.
    QCOMPARE(dialog->findChild<QComboBox *>("snapshotSelector")->currentIndex(), 1);
    // The list shows paths with native separators, so the expected path is converted as well.
    QCOMPARE(currentText(snapshotView, CppEditor::Internal::SnapshotModel::FilePathColumn),
             QDir::toNativeSeparators(m_project.path(file)));
}

void tst_InspectorDialog::uncheckedBoxKeepsTheChosenSnapshot()
{
    QVERIFY(m_project.open("shape.cpp"));
    QWidget *dialog = newDialog();
    auto chooser = dialog->findChild<QComboBox *>("snapshotSelector");
    auto refresh = dialog->findChild<QPushButton *>("refreshButton");
    // With the box checked a refresh goes back to the entry that fits the editor, so it has to be
    // off before the choice below.
    dialog->findChild<QCheckBox *>("selectEditorRelevantEntriesAfterRefreshCheckBox")
        ->setChecked(false);

    // Entry 3 is neither the editor default, 1, nor the global snapshot, 0, so a refresh that
    // resets the choice to either would be noticed.
    chooser->setCurrentIndex(3);
    refresh->click();
    QCOMPARE(chooser->count(), 4);
    QCOMPARE(chooser->currentIndex(), 3);

    // The chosen entry is gone: back to the global snapshot.
    Core::EditorManager::closeAllEditors(false);
    // The list shrinks from four entries to one, so the remembered position 3 no longer exists.
    refresh->click();
    QCOMPARE(chooser->count(), 1);
    QCOMPARE(chooser->currentIndex(), 0);
}

void tst_InspectorDialog::noDocumentBeforeTheFirstParse()
{
    // Opened straight through the editor manager with the id of the C++ editor. The test only
    // means something if no parse has delivered a document yet, which the check on
    // semanticInfo().doc makes sure of.
    Core::IEditor *editor = Core::EditorManager::openEditor(m_project.path("fresh.cpp"),
                                                            "CppEditor.C++Editor");
    QVERIFY(editor);
    auto widget = qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget());
    QVERIFY(widget);
    QVERIFY(!widget->semanticInfo().doc);

    QWidget *dialog = newDialog();
    const QStringList items = chooserItems(dialog);
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(3),
             QString("Current Editor's Pseudo Snapshot with Semantic Info Document (0 Documents)"));
    auto chooser = dialog->findChild<QComboBox *>("snapshotSelector");
    // This entry holds nothing but the semantic info document, so without one the list has to come
    // up empty rather than show a null document.
    chooser->setCurrentIndex(3);
    QCOMPARE(modelOf(viewOf<CppEditor::Internal::SnapshotModel>(dialog))->rowCount(), 0);
}

void tst_InspectorDialog::wildcardFilterAndClear()
{
    QVERIFY(m_project.open("shape.cpp"));
    QWidget *dialog = newDialog();
    auto chooser = dialog->findChild<QComboBox *>("snapshotSelector");
    // An open C++ editor makes the dialog start on entry 1; the counts below are about the global
    // snapshot.
    chooser->setCurrentIndex(0);
    FilterableView *view = viewOf<CppEditor::Internal::SnapshotModel>(dialog);
    const QAbstractItemModel *rows = modelOf(view);
    const int allRows = rows->rowCount();
    QCOMPARE(allRows, globalDocumentCount());

    auto filter = view->findChild<QLineEdit *>();
    QCOMPARE(filter->placeholderText(), QString("File Path"));
    // Sent as single key presses, so the filter runs on each partial pattern too. Of the four
    // indexed files only shape.h and shape.cpp match the finished one.
    QTest::keyClicks(filter, "*shape*");
    const QStringList paths = columnTexts(rows, CppEditor::Internal::SnapshotModel::FilePathColumn);
    QCOMPARE(paths.size(), 2);
    // The pattern is matched against the path, where a folder name could match as well, so the
    // file name is checked on its own.
    for (const QString &path : paths)
        QVERIFY2(QFileInfo(path).fileName().startsWith("shape."), qPrintable(path));

    // The button is picked by its text, mnemonic included.
    QPushButton *clear = nullptr;
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->text() == "&Clear")
            clear = button;
    }
    QVERIFY(clear);
    clear->click();
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(rows->rowCount(), allRows);

    // Another snapshot starts unfiltered.
    filter->setText("*shape.h*");
    QCOMPARE(rows->rowCount(), 1);
    chooser->setCurrentIndex(1);
    QVERIFY(filter->text().isEmpty());
    QVERIFY(rows->rowCount() > 1);
}

void tst_InspectorDialog::documentTabs()
{
    QVERIFY(m_project.open("shape.cpp"));
    QWidget *dialog = newDialog();
    // The editor's own document keeps its source.
    dialog->findChild<QComboBox *>("snapshotSelector")->setCurrentIndex(3);
    FilterableView *view = viewOf<CppEditor::Internal::SnapshotModel>(dialog);
    QCOMPARE(currentText(view, CppEditor::Internal::SnapshotModel::FilePathColumn),
             QDir::toNativeSeparators(m_project.path("shape.cpp")));

    // Three resolved and two unresolved includes.
    QCOMPARE(tabText(dialog, "docTab", 1), QString("&Includes (5)"));
    QCOMPARE(tabText(dialog, "docTab", 0), QString("&General"));
    QCOMPARE(tabText(dialog, "docTab", 4), QString("P&reprocessed Source"));
    QCOMPARE(tabText(dialog, "docTab", 5), QString("&Symbols"));
    QVERIFY(tabText(dialog, "docTab", 6).startsWith("&Tokens ("));
    // Row order counts here: the first column is compared as a whole list, and the path is then
    // read from row 0.
    const QAbstractItemModel *general = dialog->findChild<QTreeView *>("docGeneralView")->model();
    QCOMPARE(columnTexts(general, 0),
             QStringList({"File Path", "Last Modified", "Revision", "Editor Revision",
                          "Check Mode", "Tokenized", "Parsed", "Project Parts"}));
    QCOMPARE(general->index(0, 1).data().toString(),
             QDir::toNativeSeparators(m_project.path("shape.cpp")));
    QVERIFY(dialog->findChild<QPlainTextEdit *>("docPreprocessedSourceEdit")
                ->toPlainText().contains("Shape::area"));

    // Makes no row current, unlike an empty document: the counts vanish from the tab texts instead
    // of falling to 0, and the detail views are emptied.
    view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    QCOMPARE(tabText(dialog, "docTab", 1), QString("&Includes"));
    QCOMPARE(tabText(dialog, "docTab", 6), QString("&Tokens"));
    QCOMPARE(general->rowCount(), 0);
    QVERIFY(dialog->findChild<QPlainTextEdit *>("docPreprocessedSourceEdit")
                ->toPlainText().isEmpty());
}

// The symbols view keeps its current item across a refresh; once the
// document it came from has been replaced and freed, that item must go.
void tst_InspectorDialog::symbolsOfAReplacedDocument()
{
    CppEditor::Internal::CppEditorWidget *widget = m_project.open("shape.cpp");
    QVERIFY(widget);
    // Kept to tell the document of the next parse from the one shown now.
    const unsigned revision = widget->semanticInfo().revision;
    QWidget *dialog = newDialog();
    // The editor's own document alone.
    dialog->findChild<QComboBox *>("snapshotSelector")->setCurrentIndex(3);
    auto symbols = dialog->findChild<QTreeView *>("docSymbolsView");
    const QAbstractItemModel *model = symbols->model();
    const QModelIndex function = model->index(0, 0);
    QCOMPARE(function.data().toString(), QString("Shape::area"));
    // A child of the function is chosen so that the current item lies below the top level, inside
    // the scope that belongs to the old document.
    const QModelIndex inner = model->index(0, 0, function);
    QVERIFY(inner.isValid());
    symbols->expand(function);
    symbols->setCurrentIndex(inner);

    // At the end, so that the editor's own cursor stays where later tests
    // expect it when the file is opened again.
    QTextCursor edit(widget->document());
    edit.movePosition(QTextCursor::End);
    edit.insertText("// edit\n");
    // A refresh before the new parse is done would show the same document again and prove nothing,
    // so the test waits for another revision.
    QTRY_VERIFY_WITH_TIMEOUT(widget->semanticInfo().revision != revision, 30000);
    dialog->findChild<QPushButton *>("refreshButton")->click();

    // Collects the internal pointers of the whole tree. A lambda cannot name itself, so it gets
    // itself as an argument, and the recursion needs the return type spelled out. The pointers are
    // only compared, not followed, so a stale one can be tested too.
    const auto symbolsShown = [model](auto &&self, const QModelIndex &parent) -> QSet<void *> {
        QSet<void *> shown;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            shown.insert(index.internalPointer());
            shown += self(self, index);
        }
        return shown;
    };
    const QModelIndex current = symbols->currentIndex();
    // Either outcome is accepted: no current item, or one that belongs to the tree now shown.
    QVERIFY(!current.isValid()
            || symbolsShown(symbolsShown, QModelIndex()).contains(current.internalPointer()));
}

void tst_InspectorDialog::projectParts()
{
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    auto project = std::make_unique<TestLib::FakeProject>("p");
    // Runs on each way out, including the early return of a failed check. It is declared after the
    // project and therefore runs before the project is freed; once the test has reset the project
    // it does nothing.
    const auto removeProject = qScopeGuard([&] {
        if (project) {
            QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                                      Q_ARG(ProjectExplorer::Project *, project.get()));
        }
    });
    // Has no files, defines or config file, and so gives the shorter list of rows and the zero
    // count further down.
    ProjectPart::Ptr other(new ProjectPart);
    other->displayName = "first";
    other->projectFile = m_project.path("p.pro");
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = "app";
    part->projectFile = m_project.path("p.pro");
    part->projectConfigFile = m_project.path("config.h");
    part->files = {CppTools::ProjectFile(m_project.path("shape.cpp"),
                                         CppTools::ProjectFile::CXXSource)};
    // The toolchain text has two define lines, TOOL and __GNUC__, and the project text one, APP,
    // which gives 3. TOOL counts although a later line undefines it, and neither undef line
    // counts.
    part->toolchainDefines = "#define TOOL 1\n#undef TOOL\n#define __GNUC__ 9\n";
    part->projectDefines = "#undef APP\n#define APP 2\n";
    part->headerPaths = {{"/usr/include", ProjectPart::HeaderPath::IncludePath},
                         {"/Library/Frameworks", ProjectPart::HeaderPath::FrameworkPath}};
    part->precompiledHeaders = QStringList(m_project.path("pch.h"));
    part->project = project.get();
    CppTools::ProjectInfo info(project.get());
    // The part without files goes in first, so "app" is not current merely because it was added
    // first.
    info.appendProjectPart(other);
    info.appendProjectPart(part);
    info.finish();
    // Blocks until the manager's work on the new project is finished, so the editor and the dialog
    // start from a settled state.
    manager->updateProjectInfo(info).waitForFinished();

    // The editor's parser takes its part from the project.
    QVERIFY(m_project.open("shape.cpp"));
    QWidget *dialog = newDialog();
    FilterableView *view = viewOf<CppEditor::Internal::ProjectPartsModel>(dialog);
    QVERIFY(view);
    QCOMPARE(modelOf(view)->rowCount(), 2);
    QCOMPARE(currentText(view, CppEditor::Internal::ProjectPartsModel::PartNameColumn),
             QString("app"));

    const QAbstractItemModel *general = dialog->findChild<QTreeView *>("partGeneralView")->model();
    // Reads the view anew on each call, since the same model is refilled whenever another part is
    // selected.
    const auto rows = [general] {
        QStringList lines;
        for (int row = 0; row < general->rowCount(); ++row) {
            lines << general->index(row, 0).data().toString() + "="
                         + general->index(row, 1).data().toString();
        }
        return lines;
    };
    const QString projectFile = QDir::toNativeSeparators(m_project.path("p.pro"));
    // The test sets no language or Qt version, so those rows show what a part has without them.
    // The part file is shown with native separators, the config file as it was given.
    QCOMPARE(rows(), QStringList({"Project Part Name=app", "Project Part File=" + projectFile,
                                  "Project Name=p", "Project File=/p.pro",
                                  "Language Version=CXX14", "Language Extensions=",
                                  "Qt Version=UnknownQt",
                                  "Project Config File=" + m_project.path("config.h")}));
    QCOMPARE(tabText(dialog, "projectPartTab", 1), QString("Project &Files (1)"));
    // Only the "#define " lines of both texts.
    QCOMPARE(tabText(dialog, "projectPartTab", 2), QString("&Defines (3)"));
    QCOMPARE(tabText(dialog, "projectPartTab", 3), QString("&Header Paths (2)"));
    QCOMPARE(tabText(dialog, "projectPartTab", 4), QString("Pre&compiled Headers (1)"));
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("partHeaderPathsEdit")->toPlainText(),
             QString("/usr/include (include path)\n/Library/Frameworks (framework path)"));

    // The other part has no config file row; without a selection the tabs
    // lose their counts.
    const QModelIndex first = modelOf(view)->index(0, 0);
    view->selectIndex(first.data().toString() == "first" ? first : first.sibling(1, 0));
    // The eight rows above less the one for the config file. A selected part without defines shows
    // (0), while no selection at all shows no number.
    QCOMPARE(rows().size(), 7);
    QCOMPARE(tabText(dialog, "projectPartTab", 2), QString("&Defines (0)"));
    view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    QCOMPARE(general->rowCount(), 0);
    QCOMPARE(tabText(dialog, "projectPartTab", 2), QString("&Defines"));

    // A closed project leaves its parts behind in the picture taken; they
    // no longer name it.
    QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, project.get()));
    project.reset();
    // Both parts name p.pro as their file, so a row remains to select. Selecting it fills the
    // general rows again, now that the project is gone.
    view->findChild<QLineEdit *>()->setText("*p.pro*");
    view->selectIndex(modelOf(view)->index(0, 0));
    QVERIFY(rows().contains("Project Name=<None>"));
    QVERIFY(rows().contains("Project File=<None>"));
}

void tst_InspectorDialog::refreshShowsTheNewPicture()
{
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    TestLib::FakeProject project("q");
    // Declared after the project on the stack, so it runs first and the manager drops the pointer
    // while the object still exists.
    const auto removeProject = qScopeGuard([&] {
        QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, &project));
    });
    // Builds a new part each time under the same name and file. The list row looks the same after
    // the second call, and only the defines differ.
    const auto update = [&](const QByteArray &defines) {
        ProjectPart::Ptr part(new ProjectPart);
        part->displayName = "lib";
        part->projectFile = m_project.path("q.pro");
        part->project = &project;
        part->projectDefines = defines;
        CppTools::ProjectInfo info(&project);
        info.appendProjectPart(part);
        info.finish();
        manager->updateProjectInfo(info).waitForFinished();
    };
    update("#define ONE 1\n#define TWO 2\n");
    QWidget *dialog = newDialog();
    QCOMPARE(tabText(dialog, "projectPartTab", 2), QString("&Defines (2)"));

    // The same row is selected again, now holding another part.
    update("#define ONE 1\n");
    // The count must fall from 2 to 1. The text is compared as well, so a corrected tab title over
    // old contents would not pass.
    dialog->findChild<QPushButton *>("refreshButton")->click();
    QCOMPARE(tabText(dialog, "projectPartTab", 2), QString("&Defines (1)"));
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("partProjectDefinesEdit")->toPlainText(),
             QString("#define ONE 1\n"));
}

void tst_InspectorDialog::workingCopyShowsTheEditorsText()
{
    CppEditor::Internal::CppEditorWidget *widget = m_project.open("shape.cpp");
    QVERIFY(widget);
    // Goes in at the cursor, which has to be at the start of the freshly opened file for the
    // startsWith check to hold.
    widget->textCursor().insertText("// unsaved\n");
    // The document hands its text on after a short delay.
    QTRY_VERIFY_WITH_TIMEOUT(CppTools::CppModelManager::instance()->workingCopy()
                                 .source(m_project.path("shape.cpp")).startsWith("// unsaved"),
                             30000);
    // Built only after the working copy holds the edit; an earlier dialog would have pictured the
    // text on disk.
    QWidget *dialog = newDialog();
    FilterableView *view = viewOf<CppEditor::Internal::WorkingCopyModel>(dialog);
    QVERIFY(view);
    // Not an exact count, as the working copy may hold more than the editor's file.
    QVERIFY(modelOf(view)->rowCount() >= 1);
    QCOMPARE(currentText(view, CppEditor::Internal::WorkingCopyModel::FilePathColumn),
             m_project.path("shape.cpp"));
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("workingCopySourceEdit")->toPlainText(),
             widget->toPlainText());

    // A filter without matches takes the current row away, and the source shown beside the list
    // has to go with it.
    view->findChild<QLineEdit *>()->setText("*nothing-like-it*");
    QCOMPARE(modelOf(view)->rowCount(), 0);
    QVERIFY(dialog->findChild<QPlainTextEdit *>("workingCopySourceEdit")->toPlainText().isEmpty());
}

void tst_InspectorDialog::eachRefreshWritesAPrivateLog()
{
    // Earlier tests leave their logs in the same folder, so only the difference counts.
    const QStringList before = inspectionLogs();
    QWidget *dialog = newDialog();
    dialog->findChild<QPushButton *>("refreshButton")->click();
    const QStringList after = inspectionLogs();
    // One log comes from building the dialog and one from the click.
    QCOMPARE(after.size(), before.size() + 2);

    for (const QString &name : after) {
        if (before.contains(name))
            continue;
        QFile log(QDir(QDir::tempPath()).filePath(name));
        // The user flags describe what the current user may do and repeat the owner's, so they are
        // masked out. What remains must be read and write for the owner, with nothing for group or
        // others.
        QCOMPARE(log.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.startsWith("*** START Code Model Inspection Report for "));
        QVERIFY(text.contains(QString("Snapshot \"Global/Indexing Snapshot (%1 Documents)\"")
                                  .arg(globalDocumentCount()).toUtf8()));
        // The dialog is still open here, so finding the last line shows that a log is written out
        // completely by the end of a refresh.
        QVERIFY(text.endsWith("*** END Code Model Inspection Report\n"));
    }
}

void tst_InspectorDialog::commandRaisesTheOneDialog()
{
    QAction *action = Core::ActionManager::command("CppEditor.InspectCppCodeModel")->action();
    // The second trigger must find the dialog of the first and not add another.
    action->trigger();
    action->trigger();
    const auto dialogs = Core::ICore::mainWindow()->findChildren<CppCodeModelInspectorDialog *>();
    QCOMPARE(dialogs.size(), 1);
    QPointer<CppCodeModelInspectorDialog> dialog = dialogs.first();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("C++ Code Model Inspector"));

    dialog->findChild<QPushButton *>("closeButton")->click();
    // The deletion may come in a later pass of the event loop, so the test waits for the pointer
    // to clear.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    action->trigger();
    QCOMPARE(Core::ICore::mainWindow()->findChildren<CppCodeModelInspectorDialog *>().size(), 1);
    // The command made this dialog, not newDialog(), so it is handed to m_dialog for cleanup to
    // delete.
    m_dialog = Core::ICore::mainWindow()->findChild<CppCodeModelInspectorDialog *>();
}

void tst_InspectorDialog::escapeClosesBeforeOtherShortcuts()
{
    // An application-wide shortcut normally takes a key before the focused widget gets the key
    // press. The dialog must claim Escape ahead of that to close.
    QAction escapeAction;
    escapeAction.setShortcut(Qt::Key_Escape);
    escapeAction.setShortcutContext(Qt::ApplicationShortcut);
    Core::ICore::mainWindow()->addAction(&escapeAction);
    QSignalSpy triggered(&escapeAction, &QAction::triggered);

    QPointer<CppCodeModelInspectorDialog> dialog = newDialog();
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Sent to a button inside the dialog, so the key also has to work from a child widget.
    QTest::keyClick(dialog->findChild<QPushButton *>("refreshButton"), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000);
    // Checked after the wait, so a late activation of the shortcut would be counted too.
    QCOMPARE(triggered.count(), 0);
    Core::ICore::mainWindow()->removeAction(&escapeAction);
}

QTEST_MAIN(tst_InspectorDialog)

#include "tst_inspectordialog.moc"
