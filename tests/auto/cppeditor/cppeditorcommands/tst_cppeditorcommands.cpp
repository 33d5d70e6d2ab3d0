/*
 * Runs the C++ editor widget's commands against a small indexed project: the refactor menu,
 * switching between declaration and definition, renaming, finding usages and choosing project
 * parts for the preprocessor. initTestCase() writes and indexes the files once for all tests. Most
 * tests then call openAt() to open a file with the cursor at a marker text, run one command and
 * look at the resulting menu, editor or search page. The expected lines and counts in the tests
 * depend on the exact text of the source constants. cleanup() closes the editors and empties the
 * record of performed fixes after each run.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppquickfix.h>
#include <cppeditor/cppquickfixassistant.h>

#include <testlib/fakeproject.h>
#include <testlib/followsymbolproject.h>
#include <testlib/searchresultpage.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/searchresultwindow.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/displaysettings.h>
#include <texteditor/textdocument.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScopedPointer>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppEditorWidget;
using CppTools::ProjectPart;

namespace {

// Offers two fixes, the lower priority first, so that model order and
// priority order differ; performing one records its description. One text
// holds a file name with "&", which a menu must show as it is.
class RecordingFactory : public CppEditor::CppQuickFixFactory
{
public:
    // Keeps only a pointer to the factory's list, so operations from different menus all write to
    // one record, in the order they are performed.
    class Operation : public CppEditor::CppQuickFixOperation
    {
    public:
        Operation(const CppEditor::Internal::CppQuickFixInterface &interface, int priority,
                  const QString &text, QStringList *performed)
            : CppQuickFixOperation(interface, priority), m_performed(performed)
        {
            setDescription(text);
        }
        void perform() override { m_performed->append(description()); }

    private:
        // Not owned. It points into the RecordingFactory, which has to outlive its operations.
        QStringList *m_performed;
    };

    // Ignores the interface and adds both fixes at any cursor position, so a menu without them was
    // built without asking this factory.
    void match(const CppEditor::Internal::CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override
    {
        result << TextEditor::QuickFixOperation::Ptr(
                      new Operation(interface, 1, "Zeta <a&b.h> Fix", &performed));
        result << TextEditor::QuickFixOperation::Ptr(
                      new Operation(interface, 9, "Alpha Test Fix", &performed));
    }

    // Emptied by cleanup(), so the counts a test compares start from zero.
    QStringList performed;
};

// The numbers at the right are the lines that the switch rows name as targets, here 5, 9, 11 and
// 16. Inserting a line means adapting those rows.
const char header[] =
        "#pragma once\n"                                  // 1
        "#define SQUARE(x) ((x) * (x))\n"                 // 2
        "namespace Other { void h(); }\n"                 // 3
        "using namespace Other;\n"                        // 4
        "void h();\n"                                     // 5
        "class Shape\n"                                   // 6
        "{\n"                                             // 7
        "public:\n"                                       // 8
        "    int area() const;\n"                         // 9
        "    void scale(int factor);\n"                   // 10
        "    void scale(double factor);\n"                // 11
        "    int size;\n"                                 // 12
        "};\n"                                            // 13
        "struct Box\n"                                    // 14
        "{\n"                                             // 15
        "    template <typename T> void put(T);\n"        // 16
        "};\n";                                           // 17

const char source[] =
        "#include \"shape.h\"\n"                          // 1
        "int Shape::area() const { return SQUARE(size); }\n" // 2
        "void Shape::scale(int factor) { size *= factor; }\n" // 3
        "void Shape::scale(double factor) { size = int(size * factor); }\n" // 4
        "void h() {}\n"                                   // 5
        "int use()\n"                                     // 6
        "{\n"                                             // 7
        "    int local = 2;\n"                            // 8
        "    Shape s;\n"                                  // 9
        "    return local + s.area() + local * SQUARE(2);\n" // 10
        "}\n"                                             // 11
        "template <typename T> void Box::put(T) {}\n";    // 12

// Declaration and definition in one file, for the split checks.
const char single[] =
        "void single();\n"                                // 1
        "\n"                                              // 2
        "void single()\n"                                 // 3
        "{\n"                                             // 4
        "}\n";                                            // 5

// Separators become "--", so an unexpected separator makes a comparison fail just as an unexpected
// entry does.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        result << (action->isSeparator() ? QString("--") : action->text());
    return result;
}

// Compares the title with its mnemonic ampersand, so callers pass "&Refactor". The result is null
// if no direct entry of the menu has such a submenu.
QMenu *submenu(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    }
    return nullptr;
}

// Whether the newest search page offers a replacement: rename, not find.
bool offersReplacement()
{
    QWidget *page = TestLib::newestSearchPage();
    QLineEdit *field = TestLib::searchPageReplaceField();
    // isVisibleTo() asks whether the field would show if the page did, so the answer does not
    // depend on the results pane being open.
    return page && field && field->isVisibleTo(page);
}

// Block numbers start at 0, the line numbers in the tables and beside the source texts at 1.
int cursorLine(const CppEditorWidget *widget)
{
    return widget->textCursor().blockNumber() + 1;
}

} // namespace

class tst_CppEditorCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void staleInfoLeavesOnlyRename();
    void menuFollowsTheContainer();
    void quickFixEntriesInModelOrder();
    void switchDeclarationDefinition_data();
    void switchDeclarationDefinition();
    void nextSplitSettingInvertsTheCommand_data();
    void nextSplitSettingInvertsTheCommand();
    void renameDependsOnWhatIsUnderTheCursor_data();
    void renameDependsOnWhatIsUnderTheCursor();
    void findUsagesOnMacroDefinitionSearchesMacroUsages();
    void preprocessorPartsComeFromFileIncludersOrFallback();

private:
    // Puts the cursor offset characters behind the start of the marker. Occurrences count from 0,
    // so 1 means the second match. The result is null if the file does not open or the marker is
    // not found.
    CppEditorWidget *openAt(const QString &name, const QString &marker, int offset = 0,
                            int occurrence = 0);

    TestLib::FollowSymbolProject m_project;
    RecordingFactory m_factory;
};

void tst_CppEditorCommands::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    // The plugin manager's pool does not own the factory, which is a member here, so
    // cleanupTestCase() has to take it out again.
    ExtensionSystem::PluginManager::addObject(&m_factory);
    QVERIFY(m_project.write("shape.h", header));
    QVERIFY(m_project.write("shape.cpp", source));
    QVERIFY(m_project.write("single.cpp", single));
    // Neither included by the other files nor part of a project, which the last test needs to
    // reach the fallback part.
    QVERIFY(m_project.write("lone.h", "int lonely();\n"));
    QVERIFY(m_project.index({"shape.h", "shape.cpp", "single.cpp", "lone.h"}));
}

void tst_CppEditorCommands::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_project.tearDown();
}

// Runs after each data row too. Some tests leave changed text in an editor, and false closes such
// editors without asking, so the next run starts from the files as written.
void tst_CppEditorCommands::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    m_factory.performed.clear();
}

CppEditorWidget *tst_CppEditorCommands::openAt(const QString &name, const QString &marker,
                                               int offset, int occurrence)
{
    CppEditorWidget *widget = m_project.open(name);
    if (!widget)
        return nullptr;
    const int at = TestLib::FollowSymbolProject::position(widget->document(), marker, offset,
                                                          occurrence);
    // Passing the failure on as null stops the test at its QVERIFY, instead of running the command
    // from wherever the cursor happened to be.
    if (at < 0)
        return nullptr;
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(at);
    widget->setTextCursor(cursor);
    return widget;
}

void tst_CppEditorCommands::staleInfoLeavesOnlyRename()
{
    CppEditorWidget *widget = openAt("shape.cpp", "local + s", 2);
    QVERIFY(widget);
    // One revision ahead of the info; the processor waits 150 ms to catch up.
    widget->textCursor().insertText(" ");
    // Makes sure the edit really left the info outdated; otherwise the short menu below would
    // prove nothing.
    QVERIFY(!widget->isSemanticInfoValidExceptLocalUses());

    QScopedPointer<QMenu> menu(widget->createRefactorMenu(widget));
    QMenu *refactor = submenu(menu.data(), "&Refactor");
    QVERIFY(refactor);
    // The whole list is compared, so neither a quick fix nor a separator may follow the rename
    // entry.
    QCOMPARE(texts(refactor->actions()), QStringList{"Rename Symbol Under Cursor"});
    QVERIFY(m_factory.performed.isEmpty());
}

void tst_CppEditorCommands::menuFollowsTheContainer()
{
    CppEditorWidget *widget = openAt("shape.cpp", "local + s", 2);
    QVERIFY(widget);
    // The expected actions are read from the registered container at run time, so the test holds
    // whatever entries it has.
    const QList<QAction *> container
        = Core::ActionManager::actionContainer("CppEditor.ContextMenu")->menu()->actions();
    int place = -1;
    for (int i = 0; i < container.size(); ++i) {
        if (container.at(i)->objectName() == "CppEditor.RefactorGroup")
            place = i;
    }
    QVERIFY(place >= 0);

    QScopedPointer<QMenu> menu(widget->createRefactorMenu(widget));
    const QList<QAction *> actions = menu->actions();
    // Room for the container's actions, the submenu and at least one more, so that the indexes
    // used below exist.
    QVERIFY(actions.size() > container.size() + 1);
    // i walks the container and j the menu. Behind the group's action j skips the inserted
    // submenu: for a container A, group, B the menu starts A, group, Refactor, B, so B has i = 2
    // but j = 3.
    for (int i = 0, j = 0; i < container.size(); ++i, ++j) {
        // Compares pointers: the menu holds the container's own actions, not copies with the same
        // text.
        QCOMPARE(actions.at(j), container.at(i));
        if (i == place) {
            ++j;
            QVERIFY(actions.at(j)->menu());
            QCOMPARE(actions.at(j)->menu()->title(), QString("&Refactor"));
        }
    }
    // The standard editing actions close the menu, after a separator.
    QVERIFY(actions.at(container.size() + 1)->isSeparator());
}

void tst_CppEditorCommands::quickFixEntriesInModelOrder()
{
    CppEditorWidget *widget = openAt("shape.cpp", "local + s", 2);
    QVERIFY(widget);
    // The uses are marked after the cursor stops; quick fixes need them.
    QTRY_VERIFY_WITH_TIMEOUT(widget->isSemanticInfoValid(), 30000);

    // The model the popup would show, asked of the provider directly.
    QStringList modelOrder;
    {
        // The scope ends before the menu is built, so the processor, proposal and model of this
        // query are gone by then.
        auto *provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
        QScopedPointer<TextEditor::IAssistProcessor> processor(provider->createProcessor());
        QScopedPointer<TextEditor::IAssistProposal> proposal(processor->perform(
                widget->createAssistInterface(TextEditor::QuickFix, TextEditor::Explicit)));
        QVERIFY(proposal);
        QScopedPointer<TextEditor::IAssistProposalModel> model(proposal->model());
        auto generic = dynamic_cast<TextEditor::GenericProposalModel *>(model.data());
        QVERIFY(generic);
        for (int i = 0; i < generic->size(); ++i)
            modelOrder << generic->proposalItem(i)->text();
    }
    // Other factories may add entries before or after these two, so their order next to each other
    // is checked rather than fixed indexes.
    QVERIFY(modelOrder.indexOf("Zeta <a&b.h> Fix") + 1 == modelOrder.indexOf("Alpha Test Fix"));

    QScopedPointer<QMenu> menu(widget->createRefactorMenu(widget));
    QMenu *refactor = submenu(menu.data(), "&Refactor");
    QVERIFY(refactor);
    const QList<QAction *> entries = refactor->actions();
    QStringList shown;
    // A menu text doubles a literal ampersand to keep it from marking a shortcut. Halving it gives
    // back the description, so "a&&b.h" is compared as "a&b.h".
    for (const QAction *entry : entries)
        shown << entry->text().replace("&&", "&");
    // The rename entry takes index 0, so item n of the model is entry n + 1, which the lookups
    // below rely on.
    QCOMPARE(shown, QStringList{"Rename Symbol Under Cursor"} + modelOrder);
    QVERIFY(entries.at(1 + modelOrder.indexOf("Zeta <a&b.h> Fix"))->text().contains("a&&b.h"));

    // Triggered in the reverse of the menu order, so an entry tied to the wrong operation would
    // show in the record.
    entries.at(1 + modelOrder.indexOf("Alpha Test Fix"))->trigger();
    QCOMPARE(m_factory.performed, QStringList{"Alpha Test Fix"});
    entries.at(1 + modelOrder.indexOf("Zeta <a&b.h> Fix"))->trigger();
    QCOMPARE(m_factory.performed, (QStringList{"Alpha Test Fix", "Zeta <a&b.h> Fix"}));

    // A new menu starts a new list: its entries perform its own operations.
    QScopedPointer<QMenu> again(widget->createRefactorMenu(widget));
    // The first menu still exists here, so two sets of entries are alive at once and must not be
    // mixed up.
    const QList<QAction *> newEntries = submenu(again.data(), "&Refactor")->actions();
    QCOMPARE(newEntries.size(), entries.size());
    newEntries.at(1 + modelOrder.indexOf("Zeta <a&b.h> Fix"))->trigger();
    QCOMPARE(m_factory.performed.last(), QString("Zeta <a&b.h> Fix"));
    // Two fixes from the first menu and one from the second: each trigger performed exactly one
    // operation.
    QCOMPARE(m_factory.performed.size(), 3);
}

void tst_CppEditorCommands::switchDeclarationDefinition_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("targetFile");
    QTest::addColumn<int>("targetLine");
    QTest::addColumn<QString>("targetText");

    QTest::newRow("declaration to definition")
            << "shape.h" << "area() const;" << 1 << "shape.cpp" << 2 << "int Shape::area";
    // The cursor is inside the body, not on the function's name, so the enclosing definition has
    // to be found first. The scale(double) row from shape.cpp does the same.
    QTest::newRow("definition to declaration")
            << "shape.cpp" << "return SQUARE" << 0 << "shape.h" << 9 << "    int area";
    QTest::newRow("overload by signature, declaration")
            << "shape.h" << "scale(double" << 1 << "shape.cpp" << 4 << "void Shape::scale(double";
    QTest::newRow("overload by signature, definition")
            << "shape.cpp" << "size = int" << 0 << "shape.h" << 11 << "    void scale(double";
    // Two declarations match, one through the using directive; the one in
    // the definition's own scope is opened.
    QTest::newRow("equal binding first")
            << "shape.cpp" << "void h() {" << 10 << "shape.h" << 5 << "void h();";
    // The declaration is found as its template.
    QTest::newRow("member template definition")
            << "shape.cpp" << "Box::put" << 6 << "shape.h" << 16 << "    template";
}

void tst_CppEditorCommands::switchDeclarationDefinition()
{
    QFETCH(QString, file);
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(QString, targetFile);
    QFETCH(int, targetLine);
    QFETCH(QString, targetText);

    // The target is open too, so that the code model reads its editor.
    QVERIFY(m_project.open(targetFile));
    // Opened after the target, so the source file is the current editor when the command runs, and
    // the check below cannot pass merely because the target was opened.
    CppEditorWidget *widget = openAt(file, marker, offset);
    QVERIFY(widget);
    widget->switchDeclarationDefinition(false);

    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    QCOMPARE(current->document()->filePath().toString(), m_project.path(targetFile));
    auto target = qobject_cast<CppEditorWidget *>(current->widget());
    QVERIFY(target);
    QCOMPARE(cursorLine(target), targetLine);
    // The start of the line is checked as well as its number, so a source text that has shifted
    // cannot pass by chance.
    QVERIFY2(target->textCursor().block().text().startsWith(targetText),
             qPrintable(target->textCursor().block().text()));
}

void tst_CppEditorCommands::nextSplitSettingInvertsTheCommand_data()
{
    QTest::addColumn<bool>("settingOn");
    QTest::addColumn<bool>("inNextSplit");
    QTest::addColumn<bool>("opensHere");

    // opensHere is true exactly when settingOn and inNextSplit are equal: the setting reverses
    // what the argument means.
    QTest::newRow("setting off, switch") << false << false << true;
    QTest::newRow("setting off, next split") << false << true << false;
    QTest::newRow("setting on, switch") << true << false << false;
    QTest::newRow("setting on, next split") << true << true << true;
}

void tst_CppEditorCommands::nextSplitSettingInvertsTheCommand()
{
    QFETCH(bool, settingOn);
    QFETCH(bool, inNextSplit);
    QFETCH(bool, opensHere);

    QVERIFY(m_project.open("single.cpp"));
    // Two splits, so that the next one exists; the command acts in the current.
    if (Core::EditorManager::visibleEditors().size() < 2)
        Core::EditorManager::splitSideBySide();
    QCOMPARE(Core::EditorManager::visibleEditors().size(), 2);
    // Taken only after splitting, since the split may have made another editor of the same file
    // the current one.
    auto widget = qobject_cast<CppEditorWidget *>(Core::EditorManager::currentEditor()->widget());
    QVERIFY(widget);
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(TestLib::FollowSymbolProject::position(widget->document(),
                                                              "void single();", 6));
    widget->setTextCursor(cursor);
    // The settings are copied and only one flag is changed, so the widget's other display settings
    // stay as they are.
    TextEditor::DisplaySettings settings = widget->displaySettings();
    settings.m_openLinksInNextSplit = settingOn;
    widget->setDisplaySettings(settings);

    widget->switchDeclarationDefinition(inNextSplit);

    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    auto shown = qobject_cast<CppEditorWidget *>(current->widget());
    QVERIFY(shown);
    // In this split the cursor goes to the definition; in the other split
    // the definition shows and this one keeps its cursor on the declaration.
    QCOMPARE(cursorLine(widget), opensHere ? 3 : 1);
    // With two editors on the same file, comparing the widgets is what tells the splits apart; the
    // file name would be equal in both.
    QCOMPARE(shown == widget, opensHere);
    QCOMPARE(cursorLine(shown), 3);
}

void tst_CppEditorCommands::renameDependsOnWhatIsUnderTheCursor_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("searchLabel");
    QTest::addColumn<QString>("searchTerm");

    // A local is renamed in place: no search at all.
    QTest::newRow("local") << "local + s" << 5 << 0 << QString() << QString();
    QTest::newRow("member") << "area()" << 1 << 1 << "C++ Usages:" << "Shape::area";
    QTest::newRow("macro") << "SQUARE(2" << 1 << 0 << "C++ Macro Usages:" << "SQUARE";
}

void tst_CppEditorCommands::renameDependsOnWhatIsUnderTheCursor()
{
    QFETCH(QString, marker);
    QFETCH(int, offset);
    QFETCH(int, occurrence);
    QFETCH(QString, searchLabel);
    QFETCH(QString, searchTerm);

    CppEditorWidget *widget = openAt("shape.cpp", marker, offset, occurrence);
    QVERIFY(widget);
    // Without this, a page left by an earlier row could satisfy the checks below, or break the one
    // that expects no page.
    Core::SearchResultWindow::instance()->clearContents();
    const QString before = widget->toPlainText();

    widget->renameSymbolUnderCursor();

    // An empty label stands for renaming in place, which is checked to the end here and returns
    // before the search checks.
    if (searchLabel.isEmpty()) {
        // A right-click meanwhile leaves the renaming as it is.
        delete widget->createRefactorMenu(widget);
        // Typing replaces every use at once.
        QTest::keyClick(widget, Qt::Key_X);
        // The cursor was just behind the l that ends local, so the typed x is appended there and
        // in the two other uses.
        QCOMPARE(widget->toPlainText().count("localx"), 3);
        QVERIFY(!TestLib::newestSearchPage());
        // One undo has to restore all three places, so the linked edits must form a single undo
        // step.
        widget->document()->undo();
        QCOMPARE(widget->toPlainText(), before);
        QTest::keyClick(widget, Qt::Key_Escape);
        return;
    }
    // The search reports asynchronously; the macro keeps processing events until the label appears
    // or 30 seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(TestLib::searchPageLabels().contains(searchLabel), 30000);
    QVERIFY2(TestLib::searchPageLabels().contains(searchTerm),
             qPrintable(TestLib::searchPageLabels().join('|')));
    QTRY_VERIFY_WITH_TIMEOUT(offersReplacement(), 30000);
    // Opening the page only proposes the replacement, so the document must be unchanged at this
    // point.
    QCOMPARE(widget->toPlainText(), before);
}

void tst_CppEditorCommands::findUsagesOnMacroDefinitionSearchesMacroUsages()
{
    CppEditorWidget *widget = openAt("shape.h", "SQUARE(x)", 2);
    QVERIFY(widget);
    Core::SearchResultWindow::instance()->clearContents();

    widget->findUsages();

    QTRY_VERIFY_WITH_TIMEOUT(TestLib::searchPageLabels().contains("C++ Macro Usages:"), 30000);
    QVERIFY(TestLib::searchPageLabels().contains("SQUARE"));
    // Checked after the page has appeared, because with no page offersReplacement() is false as
    // well.
    QVERIFY(!offersReplacement());
}

void tst_CppEditorCommands::preprocessorPartsComeFromFileIncludersOrFallback()
{
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    TestLib::FakeProject project("p");
    // Lists shape.cpp but not shape.h, so the two lookups below take different ways to the same
    // part.
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = "app";
    part->projectFile = m_project.path("p.pro");
    part->files.append(CppTools::ProjectFile(m_project.path("shape.cpp"),
                                             CppTools::ProjectFile::CXXSource));
    part->projectDefines = "#define FROM_PROJECT 1\n";
    CppTools::ProjectInfo info(&project);
    info.appendProjectPart(part);
    info.finish();
    // Waits for the update to finish, so that indexing the files again and the lookups see the new
    // part.
    manager->updateProjectInfo(info).waitForFinished();
    QVERIFY(m_project.index({"shape.h", "shape.cpp"}));

    // Turns parts into ids; comparing the whole list also rules out additional parts.
    const auto ids = [](const QList<ProjectPart::Ptr> &parts) {
        QStringList result;
        for (const ProjectPart::Ptr &p : parts)
            result << p->id();
        return result;
    };
    QCOMPARE(ids(CppEditorWidget::projectPartsForPreprocessor(m_project.path("shape.cpp"))),
             QStringList{part->id()});
    // Listed nowhere, but shape.cpp includes it.
    QCOMPARE(ids(CppEditorWidget::projectPartsForPreprocessor(m_project.path("shape.h"))),
             QStringList{part->id()});

    // With no part listing lone.h and no file including it, the manager's fallback part is what
    // remains.
    const QList<ProjectPart::Ptr> fallback
        = CppEditorWidget::projectPartsForPreprocessor(m_project.path("lone.h"));
    QCOMPARE(fallback.size(), 1);
    // The project's own part is called "app", so an empty name shows that this is a different one.
    QVERIFY(fallback.first()->displayName.isEmpty());
    QCOMPARE(fallback.first()->languageVersion, ProjectPart::CXX17);
    QCOMPARE(fallback.first()->languageExtensions,
             ProjectPart::LanguageExtensions(ProjectPart::AllExtensions));
    // The fallback still carries the defines of the open project. Only containment is checked, so
    // further defines do not matter.
    QVERIFY(fallback.first()->projectDefines.contains("FROM_PROJECT"));

    // The project is a local object, so the manager has to drop it before the function ends.
    // Called by name from the manager's own thread, the slot runs directly and is done on return.
    QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, &project));
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, and it
// has to come after the class.
QTEST_MAIN(tst_CppEditorCommands)

#include "tst_cppeditorcommands.moc"
