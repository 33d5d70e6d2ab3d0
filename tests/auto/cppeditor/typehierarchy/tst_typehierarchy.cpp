/*
 * Tests the type hierarchy view on a small project that is written and indexed once for all tests.
 * A test puts the cursor of the current editor on a marker text, has the view compute through
 * perform(), the plugin's request or the factory, and reads label, information page and tree back
 * as plain strings. The cursor has to be placed first, since perform() takes no position and works
 * from the current editor. The project is shared, while the view is made afresh before each test.
 * Expected lines and columns depend on the exact text of the header strings below.
 */
#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cpptypehierarchy.h>

#include <testlib/followsymbolproject.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorlinklabel.h>
#include <utils/dropsupport.h>

#include <QDir>
#include <QLabel>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTreeView>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppEditorPlugin;
using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppTypeHierarchyFactory;
using CppEditor::Internal::CppTypeHierarchyModel;
using CppEditor::Internal::CppTypeHierarchyWidget;
using Link = TextEditor::TextEditorWidget::Link;

namespace {

const char shapesHeader[] =
        "#pragma once\n"                              // 1
        "struct Base {};\n"                           // 2
        "namespace Y { struct A : Base {}; }\n"       // 3
        "struct C : Base {};\n"                       // 4
        "namespace X { struct A : Base {}; }\n"       // 5
        "struct B : Base {};\n"                       // 6
        "struct Lone {};\n"                           // 7
        "struct Top {};\n"                            // 8
        "struct Left : Top {};\n"                     // 9
        "struct Right : Top {};\n"                    // 10
        "struct Diamond : Right, Left {};\n"          // 11
        "void freeFunction();\n";                     // 12

// Only declares Defined, so nothing in this header tells which bases the class has.
const char forwardHeader[] =
        "#pragma once\n"
        "class Defined;\n";

const char definedHeader[] =
        "#pragma once\n"
        "struct Root {};\n"
        "class Defined : public Root {};\n";

// Includes the forward declaration but not defined.h, so the definition must be found outside this
// file's own includes.
const char useSource[] =
        "#include \"fwd.h\"\n"
        "Defined *make();\n";

// shown() returns this text without the "class " prefix, so it cannot be mistaken for the name of
// a class.
const char noHierarchy[] = "No type hierarchy available";

} // namespace

// The type hierarchy view on a small project parsed by the real model
// manager, driven through the current editor as the pane drives it.
class tst_TypeHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void factoryMakesComputedView();
    void hierarchy_data();
    void hierarchy();
    void dragCarriesClassFilesOnly();
    void requestRecomputes();
    void activationOpensLink();

private:
    // Makes the file's editor current with the cursor at the marker.
    bool moveTo(const QString &file, const QString &marker, int offset = 0);
    static QString dump(const QAbstractItemModel *model, const QModelIndex &parent = {},
                        int depth = 0);
    static QModelIndex find(const QAbstractItemModel *model, const QString &path);
    QString shown() const;

    TestLib::FollowSymbolProject m_project;
    std::unique_ptr<CppTypeHierarchyWidget> m_view;
};

void tst_TypeHierarchy::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("shapes.h", shapesHeader));
    QVERIFY(m_project.write("fwd.h", forwardHeader));
    QVERIFY(m_project.write("defined.h", definedHeader));
    QVERIFY(m_project.write("use.cpp", useSource));
    // defined.h has to be listed here because no other file of the project includes it.
    QVERIFY(m_project.index({"shapes.h", "fwd.h", "defined.h", "use.cpp"}));
}

void tst_TypeHierarchy::cleanupTestCase()
{
    // Left to the destructor of the test object, the view would outlive the tearDown() on the next
    // line.
    m_view.reset();
    m_project.tearDown();
}

void tst_TypeHierarchy::init()
{
    // Runs before every data row too, so an empty tree is the result of that row and no tree of an
    // earlier row can show through.
    m_view = std::make_unique<CppTypeHierarchyWidget>();
}

// Reports failure by its return value, because QVERIFY works only in functions that return void;
// callers wrap the call in QVERIFY.
bool tst_TypeHierarchy::moveTo(const QString &file, const QString &marker, int offset)
{
    CppEditorWidget *widget = m_project.open(file);
    if (!widget)
        return false;
    const int position = TestLib::FollowSymbolProject::position(widget->document(), marker,
                                                                offset);
    // A missing marker gives a negative position, which must not reach setPosition().
    if (position < 0)
        return false;
    QTextCursor cursor(widget->document());
    cursor.setPosition(position);
    widget->setTextCursor(cursor);
    // The view reads the current editor, so a cursor placed in any other widget would leave the
    // test looking at the wrong file.
    return Core::EditorManager::currentEditor()
            && Core::EditorManager::currentEditor()->widget() == widget;
}

// One line per item, indented by depth: "name [annotation]".
QString tst_TypeHierarchy::dump(const QAbstractItemModel *model, const QModelIndex &parent,
                                int depth)
{
    QString text;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Two spaces per level: Top below Left below Bases has depth 2 and is indented by four.
        text += QString(depth * 2, ' ') + index.data().toString();
        const QVariant annotation = index.data(CppTypeHierarchyModel::AnnotationRole);
        // An item without a valid annotation gets no brackets, so B prints as "  B" while the A of
        // namespace X prints as "  A [X::A]".
        if (annotation.isValid())
            text += " [" + annotation.toString() + ']';
        text += '\n' + dump(model, index, depth + 1);
    }
    return text;
}

// The index reached by display texts separated by "/".
QModelIndex tst_TypeHierarchy::find(const QAbstractItemModel *model, const QString &path)
{
    QModelIndex parent;
    for (const QString &name : path.split('/')) {
        // Looks at one level only, from row 0. Of siblings with the same text, such as the two A
        // items below Derived, the first is taken. A name that is not there ends the search with
        // an invalid index.
        const QModelIndexList hits = model->match(model->index(0, 0, parent), Qt::DisplayRole,
                                                  name, 1, Qt::MatchExactly);
        if (hits.isEmpty())
            return {};
        parent = hits.first();
    }
    return parent;
}

// The inspected class's name, or the information text when that page shows.
QString tst_TypeHierarchy::shown() const
{
    auto stack = m_view->findChild<QStackedLayout *>();
    if (!stack)
        return "<no stack>";
    // The information page is itself a QLabel and the class page is not, so the type of the
    // current page tells which one shows.
    if (auto info = qobject_cast<QLabel *>(stack->currentWidget()))
        return info->text();
    auto label = m_view->findChild<TextEditor::TextEditorLinkLabel *>();
    return label ? "class " + label->text() : "<no label>";
}

void tst_TypeHierarchy::factoryMakesComputedView()
{
    CppTypeHierarchyFactory factory;
    QCOMPARE(factory.displayName(), QString("Type Hierarchy"));
    QCOMPARE(factory.priority(), 700);
    QCOMPARE(factory.id(), Core::Id("CppEditor.TypeHierarchy"));
    QVERIFY(factory.activationSequence().isEmpty());

    // The cursor must be on a class before createWidget(), because the new view is checked without
    // any call to perform().
    QVERIFY(moveTo("shapes.h", "Lone"));
    const Core::NavigationView view = factory.createWidget();
    // Takes ownership at once, so the view is deleted even when a check below leaves the function
    // early.
    std::unique_ptr<QWidget> owner(view.widget);
    auto widget = qobject_cast<CppTypeHierarchyWidget *>(view.widget);
    QVERIFY(widget);
    QVERIFY(view.toolButtons.isEmpty());
    // Already computed: both lists are there even when empty.
    auto tree = widget->findChild<QTreeView *>();
    QVERIFY(tree);
    QCOMPARE(dump(tree->model()), QString("Bases\nDerived\n"));
    QCOMPARE(widget->findChild<TextEditor::TextEditorLinkLabel *>()->text(), QString("Lone"));
}

void tst_TypeHierarchy::hierarchy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expectedShown");
    QTest::addColumn<QString>("expectedTree");

    // Same names order by their qualified names; a global class has no
    // annotation.
    QTest::newRow("derived-sorted") << "shapes.h" << "Base {}" << "class Base"
                                    << "Bases\n"
                                       "Derived\n"
                                       "  A [X::A]\n"
                                       "  A [Y::A]\n"
                                       "  B\n"
                                       "  C\n";
    QTest::newRow("namespaced-class") << "shapes.h" << "A : Base {}; }\nstruct B" << "class A"
                                      << "Bases\n"
                                         "  Base\n"
                                         "Derived\n";
    // The common base is listed under both sides.
    QTest::newRow("diamond-bases") << "shapes.h" << "Diamond" << "class Diamond"
                                   << "Bases\n"
                                      "  Left\n"
                                      "    Top\n"
                                      "  Right\n"
                                      "    Top\n"
                                      "Derived\n";
    QTest::newRow("diamond-derived") << "shapes.h" << "Top {}" << "class Top"
                                     << "Bases\n"
                                        "Derived\n"
                                        "  Left\n"
                                        "    Diamond\n"
                                        "  Right\n"
                                        "    Diamond\n";
    // Root can appear only if the definition in defined.h was found, as use.cpp itself sees
    // nothing but the declaration.
    QTest::newRow("forward-declaration-resolved") << "use.cpp" << "Defined" << "class Defined"
                                                  << "Bases\n"
                                                     "  Root\n"
                                                     "Derived\n";
    // Neither a function nor a preprocessor word leads to a class. The information page shows, and
    // the model of the fresh view has no rows at all, not even Bases and Derived.
    QTest::newRow("function") << "shapes.h" << "freeFunction" << noHierarchy << "";
    QTest::newRow("no-symbol") << "shapes.h" << "#pragma" << noHierarchy << "";
}

void tst_TypeHierarchy::hierarchy()
{
    QFETCH(QString, file);
    QFETCH(QString, marker);
    QFETCH(QString, expectedShown);
    QFETCH(QString, expectedTree);

    QVERIFY(moveTo(file, marker));
    m_view->perform();

    // Read without returning to the event loop, so perform() has to be done when it returns.
    QCOMPARE(shown(), expectedShown);
    QCOMPARE(dump(m_view->findChild<QTreeView *>()->model()), expectedTree);
}

void tst_TypeHierarchy::dragCarriesClassFilesOnly()
{
    QVERIFY(moveTo("shapes.h", "Diamond"));
    m_view->perform();
    const QAbstractItemModel *model = m_view->findChild<QTreeView *>()->model();
    QCOMPARE(model->mimeTypes(), Utils::DropSupport::fileDropMimeTypes());

    const QModelIndex bases = find(model, "Bases");
    const QModelIndex left = find(model, "Bases/Left");
    const QModelIndex top = find(model, "Bases/Left/Top");
    QVERIFY(bases.isValid() && left.isValid() && top.isValid());
    QVERIFY(model->flags(left) & Qt::ItemIsDragEnabled);

    // The caller owns the returned data. Three indexes go in, but the heading Bases stands for no
    // class and adds no file, so two entries come out in the order given: Left at 9:7, then Top at
    // 8:7.
    std::unique_ptr<QMimeData> data(model->mimeData({bases, left, top}));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.get());
    QVERIFY(dropData);
    QVERIFY(dropData->isOverridingFileDropAction());
    QCOMPARE(dropData->overrideFileDropAction(), Qt::CopyAction);
    const QList<Utils::DropSupport::FileSpec> files = dropData->files();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).filePath, m_project.path("shapes.h"));
    QCOMPARE(files.at(0).line, 9);
    QCOMPARE(files.at(0).column, 7);
    QCOMPARE(files.at(1).filePath, m_project.path("shapes.h"));
    QCOMPARE(files.at(1).line, 8);
    QCOMPARE(files.at(1).column, 7);

    // Dragging only a heading still gives a drop data object, with an empty file list instead of a
    // null pointer.
    std::unique_ptr<QMimeData> none(model->mimeData({bases}));
    QVERIFY(qobject_cast<Utils::DropMimeData *>(none.get())->files().isEmpty());
}

// The plugin's request reaches every view; a view whose answer is gone
// falls back to the information text.
void tst_TypeHierarchy::requestRecomputes()
{
    QVERIFY(moveTo("shapes.h", "Diamond"));
    m_view->perform();
    QCOMPARE(shown(), QString("class Diamond"));

    CppEditorPlugin *plugin = CppEditorPlugin::instance();
    QVERIFY(plugin);
    QVERIFY(moveTo("shapes.h", "Right :"));
    // Nothing calls m_view here: it receives the signal itself and has recomputed for the new
    // cursor place before emit returns.
    emit plugin->typeHierarchyRequested();
    QCOMPARE(shown(), QString("class Right"));
    QCOMPARE(dump(m_view->findChild<QTreeView *>()->model()),
             QString("Bases\n  Top\nDerived\n  Diamond\n"));

    QVERIFY(moveTo("shapes.h", "freeFunction"));
    emit plugin->typeHierarchyRequested();
    QCOMPARE(shown(), QString(noHierarchy));

    // Without a C++ editor the earlier tree stays behind the information text.
    QVERIFY(moveTo("shapes.h", "Right :"));
    // Fills the tree for Right once more, so that Derived/Diamond is there to be found after the
    // editors are closed.
    m_view->perform();
    Core::EditorManager::closeAllEditors(false);
    emit plugin->typeHierarchyRequested();
    QCOMPARE(shown(), QString(noHierarchy));
    QVERIFY(find(m_view->findChild<QTreeView *>()->model(), "Derived/Diamond").isValid());
}

void tst_TypeHierarchy::activationOpensLink()
{
    QVERIFY(moveTo("use.cpp", "Defined"));
    m_view->perform();
    auto label = m_view->findChild<TextEditor::TextEditorLinkLabel *>();
    // The link leads to the definition, not to the declaration in fwd.h. Its column counts from 0:
    // "class " puts Defined at 6.
    QCOMPARE(label->link().fileName, m_project.path("defined.h"));
    QCOMPARE(label->link().line, 3);
    QCOMPARE(label->link().column, 6);

    auto tree = m_view->findChild<QTreeView *>();
    const QModelIndex root = find(tree->model(), "Bases/Root");
    QVERIFY(root.isValid());
    QCOMPARE(root.data(CppTypeHierarchyModel::LinkRole).typeName(),
             "TextEditor::TextEditorWidget::Link");

    // A top-level item leads nowhere.
    Core::IEditor *before = Core::EditorManager::currentEditor();
    emit tree->activated(find(tree->model(), "Bases"));
    QCOMPARE(Core::EditorManager::currentEditor(), before);

    emit tree->activated(root);
    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    QCOMPARE(current->document()->filePath().toString(), m_project.path("defined.h"));
    QCOMPARE(current->document()->id(), Core::Id("CppEditor.C++Editor"));
    QCOMPARE(current->currentLine(), 2);
    // One-based here, zero-based in the link.
    QCOMPARE(current->currentColumn(), 8);
}

QTEST_MAIN(tst_TypeHierarchy)

#include "tst_typehierarchy.moc"
