/*
 * Shows the base and derived classes of the class under the cursor as two sorted trees in a
 * navigation pane. The widget asks an element lookup for the class, turns its nested lists into
 * model items and switches a stacked layout between the tree page and a message label. Class items
 * carry their source link, which serves both opening the file on activation and dragging it out.
 * The content is refilled when perform() runs: once from the factory, then at each request
 * signalled by the plugin.
 */
#include "cpptypehierarchy.h"

#include "cppeditor.h"
#include "cppeditorconstants.h"
#include "cppeditorplugin.h"
#include "cppeditorwidget.h"
#include "cppelement.h"
#include "cppelementlookup.h"

#include <core/editormanager/editormanager.h>
#include <core/find/itemviewfind.h>
#include <texteditor/texteditorlinklabel.h>
#include <utils/dropsupport.h>
#include <utils/itemviews.h>

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace CppEditor::Internal {

using Link = TextEditor::TextEditorWidget::Link;

CppTypeHierarchyFactory::CppTypeHierarchyFactory()
{
    setDisplayName(tr("Type Hierarchy"));
    setPriority(700);
    setId(Constants::TYPE_HIERARCHY_ID);
}

// The widget is made without a parent and handed over in the view. perform() runs at once, so the
// pane opens with the class under the cursor and does not wait for a request.
Core::NavigationView CppTypeHierarchyFactory::createWidget()
{
    auto widget = new CppTypeHierarchyWidget;
    widget->perform();
    Core::NavigationView view;
    view.widget = widget;
    return view;
}

CppTypeHierarchyModel::CppTypeHierarchyModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

QStringList CppTypeHierarchyModel::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *CppTypeHierarchyModel::mimeData(const QModelIndexList &indexes) const
{
    auto data = new Utils::DropMimeData;
    // Dropping a class on the editor area opens its file; it never moves it.
    data->setFileDropActionOverride(Qt::CopyAction);
    for (const QModelIndex &index : indexes) {
        // Items without a link, such as the two headings, yield a default Link with an empty file
        // name and add no file.
        const auto link = index.data(LinkRole).value<Link>();
        if (!link.fileName.isEmpty())
            data->addFile(link.fileName, link.line, link.column);
    }
    return data;
}

// The member pointer selects the direction. The same list is followed at each level, so one call
// yields either ancestors or descendants, and the recursion ends at classes whose list is empty.
void CppTypeHierarchyModel::appendClasses(QStandardItem *parent, const QList<CppClass> &classes,
                                          QList<CppClass> CppClass::*children)
{
    QList<CppClass> sorted = classes;
    // The qualified name breaks ties between equal names: A::Widget and B::Widget get the keys
    // Widget::A::Widget and Widget::B::Widget, so the one from A comes first.
    const auto key = [](const CppClass &c) { return c.name + QLatin1String("::") + c.qualifiedName; };
    std::stable_sort(sorted.begin(), sorted.end(), [&key](const CppClass &a, const CppClass &b) {
        return key(a) < key(b);
    });
    for (const CppClass &cppClass : qAsConst(sorted)) {
        QStandardItem *item = itemForClass(cppClass);
        parent->appendRow(item);
        appendClasses(item, cppClass.*children, children);
    }
}

QStandardItem *CppTypeHierarchyModel::itemForClass(const CppClass &cppClass)
{
    auto item = new QStandardItem;
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
    item->setData(cppClass.name, Qt::DisplayRole);
    item->setData(cppClass.icon, Qt::DecorationRole);
    // Where both names are equal, the annotation would just repeat the label.
    if (cppClass.qualifiedName != cppClass.name)
        item->setData(cppClass.qualifiedName, AnnotationRole);
    item->setData(QVariant::fromValue(cppClass.link), LinkRole);
    return item;
}

CppTypeHierarchyWidget::CppTypeHierarchyWidget(QWidget *parent)
    : QWidget(parent)
{
    m_inspectedClass = new TextEditor::TextEditorLinkLabel(this);
    m_inspectedClass->setMargin(5);
    // Names come from the parsed files; a template's "<" is no markup.
    m_inspectedClass->setTextFormat(Qt::PlainText);

    m_model = new CppTypeHierarchyModel(this);

    m_treeView = new Utils::NavigationTreeView(this);
    // Activate on a single click, as the other navigation trees do.
    m_treeView->setProperty("ActivationMode", 1);
    m_delegate = new Utils::AnnotatedItemDelegate(this);
    m_delegate->setDelimiter(QLatin1String(" "));
    m_delegate->setAnnotationRole(CppTypeHierarchyModel::AnnotationRole);
    m_treeView->setModel(m_model);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setItemDelegate(m_delegate);
    m_treeView->setRootIsDecorated(false);
    m_treeView->setDragEnabled(true);
    m_treeView->setDragDropMode(QAbstractItemView::DragOnly);
    m_treeView->setDefaultDropAction(Qt::MoveAction);
    connect(m_treeView, &QAbstractItemView::activated,
            this, &CppTypeHierarchyWidget::openItemLink);

    m_infoLabel = new QLabel(this);
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_infoLabel->setAutoFillBackground(true);
    m_infoLabel->setBackgroundRole(QPalette::Base);
    m_infoLabel->setText(tr("No type hierarchy available"));

    m_hierarchyPage = new QWidget(this);
    auto pageLayout = new QVBoxLayout(m_hierarchyPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_inspectedClass);
    pageLayout->addWidget(Core::ItemViewFind::createSearchableWrapper(
            m_treeView, Core::ItemViewFind::DarkColored, Core::ItemViewFind::DoNotFetchMore));

    // Passing this installs the stack as the widget's layout. The first page added becomes the
    // current one, hence the explicit switch to the message below.
    m_stackLayout = new QStackedLayout(this);
    m_stackLayout->addWidget(m_hierarchyPage);
    m_stackLayout->addWidget(m_infoLabel);
    m_stackLayout->setCurrentWidget(m_infoLabel);

    // Each widget connects for itself, so one request refreshes all panes that show the hierarchy.
    if (CppEditorPlugin *plugin = CppEditorPlugin::instance()) {
        connect(plugin, &CppEditorPlugin::typeHierarchyRequested,
                this, &CppTypeHierarchyWidget::perform);
    }
}

void CppTypeHierarchyWidget::perform()
{
    // The message is shown first, so the early returns below leave it up; the tree page comes back
    // once the model is filled.
    m_stackLayout->setCurrentWidget(m_infoLabel);

    auto editor = qobject_cast<CppEditor *>(Core::EditorManager::currentEditor());
    if (!editor)
        return;
    auto widget = qobject_cast<CppEditorWidget *>(editor->widget());
    if (!widget)
        return;

    // The old content is dropped before the lookup, so a lookup that finds nothing leaves no items
    // of another class behind.
    m_inspectedClass->clear();
    m_inspectedClass->setLink(Link());
    m_model->clear();

    CppElementLookup lookup(widget);
    lookup.setCollectBases(true);
    lookup.setCollectDerived(true);
    lookup.run();
    if (!lookup.hasElement())
        return;
    // The element under the cursor may be something other than a class; the cast then gives null.
    const QSharedPointer<CppClass> cppClass = lookup.element().dynamicCast<CppClass>();
    if (!cppClass)
        return;

    m_inspectedClass->setText(cppClass->name);
    m_inspectedClass->setLink(cppClass->link);

    // Both headings are added even when the class has no bases or no derived classes.
    auto bases = new QStandardItem(tr("Bases"));
    m_model->invisibleRootItem()->appendRow(bases);
    CppTypeHierarchyModel::appendClasses(bases, cppClass->bases, &CppClass::bases);

    auto derived = new QStandardItem(tr("Derived"));
    m_model->invisibleRootItem()->appendRow(derived);
    CppTypeHierarchyModel::appendClasses(derived, cppClass->derived, &CppClass::derived);

    // Rows of a refilled model start out collapsed, so they are expanded after each run.
    m_treeView->expandAll();
    m_stackLayout->setCurrentWidget(m_hierarchyPage);
}

void CppTypeHierarchyWidget::openItemLink(const QModelIndex &index)
{
    // The headings have no link data, so activating them opens nothing.
    const auto link = index.data(CppTypeHierarchyModel::LinkRole).value<Link>();
    if (link.fileName.isEmpty())
        return;
    Core::EditorManager::openEditorAt(link.fileName, link.line, link.column,
                                      Constants::CPPEDITOR_ID);
}

} // namespace CppEditor::Internal
