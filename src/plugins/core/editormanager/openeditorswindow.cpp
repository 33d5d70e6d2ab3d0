/*
 * Fills and drives a popup list of documents to switch to. setEditors rebuilds the rows from the
 * view's history, the global history and the restored entries; moveSelectionUp and
 * moveSelectionDown then change the current row, and a key release, Return or a click opens one.
 * Item data ties the steps together: a row with a document is activated in the stored view, a row
 * without one is opened by file name and id. Key handling sits in an event filter on the list, so
 * the list has to hold the focus while the popup is shown.
 */
#include "openeditorswindow.h"

#include "documentmodel.h"
#include "editormanager.h"
#include "editormanager_p.h"

#include <core/idocument.h>

#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

enum {
    DocumentRole = Qt::UserRole,
    ViewRole = Qt::UserRole + 1,
    EditorIdRole = Qt::UserRole + 2,
    // The tool tip escapes a name that looks like markup.
    FileNameRole = Qt::UserRole + 3
};

// With a column hint of 200, a scroll bar hint of 15 and no frame, the width is 215.
QSize OpenEditorsTreeWidget::sizeHint() const
{
    // The bar's hint is the width the layout gives it; its width is wrong
    // before the first show.
    return QSize(sizeHintForColumn(0) + verticalScrollBar()->sizeHint().width() + frameWidth() * 2,
                 viewportSizeHint().height() + frameWidth() * 2);
}

OpenEditorsWindow::OpenEditorsWindow(QWidget *parent)
    : QFrame(parent, Qt::Popup),
      m_emptyIcon(Utils::ImageCache::icon(QLatin1String(":/core/images/empty14.png"))),
      m_editorList(new OpenEditorsTreeWidget(this))
{
    qRegisterMetaType<IDocument *>("Core::IDocument*");
    qRegisterMetaType<EditorView *>("Core::Internal::EditorView*");
    resize(QSize(300, 200));
    m_editorList->setColumnCount(1);
    m_editorList->header()->hide();
    m_editorList->setIndentation(0);
    m_editorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_editorList->setTextElideMode(Qt::ElideMiddle);
    m_editorList->installEventFilter(this);

    // The popup takes over the list's frame before the list loses it; in the other order both
    // would be without one.
    setFrameStyle(m_editorList->frameStyle());
    m_editorList->setFrameStyle(QFrame::NoFrame);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editorList);

    connect(m_editorList, &QTreeWidget::itemClicked, this, &OpenEditorsWindow::editorClicked);
}

void OpenEditorsWindow::selectAndHide()
{
    // Hidden before the editor is activated, as a popup still open would hold the keyboard and
    // mouse input.
    setVisible(false);
    selectEditor(m_editorList->currentItem());
}

void OpenEditorsWindow::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    // The focus goes on to the list through focusInEvent, and the key filter works from there.
    if (visible)
        setFocus(Qt::OtherFocusReason);
}

bool OpenEditorsWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != m_editorList)
        return QFrame::eventFilter(obj, e);
    if (e->type() == QEvent::KeyPress) {
        auto ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Escape) {
            setVisible(false);
            return true;
        }
        // Consumed, so the list does not act on the key as well.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            selectEditor(m_editorList->currentItem());
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease) {
        // The modifiers are those left after the release: letting go of Tab with Ctrl held still
        // reports Ctrl and the popup stays, while letting go of Ctrl reports none and opens the
        // row.
        auto ke = static_cast<QKeyEvent *>(e);
        // An Alt release may come without a key code.
        if (ke->modifiers() == Qt::NoModifier
                || (ke->modifiers() == Qt::AltModifier
                    && (ke->key() == Qt::Key_Alt || ke->key() == -1))) {
            selectAndHide();
        }
    }
    return QFrame::eventFilter(obj, e);
}

void OpenEditorsWindow::focusInEvent(QFocusEvent *)
{
    m_editorList->setFocus();
}

void OpenEditorsWindow::selectUpDown(bool up)
{
    const int itemCount = m_editorList->topLevelItemCount();
    if (itemCount < 2)
        return;
    int index = m_editorList->indexOfTopLevelItem(m_editorList->currentItem());
    if (index < 0)
        return;
    for (int tries = 0; tries < itemCount; ++tries) {
        // Wraps at both ends: of four rows, up from 0 goes to 3 and down from 3 goes to 0.
        index = up ? (index == 0 ? itemCount - 1 : index - 1)
                   : (index == itemCount - 1 ? 0 : index + 1);
        if (QTreeWidgetItem *item = m_editorList->topLevelItem(index)) {
            m_editorList->setCurrentItem(item);
            m_editorList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

void OpenEditorsWindow::moveSelectionUp()
{
    selectUpDown(true);
}

void OpenEditorsWindow::moveSelectionDown()
{
    selectUpDown(false);
}

QSize OpenEditorsWindow::sizeHint() const
{
    return m_editorList->sizeHint() + QSize(frameWidth() * 2, frameWidth() * 2);
}

void OpenEditorsWindow::setEditors(const QList<EditLocation> &globalHistory, EditorView *view)
{
    // Cleared before the check, so a null view leaves an empty list and not the rows of the last
    // call.
    m_editorList->clear();
    ORB_ASSERT(view, return);
    QSet<const IDocument *> documentsDone;
    // Both passes share the set, so the first mention of a document wins: a view history of A, B
    // and a global one of B, C give the rows A, B, C.
    addHistoryItems(view->editorHistory(), view, documentsDone);
    // Documents used in other views follow, shown in the current view.
    addHistoryItems(globalHistory, view, documentsDone);
    addRestoredItems();
}

void OpenEditorsWindow::addHistoryItems(const QList<EditLocation> &history, EditorView *view,
                                        QSet<const IDocument *> &documentsDone)
{
    for (const EditLocation &location : history) {
        IDocument *document = location.document;
        if (!document || documentsDone.contains(document))
            continue;
        documentsDone.insert(document);

        const DocumentModel::Entry *entry = DocumentModel::entryForDocument(document);
        QString title = entry ? entry->displayName() : document->displayName();
        ORB_ASSERT(!title.isEmpty(), continue);
        if (document->isModified())
            title += QLatin1Char('*');

        auto item = new QTreeWidgetItem;
        item->setText(0, title);
        const bool locked = !document->filePath().isEmpty() && document->isFileReadOnly();
        item->setIcon(0, locked ? DocumentModel::lockedIcon() : m_emptyIcon);
        item->setToolTip(0, Utils::plainTextToolTip(document->filePath().toString()));
        item->setData(0, DocumentRole, QVariant::fromValue(document));
        item->setData(0, ViewRole, QVariant::fromValue(view));
        item->setTextAlignment(0, Qt::AlignLeft);
        m_editorList->addTopLevelItem(item);
        // Gives selectUpDown a starting point; without a current item it returns at once.
        if (m_editorList->topLevelItemCount() == 1)
            m_editorList->setCurrentItem(item);
    }
}

void OpenEditorsWindow::addRestoredItems()
{
    for (DocumentModel::Entry *entry : DocumentModel::entries()) {
        if (!entry->isRestored)
            continue;
        auto item = new QTreeWidgetItem;
        item->setText(0, entry->displayName());
        item->setIcon(0, m_emptyIcon);
        item->setToolTip(0, Utils::plainTextToolTip(entry->fileName().toString()));
        // Restored rows get an id and a file name but no document, which is how selectEditor tells
        // them apart.
        item->setData(0, EditorIdRole, QVariant::fromValue(entry->id()));
        item->setData(0, FileNameRole, entry->fileName().toString());
        item->setTextAlignment(0, Qt::AlignLeft);
        m_editorList->addTopLevelItem(item);
    }
}

void OpenEditorsWindow::editorClicked(QTreeWidgetItem *item)
{
    // This call may delete the item, so the item is not used afterwards.
    selectEditor(item);
    setFocus(Qt::OtherFocusReason);
}

void OpenEditorsWindow::selectEditor(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Missing data reads as a null pointer, which sends restored rows on to openEditor.
    if (auto document = item->data(0, DocumentRole).value<IDocument *>()) {
        auto view = item->data(0, ViewRole).value<EditorView *>();
        EditorManagerPrivate::activateEditorForDocument(view, document,
                                                        EditorManager::NoFlags);
        return;
    }
    const QString fileName = item->data(0, FileNameRole).toString();
    const Id id = item->data(0, EditorIdRole).value<Id>();
    // An entry that fails to open is taken out of both the document model and this list, so the
    // two stay in step.
    if (!EditorManager::openEditor(fileName, id)) {
        DocumentModel::removeDocument(fileName);
        delete item;
    }
}

} // namespace Internal
} // namespace Core
