/*
 * Shows, in a navigation pane, which files the current C++ editor's file includes and which files
 * include it. createWidget builds the pane and calls perform at once; later calls come from the
 * plugin's includeHierarchyRequested signal or follow the closing of the shown editor. A call to
 * perform first falls back to the placeholder label, then refills the model and reveals the tree
 * only if something was found. Deeper levels are computed by the model when the view asks for
 * them.
 */
#include "cppincludehierarchy.h"

#include "cppeditor.h"
#include "cppeditorconstants.h"
#include "cppeditorplugin.h"
#include "cppeditorwidget.h"
#include "cppincludehierarchymodel.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/itemviewfind.h>
#include <core/idocument.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorlinklabel.h>

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using TextEditor::TextEditorWidget;

namespace CppEditor::Internal {

CppIncludeHierarchyTreeView::CppIncludeHierarchyTreeView(QWidget *parent)
    : Utils::NavigationTreeView(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void CppIncludeHierarchyTreeView::keyPressEvent(QKeyEvent *event)
{
    // Handing the key straight to QAbstractItemView skips QTreeView's own handler, which is the
    // one that expands the subtree.
    if (event->key() == Qt::Key_Asterisk) {
        QAbstractItemView::keyPressEvent(event);
        return;
    }
    Utils::NavigationTreeView::keyPressEvent(event);
}

CppIncludeHierarchyWidget::CppIncludeHierarchyWidget()
{
    m_inspectedFile = new TextEditor::TextEditorLinkLabel(this);
    m_inspectedFile->setMargin(5);
    // Plain text keeps a file name with angle brackets or ampersands from being read as markup.
    m_inspectedFile->setTextFormat(Qt::PlainText);
    m_model = new CppIncludeHierarchyModel(this);
    m_treeView = new CppIncludeHierarchyTreeView(this);
    m_delegate = new Utils::AnnotatedItemDelegate(this);
    m_delegate->setDelimiter(QLatin1String(" "));
    m_delegate->setAnnotationRole(CppIncludeHierarchyModel::AnnotationRole);
    m_treeView->setModel(m_model);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setItemDelegate(m_delegate);
    connect(m_treeView, &QAbstractItemView::activated,
            this, &CppIncludeHierarchyWidget::onItemActivated);

    m_includeHierarchyInfoLabel = new QLabel(tr("No include hierarchy available"), this);
    m_includeHierarchyInfoLabel->setAlignment(Qt::AlignCenter);
    m_includeHierarchyInfoLabel->setAutoFillBackground(true);
    m_includeHierarchyInfoLabel->setBackgroundRole(QPalette::Base);
    m_includeHierarchyInfoLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_inspectedFile);
    layout->addWidget(Core::ItemViewFind::createSearchableWrapper(
            m_treeView, Core::ItemViewFind::DarkColored,
            Core::ItemViewFind::FetchMoreWhileSearching));
    layout->addWidget(m_includeHierarchyInfoLabel);

    if (CppEditorPlugin *plugin = CppEditorPlugin::instance()) {
        connect(plugin, &CppEditorPlugin::includeHierarchyRequested,
                this, &CppIncludeHierarchyWidget::perform);
    }
    connect(Core::EditorManager::instance(), &Core::EditorManager::editorsClosed,
            this, &CppIncludeHierarchyWidget::editorsClosed);
}

CppIncludeHierarchyWidget::~CppIncludeHierarchyWidget() = default;

void CppIncludeHierarchyWidget::perform()
{
    // Done first so that each early return below leaves the label showing instead of a tree that
    // belongs to another file.
    showNoIncludeHierarchyLabel();

    // Remembered so that editorsClosed can tell whether the shown file's editor is among the
    // closed ones; null when the current editor is of another kind.
    m_editor = qobject_cast<CppEditor *>(Core::EditorManager::currentEditor());
    if (!m_editor)
        return;
    auto widget = qobject_cast<CppEditorWidget *>(m_editor->widget());
    if (!widget)
        return;

    // buildHierarchy appends to the two sections without emptying them, so without this call a
    // second request would list the files twice.
    m_model->clear();
    m_model->buildHierarchy(m_editor, widget->textDocument()->filePath().toString());
    if (m_model->isEmpty())
        return;

    m_inspectedFile->setText(widget->textDocument()->displayName());
    TextEditorWidget::Link link;
    link.fileName = widget->textDocument()->filePath().toString();
    m_inspectedFile->setLink(link);

    // Rows 0 and 1 are the "Includes" and "Included by" sections. Their first level is already
    // built, so expanding them fetches nothing.
    m_treeView->expand(m_model->index(0, 0));
    m_treeView->expand(m_model->index(1, 0));

    showIncludeHierarchy();
}

void CppIncludeHierarchyWidget::onItemActivated(const QModelIndex &index)
{
    const auto link = index.data(CppIncludeHierarchyModel::LinkRole).value<TextEditorWidget::Link>();
    // Section rows carry no link, so the value is a default Link with an empty file name and
    // activating them does nothing.
    if (!link.fileName.isEmpty()) {
        Core::EditorManager::openEditorAt(link.fileName, link.line, link.column,
                                          Constants::CPPEDITOR_ID);
    }
}

void CppIncludeHierarchyWidget::editorsClosed(QList<Core::IEditor *> editors)
{
    if (!m_editor || !editors.contains(m_editor))
        return;
    // The editor manager picks the next current editor only after telling
    // about the closed ones, and deletes those right away.
    m_editor = nullptr;
    showNoIncludeHierarchyLabel();
    // Runs once control is back in the event loop. With this as the context object, the call is
    // dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, &CppIncludeHierarchyWidget::perform);
}

void CppIncludeHierarchyWidget::showNoIncludeHierarchyLabel()
{
    m_inspectedFile->hide();
    m_treeView->hide();
    m_includeHierarchyInfoLabel->show();
}

void CppIncludeHierarchyWidget::showIncludeHierarchy()
{
    m_inspectedFile->show();
    m_treeView->show();
    m_includeHierarchyInfoLabel->hide();
}

CppIncludeHierarchyStackedWidget::CppIncludeHierarchyStackedWidget(QWidget *parent)
    : QStackedWidget(parent),
      m_includeHierarchyWidget(new CppIncludeHierarchyWidget)
{
    addWidget(m_includeHierarchyWidget);
}

CppIncludeHierarchyStackedWidget::~CppIncludeHierarchyStackedWidget()
{
    // Deleting a child widget takes it out of its parent, so the QWidget destructor does not
    // delete it a second time.
    delete m_includeHierarchyWidget;
}

CppIncludeHierarchyFactory::CppIncludeHierarchyFactory()
{
    setDisplayName(tr("Include Hierarchy"));
    setPriority(800);
    setId(Constants::INCLUDE_HIERARCHY_ID);
}

Core::NavigationView CppIncludeHierarchyFactory::createWidget()
{
    auto stackedWidget = new CppIncludeHierarchyStackedWidget;
    // The first widget added to a QStackedWidget becomes the current one, so the cast holds as
    // long as the constructor adds a CppIncludeHierarchyWidget first. The call fills the pane at
    // once instead of waiting for a request.
    static_cast<CppIncludeHierarchyWidget *>(stackedWidget->currentWidget())->perform();
    Core::NavigationView view;
    view.widget = stackedWidget;
    return view;
}

} // namespace CppEditor::Internal
