/*
 * Runs the C++ outline pane inside the real main window and checks its rows, its jumps into the
 * editor, its cursor tracking and its expansion. initTestCase() writes and indexes a small project
 * once and keeps the pane, whose current page treeView() looks up on demand. Most tests open a
 * file through openWithOutline() and then poll until the expected rows are there, because parsing
 * and rebuilding the outline happen later. cleanup() closes the editors and switches
 * synchronisation back on, so that each test starts from the same state.
 */
#include <cppeditor/cppoutline.h>

#include <testlib/followsymbolproject.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/navigationwidget.h>
#include <cplusplus/overviewmodel.h>
#include <cpptools/cppeditoroutline.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/ioutlinewidgetfactory.h>
#include <texteditor/outlinefactory.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppOutlineTreeView;
using CppEditor::Internal::CppOutlineWidget;

namespace {

// Upper limit in milliseconds for the polling waits, which end as soon as their condition holds.
const int WaitMs = 30000;

// Q_OBJECT here expands to real member declarations. They let the tests check that
// staticMetaObject and metaObject(), which come out of the macro, get no rows of their own beside
// paint() and width.
const char qobjectHeader[] =
        "#pragma once\n"
        "#define Q_OBJECT \\\n"
        "public: \\\n"
        "    static const int staticMetaObject; \\\n"
        "    virtual const void *metaObject() const; \\\n"
        "private:\n";

QByteArray padding(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "// filler\n";
    return text;
}

// Lines are far apart so that a jump can centre its line.
QByteArray shapesSource()
{
    return QByteArray("#include \"qobject.h\"\n"       // 1
                      "int global;\n"                  // 2
                      "namespace Shapes {\n")          // 3
            + padding(40)                              // 4-43
            + "class Widget\n"                         // 44
              "{\n"
              "    Q_OBJECT\n"
              "public:\n"
              "    void paint();\n"                    // 48
              "    int width;\n"
              "};\n"
            + padding(40)                              // 51-90
            + "void Widget::paint()\n"                 // 91
              "{\n"
              "}\n"
            + padding(40)                              // 94-133
            + "static int helper(int x)\n"             // 134
              "{\n"
              "    return x;\n"                        // 136
              "}\n"
            + padding(40)
            + "}\n";
}

// The shown rows, children indented by two blanks a level.
QStringList shownRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(),
                      int depth = 0)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        rows << QString(depth * 2, ' ') + index.data().toString();
        rows << shownRows(model, index, depth + 1);
    }
    return rows;
}

// Matches by prefix, so "helper" finds "helper(int)". A row is tested before its children and its
// later siblings, which is why "Widget" gives the class and not the "Widget::paint()" row after
// it.
QModelIndex findRow(const QAbstractItemModel *model, const QString &text,
                    const QModelIndex &parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString().startsWith(text))
            return index;
        const QModelIndex found = findRow(model, text, index);
        if (found.isValid())
            return found;
    }
    return {};
}

// Whether every row with children is expanded.
bool allExpanded(const QTreeView *view, const QModelIndex &parent = QModelIndex())
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Rows without children are skipped, since they have nothing to expand. A model with no
        // rows therefore counts as expanded.
        if (model->rowCount(index) > 0 && (!view->isExpanded(index) || !allExpanded(view, index)))
            return false;
    }
    return true;
}

// The rows a reader sees, top to bottom.
QList<QModelIndex> visibleRows(const QTreeView *view)
{
    QList<QModelIndex> rows;
    // indexBelow() steps over the children of collapsed rows and returns an invalid index after
    // the last row, which ends the loop. With an empty model the first index is already invalid.
    for (QModelIndex index = view->model()->index(0, 0); index.isValid();
         index = view->indexBelow(index)) {
        rows << index;
    }
    return rows;
}

// Press, release, double click, release, as a window system delivers them.
void doubleClickAt(QWidget *widget, const QPoint &pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    for (QEvent::Type type : types) {
        // A release names the left button as its cause, but that button is no longer among those
        // held down.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                            : Qt::LeftButton;
        QMouseEvent event(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Opens the view's context menu, notes its entries and triggers the named one.
QStringList useContextMenu(QTreeView *view, const QString &entry)
{
    QStringList shown;
    // The timer is armed before the event is sent because a menu that runs its own event loop
    // would keep sendEvent() from returning until it closes. The lambda fills the local list by
    // reference, so it has to run while sendEvent() is still active.
    QTimer::singleShot(0, view, [&shown, entry] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without an open menu nothing is noted, and the caller gets an empty list.
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            // Text and shortcut are joined by '|', so an entry without a shortcut ends in a bare
            // '|', as in "Expand All|".
            shown << action->text() + '|' + action->shortcut().toString();
            if (action->text() == entry)
                chosen = action;
        }
        // Triggering an action from code doesn't close its menu, so the popup is closed
        // explicitly. The entry is triggered after that, as it would be following a user's click.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    const QPoint pos = view->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    return shown;
}

// Templates list their declaration's members; names need not be Latin.
const char templatesSource[] =
        "namespace N {\n"
        "template <typename T> class Box\n"
        "{\n"
        "public:\n"
        "    T get() const;\n"
        "    struct Inner { int k; };\n"
        "};\n"
        "template <typename T> T Box<T>::get() const { return T(); }\n"
        "}\n"
        "template <typename U> void release(U u) {}\n"
        "struct \xc3\x84rger { int \xc3\xbc; };\n";

} // namespace

class tst_CppOutline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void factorySupportsOnlyCppEditors();
    void treeHidesPromptAndGeneratedRows_data();
    void treeHidesPromptAndGeneratedRows();
    void activationMovesTheEditor_data();
    void activationMovesTheEditor();
    void selectionFollowsTheCursorOnlyWhenSynchronised();
    void collapseAllThenReparseExpandsAgain();

private:
    // A C++ editor on the file with the pane's outline for it.
    CppEditorWidget *openWithOutline(const QString &name);
    CppOutlineTreeView *treeView() const;
    QToolButton *syncButton() const;

    TestLib::FollowSymbolProject m_project;
    QWidget *m_pane = nullptr;
};

// Runs once before all tests. The files are written before they are indexed, and the window has to
// be exposed before the tests rely on focus, row positions or the editor's height.
void tst_CppOutline::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    // The text editor plugin collected the outline factories before the C++
    // editor plugin pooled its own.
    auto outlineFactory = ExtensionSystem::PluginManager::firstObjectOfType<
            TextEditor::Internal::OutlineFactory>([](auto *) { return true; });
    QVERIFY(outlineFactory);
    outlineFactory->setWidgetFactories(
        ExtensionSystem::PluginManager::objectsOfType<TextEditor::IOutlineWidgetFactory>());

    QVERIFY(m_project.write("qobject.h", qobjectHeader));
    QVERIFY(m_project.write("shapes.cpp", shapesSource()));
    QVERIFY(m_project.write("empty.cpp", ""));
    QVERIFY(m_project.write("templates.cpp", templatesSource));
    QVERIFY(m_project.write("notes.txt", "plain\n"));
    // notes.txt is left out because it serves as the plain text document that the C++ outline must
    // refuse.
    QVERIFY(m_project.index({"qobject.h", "shapes.cpp", "empty.cpp", "templates.cpp"}));

    Core::ICore::mainWindow()->resize(1000, 700);
    Core::ICore::mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Core::ICore::mainWindow()));
    Core::NavigationWidget *navigation = Core::NavigationWidget::instance();
    QVERIFY(navigation);
    navigation->setShown(true);
    // Kept for the whole run: treeView() starts from this widget each time it looks for the
    // current outline.
    m_pane = navigation->activateSubWidget("Outline");
    QVERIFY(m_pane);
}

void tst_CppOutline::cleanupTestCase()
{
    m_project.tearDown();
}

// Runs after each test function and each data row, also when one has failed halfway. The button is
// clicked just when it is off, since a click toggles it and would otherwise switch synchronisation
// off.
void tst_CppOutline::cleanup()
{
    // Passing false skips the question about unsaved changes. The last test leaves shapes.cpp
    // modified, and a dialog would block the run.
    Core::EditorManager::closeAllEditors(false);
    if (QToolButton *button = syncButton()) {
        if (!button->isChecked())
            button->click();
    }
}

// Returns null if the file doesn't open or no outline appears in time, so callers check the result
// before using treeView(). A tree being there doesn't mean that its rows are, which is why callers
// go on to wait for the rows they need.
CppEditorWidget *tst_CppOutline::openWithOutline(const QString &name)
{
    CppEditorWidget *widget = m_project.open(name);
    if (!widget)
        return nullptr;
    // The outline rebuilds after a pause once the parse is in.
    if (!QTest::qWaitFor([this] { return treeView() != nullptr; }, WaitMs))
        return nullptr;
    return widget;
}

// The pane is a stack of pages, and its current page is a CppOutlineWidget just while a C++
// outline is shown. For any other page the result is null, which the factory test uses to detect
// the placeholder.
CppOutlineTreeView *tst_CppOutline::treeView() const
{
    auto stack = qobject_cast<QStackedWidget *>(m_pane);
    auto outline = stack ? qobject_cast<CppOutlineWidget *>(stack->currentWidget()) : nullptr;
    return outline ? outline->findChild<CppOutlineTreeView *>() : nullptr;
}

QToolButton *tst_CppOutline::syncButton() const
{
    for (QToolButton *button
         : Core::NavigationWidget::instance()->findChildren<QToolButton *>()) {
        // The tool tip is what identifies the button, so this depends on the untranslated English
        // text.
        if (button->toolTip() == "Synchronize with Editor")
            return button;
    }
    return nullptr;
}

void tst_CppOutline::factorySupportsOnlyCppEditors()
{
    auto factory = ExtensionSystem::PluginManager::firstObjectOfType<
            CppEditor::Internal::CppOutlineWidgetFactory>([](auto *) { return true; });
    QVERIFY(factory);

    Core::IEditor *text = Core::EditorManager::openEditor(m_project.path("notes.txt"));
    QVERIFY(text);
    QVERIFY(!factory->supportsEditor(text));
    // The pane shows its placeholder.
    QVERIFY(!treeView());

    QVERIFY(openWithOutline("empty.cpp"));
    Core::IEditor *cpp = Core::EditorManager::currentEditor();
    QVERIFY(factory->supportsEditor(cpp));
    // This widget is made directly and not placed in the pane, so the test owns it. It is
    // destroyed on leaving the function, before cleanup() closes the editor it was made for.
    std::unique_ptr<TextEditor::IOutlineWidget> outline(factory->createWidget(cpp));
    QVERIFY(qobject_cast<CppOutlineWidget *>(outline.get()));
    QVERIFY(outline->filterMenuActions().isEmpty());
    QVERIFY(outline->settings().isEmpty());
}

void tst_CppOutline::treeHidesPromptAndGeneratedRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows");

    // The expected list is empty, so even a row that merely prompts for a choice would make the
    // sizes differ.
    QTest::newRow("empty-document") << "empty.cpp" << QStringList();
    QTest::newRow("object-macro-members")
            << "shapes.cpp"
            << QStringList{"global", "Shapes", "  Widget", "    paint()", "    width",
                           "  Widget::paint()", "  helper(int)"};
    // The definition of get() outside the class has a row of its own next to the class, while the
    // members are listed under the declaration of Box.
    QTest::newRow("templates-and-non-latin-names")
            << "templates.cpp"
            << QStringList{"N", "  Box<T>", "    get()", "    Inner", "      k", "  Box<T>::get",
                           "release<U>(U)", QString::fromUtf8("\xc3\x84rger"),
                           QString::fromUtf8("  \xc3\xbc")};
}

void tst_CppOutline::treeHidesPromptAndGeneratedRows()
{
    QFETCH(QString, file);
    QFETCH(QStringList, rows);

    QVERIFY(openWithOutline(file));
    CppOutlineTreeView *view = treeView();
    // Waits for the number of rows first, as the model may still be filling. The list is then read
    // again and its size compared once more, so that indexing it below stays in range.
    QTRY_COMPARE_WITH_TIMEOUT(shownRows(view->model()).size(), rows.size(), WaitMs);
    const QStringList shown = shownRows(view->model());
    QCOMPARE(shown.size(), rows.size());
    // Expected texts are prefixes, which leaves room for whatever a row shows after the name. A
    // mismatch prints all the rows, not just the one that differs.
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(rows.at(i)), qPrintable(shown.join(" | ")));
    QVERIFY(allExpanded(view));
    // The view works on a proxy over the outline's model, and the proxy must pass on the source's
    // drag actions instead of answering with defaults of its own.
    auto filter = qobject_cast<QAbstractProxyModel *>(view->model());
    QVERIFY(filter);
    QCOMPARE(filter->supportedDragActions(), filter->sourceModel()->supportedDragActions());
}

void tst_CppOutline::activationMovesTheEditor_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // Lines count from one and columns from zero. In "static int helper" the name follows 7 + 4
    // characters, so it is at column 11; in "class Widget" it is at column 6.
    QTest::newRow("enter-on-function") << "helper" << false << 134 << 11;
    QTest::newRow("double-click-on-class") << "Widget" << true << 44 << 6;
}

void tst_CppOutline::activationMovesTheEditor()
{
    QFETCH(QString, row);
    QFETCH(bool, doubleClick);
    QFETCH(int, line);
    QFETCH(int, column);

    CppEditorWidget *editor = openWithOutline("shapes.cpp");
    QVERIFY(editor);
    CppOutlineTreeView *view = treeView();
    QTRY_VERIFY_WITH_TIMEOUT(findRow(view->model(), row).isValid(), WaitMs);
    editor->gotoLine(3, 2, false);

    const QModelIndex index = findRow(view->model(), row);
    view->setFocus();
    view->setCurrentIndex(index);
    if (doubleClick) {
        const QPoint at = view->visualRect(index).center();
        doubleClickAt(view->viewport(), at);
    } else {
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Block numbers count from zero, hence the + 1. The position is compared without waiting
    // because the events above were delivered directly, whereas focus may arrive later and is
    // polled.
    QCOMPARE(editor->textCursor().blockNumber() + 1, line);
    QCOMPARE(editor->textCursor().positionInBlock(), column);
    QTRY_VERIFY(editor->hasFocus());
    const QRect cursor = editor->cursorRect();
    // The line counts as centred if its middle is within one cursor height of the viewport's
    // middle. This needs the filler around the targets, since a line near either end of the
    // document couldn't be scrolled there.
    QVERIFY2(qAbs(cursor.center().y() - editor->viewport()->height() / 2) <= cursor.height(),
             qPrintable(QString("cursor at y %1 of %2").arg(cursor.center().y())
                            .arg(editor->viewport()->height())));
    // A double click jumps; it does not fold.
    QVERIFY(allExpanded(view));

    Core::EditorManager::goBackInNavigationHistory();
    QCOMPARE(editor->textCursor().blockNumber() + 1, 3);
    QCOMPARE(editor->textCursor().positionInBlock(), 2);
}

void tst_CppOutline::selectionFollowsTheCursorOnlyWhenSynchronised()
{
    CppEditorWidget *editor = openWithOutline("shapes.cpp");
    QVERIFY(editor);
    CppOutlineTreeView *view = treeView();
    QTRY_VERIFY_WITH_TIMEOUT(findRow(view->model(), "helper").isValid(), WaitMs);
    const auto currentText = [view] { return view->currentIndex().data().toString(); };

    editor->gotoLine(136, 4);
    QTRY_VERIFY_WITH_TIMEOUT(currentText().startsWith("helper"), WaitMs);

    QToolButton *sync = syncButton();
    QVERIFY(sync);
    sync->click();
    QVERIFY(!sync->isChecked());
    // The spy shows that the outline has noticed the new cursor position. Without that wait, an
    // unchanged selection could simply mean that the update was still to come.
    QSignalSpy indexChanges(editor->outline(), &CppTools::CppEditorOutline::modelIndexChanged);
    editor->gotoLine(48, 4);
    QTRY_VERIFY_WITH_TIMEOUT(!indexChanges.isEmpty(), WaitMs);
    QVERIFY2(currentText().startsWith("helper"), qPrintable(currentText()));

    // Turning it on again catches up at once.
    sync->click();
    QVERIFY2(currentText().startsWith("paint"), qPrintable(currentText()));
    // The current row must also have been scrolled into view, not merely selected.
    const QRect shown = view->visualRect(view->currentIndex());
    QVERIFY(view->viewport()->rect().contains(shown.center()));
}

void tst_CppOutline::collapseAllThenReparseExpandsAgain()
{
    CppEditorWidget *editor = openWithOutline("shapes.cpp");
    QVERIFY(editor);
    CppOutlineTreeView *view = treeView();
    QTRY_VERIFY_WITH_TIMEOUT(findRow(view->model(), "helper").isValid(), WaitMs);

    const QStringList entries = useContextMenu(view, "Collapse All");
    QCOMPARE(entries, QStringList({"Expand All|", "Collapse All|"}));
    QStringList visible;
    for (const QModelIndex &index : visibleRows(view)) {
        // With everything collapsed, the rows left are the two at the top level, "global" and
        // "Shapes".
        QVERIFY(!index.parent().isValid());
        visible << index.data().toString();
    }
    QCOMPARE(visible.size(), 2);

    useContextMenu(view, "Expand All");
    QVERIFY(allExpanded(view));
    // Collapsed again on purpose, so that the expansion found after the edit can't be left over
    // from "Expand All".
    useContextMenu(view, "Collapse All");

    QTextCursor cursor(editor->document()->findBlockByNumber(133));
    cursor.insertText("void added();\n");
    QTRY_VERIFY_WITH_TIMEOUT(findRow(view->model(), "added").isValid(), WaitMs);
    QVERIFY(allExpanded(view));
    // Names one nested row outright, because allExpanded() would also accept a tree in which no
    // row has children.
    QVERIFY(view->isExpanded(findRow(view->model(), "Widget")));
}

QTEST_MAIN(tst_CppOutline)

#include "tst_cppoutline.moc"
