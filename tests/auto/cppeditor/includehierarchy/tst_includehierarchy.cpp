/*
 * Tests the include hierarchy pane on a small indexed project whose headers include each other,
 * themselves or nothing. The usual path is to open a file, let the factory build a view for the
 * current editor, and read the tree's model as short strings that encode name, line and expander.
 * Expanding an item fetches one further level, and an ancestor met again is marked cyclic and ends
 * the branch. Further tests cover opening, dragging, key handling, rebuilding and names that look
 * like markup. All tests share one project and one factory, while the editors are closed after
 * each test.
 */
#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppincludehierarchy.h>
#include <cppeditor/cppincludehierarchymodel.h>

#include <testlib/followsymbolproject.h>

#include <core/idocument.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/texteditorlinklabel.h>
#include <utils/dropsupport.h>

#include <QLabel>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppIncludeHierarchyFactory;
using CppEditor::Internal::CppIncludeHierarchyModel;
using CppEditor::Internal::CppIncludeHierarchyTreeView;
using TextEditor::TextEditorWidget;

namespace {

// a.h and b.h include each other; twice.cpp includes leaf.h on lines 1 and 3.
const QList<QPair<QString, QByteArray>> files = {
    {"a.h", "#pragma once\n#include \"b.h\"\n#include \"leaf.h\"\nstruct A {};\n"},
    {"b.h", "#pragma once\n#include \"a.h\"\nstruct B {};\n"},
    {"leaf.h", "#pragma once\nstruct Leaf {};\n"},
    {"self.h", "#pragma once\n#include \"self.h\"\nstruct Self {};\n"},
    {"main.cpp", "// entry\n#include \"a.h\"\n#include \"leaf.h\"\nint main() { return 0; }\n"},
    {"twice.cpp", "#include \"leaf.h\"\n\n#include \"leaf.h\"\n"},
    {"lonely.cpp", "int lonely;\n"},
    {"<b>bold.h", "#pragma once\nint bold;\n"},
    {"markup.cpp", "#include \"<b>bold.h\"\n"},
};

// One pane view of the pooled factory, shown so that expanding fetches.
struct HierarchyView
{
    // Builds the pane for whatever editor is current at this moment. Parts that are not found stay
    // null, and viewOn() turns that into a null view.
    explicit HierarchyView(CppIncludeHierarchyFactory *factory)
        : widget(factory->createWidget().widget),
          tree(widget->findChild<CppIncludeHierarchyTreeView *>()),
          model(tree ? tree->model() : nullptr),
          fileLabel(widget->findChild<TextEditor::TextEditorLinkLabel *>())
    {
        for (QLabel *label : widget->findChildren<QLabel *>()) {
            // The label is recognised by its message, so a changed wording leaves infoLabel null
            // and viewOn() fails.
            if (label->text() == "No include hierarchy available")
                infoLabel = label;
        }
        widget->resize(400, 600);
        widget->show();
    }

    // Tree and message exclude each other, so both are checked. isVisible() is true just for
    // widgets on screen, which is why the constructor shows the pane.
    bool showsHierarchy() const { return tree->isVisible() && !infoLabel->isVisible(); }

    // Row 0 is "Includes", row 1 is "Included by".
    QModelIndex section(int row) const { return model->index(row, 0); }

    // Compares the whole display text, so a cyclic entry is not found by its bare file name. With
    // duplicates the first row wins, and without a match the index is invalid.
    QModelIndex child(const QModelIndex &parent, const QString &display) const
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (index.data().toString() == display)
                return index;
        }
        return QModelIndex();
    }

    // Display texts of the children, with the link line when it is set;
    // sorted where the snapshot's order is not the user's.
    QStringList rows(const QModelIndex &parent, bool sorted = false) const
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            QString text = index.data().toString();
            const auto link = index.data(CppIncludeHierarchyModel::LinkRole)
                    .value<TextEditorWidget::Link>();
            if (link.line > 0)
                text += ':' + QString::number(link.line);
            // hasChildren() can be true while rowCount() is still 0; this is what shows an
            // expander before the children are fetched.
            if (model->hasChildren(index))
                text += '+';
            texts << text;
        }
        // Sorts the finished strings, suffixes included, so expected lists have to be in that
        // order as well.
        if (sorted)
            texts.sort();
        return texts;
    }

    // Owns the pane; the pointers below refer to objects that belong to it. It must stay the first
    // member, since members are initialised in declaration order and the others are looked up
    // through it.
    std::unique_ptr<QWidget> widget;
    CppIncludeHierarchyTreeView *tree;
    QAbstractItemModel *model;
    TextEditor::TextEditorLinkLabel *fileLabel;
    QLabel *infoLabel = nullptr;
};

} // namespace

class tst_IncludeHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void sections_data();
    void sections();
    void expandingFollowsOneLevel();
    void noHierarchy();
    void activatingOpensAtTheDirective();
    void dragCopiesFileWithLine();
    void asteriskDoesNotExpand();
    void rebuildsOnRequestAndOnClose();
    void namesShowAsPlainText();

private:
    QString path(const QString &name) const { return m_project.path(name); }
    std::unique_ptr<HierarchyView> viewOn(const QString &name);

    TestLib::FollowSymbolProject m_project;
    // Found in the plugin manager's object pool, so it is not deleted here.
    CppIncludeHierarchyFactory *m_factory = nullptr;
};

void tst_IncludeHierarchy::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QStringList names;
    for (const auto &file : files) {
        QVERIFY(m_project.write(file.first, file.second));
        names << file.first;
    }
    // Indexes all files in one go, because "Included by" can list just those includers that the
    // code model knows.
    QVERIFY(m_project.index(names));
    // value(0) yields a null pointer for an empty list, which the next check reports.
    m_factory = ExtensionSystem::PluginManager::objectsOfType<CppIncludeHierarchyFactory>().value(0);
    QVERIFY(m_factory);
    QCOMPARE(m_factory->displayName(), QString("Include Hierarchy"));
    QCOMPARE(m_factory->priority(), 800);
    QCOMPARE(m_factory->id().toString(), QString("CppEditor.IncludeHierarchy"));
}

// Leaves no editor behind, so the next view cannot pick up a file from an earlier test.
void tst_IncludeHierarchy::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
}

void tst_IncludeHierarchy::cleanupTestCase()
{
    m_project.tearDown();
}

// The file is opened first because the factory receives no name and works from the current editor.
// Returns null if the file does not open or a part of the pane is missing, so callers check the
// result before using it.
std::unique_ptr<HierarchyView> tst_IncludeHierarchy::viewOn(const QString &name)
{
    if (!m_project.open(name))
        return nullptr;
    auto view = std::make_unique<HierarchyView>(m_factory);
    if (!view->tree || !view->model || !view->fileLabel || !view->infoLabel)
        return nullptr;
    return view;
}

void tst_IncludeHierarchy::sections_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("includes");
    QTest::addColumn<QStringList>("includedBy");

    // '+' marks an expander; ":n" the directive's line of an includer.
    QTest::newRow("mutual headers")
            << "a.h" << QStringList{"Includes", "b.h+", "leaf.h"}
            << QStringList{"Included by", "b.h:2+", "main.cpp:2"};
    QTest::newRow("included twice by one file")
            << "leaf.h" << QStringList{"Includes (none)"}
            << QStringList{"Included by", "a.h:3+", "main.cpp:3", "twice.cpp:1", "twice.cpp:3"};
    QTest::newRow("nobody includes a source")
            << "main.cpp" << QStringList{"Includes", "a.h+", "leaf.h"}
            << QStringList{"Included by (none)"};
    // The file itself counts as an ancestor, so the cycle is cut at the first level, without an
    // expander, in both directions.
    QTest::newRow("self include")
            << "self.h" << QStringList{"Includes", "self.h (cyclic)"}
            << QStringList{"Included by", "self.h (cyclic):2"};
}

void tst_IncludeHierarchy::sections()
{
    QFETCH(QString, file);
    QFETCH(QStringList, includes);
    QFETCH(QStringList, includedBy);

    const std::unique_ptr<HierarchyView> view = viewOn(file);
    QVERIFY(view);
    QVERIFY(view->showsHierarchy());
    // The label shows the bare file name, while its link holds the full path.
    QCOMPARE(view->fileLabel->text(), file);
    QCOMPARE(view->fileLabel->link().fileName, path(file));
    QCOMPARE(view->model->rowCount(), 2);

    // The section title is put in front of its rows, so one comparison covers both. Included files
    // are compared in model order, includers sorted.
    QCOMPARE(QStringList(view->section(0).data().toString()) + view->rows(view->section(0)),
             includes);
    QCOMPARE(QStringList(view->section(1).data().toString()) + view->rows(view->section(1), true),
             includedBy);
    // Both sections come expanded; nothing below them is computed yet.
    QVERIFY(view->tree->isExpanded(view->section(0)));
    QVERIFY(view->tree->isExpanded(view->section(1)));
    // Rows marked '+' above must still report 0 children here, so the expander has to come from
    // hasChildren() alone.
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < view->model->rowCount(view->section(section)); ++row)
            QCOMPARE(view->model->rowCount(view->model->index(row, 0, view->section(section))), 0);
    }
}

void tst_IncludeHierarchy::expandingFollowsOneLevel()
{
    const std::unique_ptr<HierarchyView> view = viewOn("main.cpp");
    QVERIFY(view);

    // main.cpp -> a.h -> b.h -> a.h: the ancestor is cut.
    const QModelIndex a = view->child(view->section(0), "a.h");
    QVERIFY(a.isValid());
    // True before the expansion and false after it, so a level is not fetched twice.
    QVERIFY(view->model->canFetchMore(a));
    view->tree->expand(a);
    QTRY_COMPARE(view->rows(a), QStringList({"b.h+", "leaf.h"}));
    QVERIFY(!view->model->canFetchMore(a));
    const QModelIndex b = view->child(a, "b.h");
    view->tree->expand(b);
    QTRY_COMPARE(view->rows(b), QStringList({"a.h (cyclic)"}));
    // The cyclic a.h cannot fetch, which keeps mutual includes from unfolding forever. Its tool
    // tip is the path without the cyclic suffix.
    QVERIFY(!view->model->canFetchMore(view->model->index(0, 0, b)));
    QCOMPARE(view->model->index(0, 0, b).data(Qt::ToolTipRole).toString(), path("a.h"));

    // Sections never fetch themselves.
    QVERIFY(!view->model->canFetchMore(view->section(0)));
    QVERIFY(!view->model->canFetchMore(QModelIndex()));

    // leaf.h <- a.h <- b.h <- a.h: the same in the other direction.
    const std::unique_ptr<HierarchyView> leafView = viewOn("leaf.h");
    QVERIFY(leafView);
    const QModelIndex includer = leafView->child(leafView->section(1), "a.h");
    QVERIFY(includer.isValid());
    leafView->tree->expand(includer);
    // Both include a.h on their second line. b.h can go on because a.h includes it, main.cpp ends
    // the chain.
    QTRY_COMPARE(leafView->rows(includer, true), QStringList({"b.h:2+", "main.cpp:2"}));
    const QModelIndex bIncluder = leafView->child(includer, "b.h");
    leafView->tree->expand(bIncluder);
    QTRY_COMPARE(leafView->rows(bIncluder), QStringList({"a.h (cyclic):2"}));
}

// Covers the two ways to get the message in place of the tree: a file with no includes and no
// includers, and no editor at all. The second view is built directly, since viewOn() needs a file
// to open.
void tst_IncludeHierarchy::noHierarchy()
{
    const std::unique_ptr<HierarchyView> lonely = viewOn("lonely.cpp");
    QVERIFY(lonely);
    QVERIFY(lonely->infoLabel->isVisible());
    QVERIFY(!lonely->tree->isVisible());
    QVERIFY(!lonely->fileLabel->isVisible());

    Core::EditorManager::closeAllEditors(false);
    HierarchyView noEditor(m_factory);
    QVERIFY(noEditor.infoLabel->isVisible());
    QVERIFY(!noEditor.tree->isVisible());
}

void tst_IncludeHierarchy::activatingOpensAtTheDirective()
{
    const std::unique_ptr<HierarchyView> view = viewOn("leaf.h");
    QVERIFY(view);

    const QModelIndex includer = view->child(view->section(1), "main.cpp");
    QVERIFY(includer.isValid());
    view->tree->setCurrentIndex(includer);
    view->tree->setFocus();
    // Uses the key press to go through the view's own handling; the second half emits activated()
    // directly.
    QTest::keyClick(view->tree, Qt::Key_Return);
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), path("main.cpp"));
    // The directive for leaf.h is on the third line of main.cpp.
    QCOMPARE(editor->currentLine(), 3);

    // An included file opens at its start; a section opens nothing.
    const std::unique_ptr<HierarchyView> mainView = viewOn("main.cpp");
    QVERIFY(mainView);
    emit mainView->tree->activated(mainView->section(0));
    // main.cpp was already open, so the current editor is still the same object, and activating a
    // section must not change that.
    QCOMPARE(Core::EditorManager::currentEditor(), editor);
    emit mainView->tree->activated(mainView->child(mainView->section(0), "a.h"));
    editor = Core::EditorManager::currentEditor();
    QCOMPARE(editor->document()->filePath().toString(), path("a.h"));
    QCOMPARE(editor->currentLine(), 1);
}

void tst_IncludeHierarchy::dragCopiesFileWithLine()
{
    const std::unique_ptr<HierarchyView> view = viewOn("leaf.h");
    QVERIFY(view);
    QAbstractItemModel *model = view->model;

    QCOMPARE(model->supportedDragActions(), Qt::DropActions(Qt::CopyAction));
    QCOMPARE(view->tree->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(model->mimeTypes(), Utils::DropSupport::fileDropMimeTypes());

    const QModelIndex section = view->section(1);
    const QModelIndex includer = view->child(section, "main.cpp");
    // These are Qt item flags: 33 is selectable (1) plus enabled (32), and 37 adds drag enabled
    // (4). A section can be selected but not dragged.
    QCOMPARE(int(model->flags(section)), 33);
    QCOMPARE(int(model->flags(includer)), 37);

    // mimeData() hands its result to the caller, hence the unique_ptr. Two indexes go in, but the
    // section stands for no file, so one entry is expected.
    std::unique_ptr<QMimeData> data(model->mimeData({section, includer}));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.get());
    QVERIFY(dropData);
    QCOMPARE(dropData->files().size(), 1);
    QCOMPARE(dropData->files().at(0).filePath, path("main.cpp"));
    // The dragged entry keeps the line of the directive, so a drop can lead to the same place as
    // activating the row.
    QCOMPARE(dropData->files().at(0).line, 3);
    QCOMPARE(dropData->files().at(0).column, 0);
}

// By default QTreeView expands everything below the current item on an asterisk, which would fetch
// the includes level by level.
void tst_IncludeHierarchy::asteriskDoesNotExpand()
{
    const std::unique_ptr<HierarchyView> view = viewOn("main.cpp");
    QVERIFY(view);
    const QModelIndex a = view->child(view->section(0), "a.h");
    // The section is made current because a.h lies below it and would be opened by the default
    // handling.
    view->tree->setCurrentIndex(view->section(0));
    view->tree->setFocus();
    QTest::keyClick(view->tree, Qt::Key_Asterisk);
    QTest::keyClick(view->tree, '*');
    // Lets a delayed expansion or fetch happen before the checks, which could otherwise pass too
    // early.
    QCoreApplication::processEvents();
    QVERIFY(!view->tree->isExpanded(a));
    QCOMPARE(view->model->rowCount(a), 0);
}

void tst_IncludeHierarchy::rebuildsOnRequestAndOnClose()
{
    // Opened first and left open, so that one editor remains to become current when the others are
    // closed below.
    QVERIFY(m_project.open("leaf.h"));
    const std::unique_ptr<HierarchyView> view = viewOn("a.h");
    QVERIFY(view);
    QCOMPARE(view->fileLabel->text(), QString("a.h"));

    // Switching editors alone changes nothing; the command recomputes.
    QVERIFY(m_project.open("main.cpp"));
    QCOMPARE(view->fileLabel->text(), QString("a.h"));
    emit CppEditor::Internal::CppEditorPlugin::instance()->includeHierarchyRequested();
    // Compared without waiting, so the request has to rebuild the view before the signal's emit
    // returns.
    QCOMPARE(view->fileLabel->text(), QString("main.cpp"));
    QCOMPARE(view->section(1).data().toString(), QString("Included by (none)"));

    // Closing another editor keeps the view; closing the one shown rebuilds
    // it for the editor that becomes current.
    Core::IEditor *mainEditor = Core::EditorManager::currentEditor();
    // a.h is open since viewOn(), so this fetches its editor. main.cpp is activated again before
    // a.h closes, because the view shows main.cpp and must not react to the other file.
    QVERIFY(m_project.open("a.h"));
    Core::IEditor *aEditor = Core::EditorManager::currentEditor();
    Core::EditorManager::activateEditor(mainEditor);
    Core::EditorManager::closeEditors({aEditor}, false);
    QCOMPARE(view->fileLabel->text(), QString("main.cpp"));
    Core::EditorManager::closeEditors({mainEditor}, false);
    QTRY_VERIFY(Core::EditorManager::currentEditor());
    QCOMPARE(Core::EditorManager::currentEditor()->document()->filePath().toString(),
             path("leaf.h"));
    // Closing the shown file rebuilds the view later, through the event loop, hence the wait.
    QTRY_COMPARE(view->fileLabel->text(), QString("leaf.h"));
    QVERIFY(view->showsHierarchy());

    Core::EditorManager::closeAllEditors(false);
    QVERIFY(view->infoLabel->isVisible());
    QVERIFY(!view->tree->isVisible());
    // Runs pending events with no editor left, to show that a late rebuild does not take the
    // message away again.
    QCoreApplication::processEvents();
    QVERIFY(view->infoLabel->isVisible());
}

void tst_IncludeHierarchy::namesShowAsPlainText()
{
    const std::unique_ptr<HierarchyView> header = viewOn("<b>bold.h");
    QVERIFY(header);
    QCOMPARE(header->fileLabel->text(), QString("<b>bold.h"));
    // With automatic detection, a QLabel would read "<b>" in the name as a tag and not display it.
    QCOMPARE(header->fileLabel->textFormat(), Qt::PlainText);

    const std::unique_ptr<HierarchyView> source = viewOn("markup.cpp");
    QVERIFY(source);
    const QModelIndex bold = source->child(source->section(0), "<b>bold.h");
    QVERIFY(bold.isValid());
    // The tree row keeps the raw name, but a tool tip may be read as rich text, so "<b>bold.h" has
    // to arrive there as "&lt;b&gt;bold.h".
    const QString toolTip = bold.data(Qt::ToolTipRole).toString();
    QVERIFY2(toolTip.contains("&lt;b&gt;bold.h") && !toolTip.contains("<b>"), qPrintable(toolTip));
}

QTEST_MAIN(tst_IncludeHierarchy)

#include "tst_includehierarchy.moc"
