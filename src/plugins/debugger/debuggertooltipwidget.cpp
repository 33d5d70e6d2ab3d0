#include "debuggertooltipwidget.h"

#include "debuggertooltiptreeview.h"
#include "draggablelabel.h"
#include "tooltipwatchitem.h"
#include "watchmodel.h"
#include "watchtreeview.h"

#include <core/icore.h>
#include <texteditor/basetexteditor.h>
#include <utils/orbassert.h>
#include <utils/tooltip.h>

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace Debugger::Internal {

DebuggerToolTipWidget::DebuggerToolTipWidget()
{
    setAttribute(Qt::WA_DeleteOnClose);

    const QIcon pinIcon(QLatin1String(":/debugger/images/pin.xpm"));
    pinButton = new QToolButton;
    pinButton->setIcon(pinIcon);

    auto copyButton = new QToolButton;
    copyButton->setToolTip(QCoreApplication::translate("DebuggerToolTipManager",
                                                       "Copy Contents to Clipboard"));
    copyButton->setIcon(QIcon(QLatin1String(":/core/images/editcopy.png")));

    title = new DraggableLabel(this);
    title->setTextFormat(Qt::PlainText);
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);

    auto toolBar = new QToolBar(this);
    toolBar->setProperty("_q_custom_style_disabled", QVariant(true));
    const QList<QSize> pinIconSizes = pinIcon.availableSizes();
    if (!pinIconSizes.isEmpty())
        toolBar->setIconSize(pinIconSizes.front());
    toolBar->addWidget(pinButton);
    toolBar->addWidget(copyButton);
    toolBar->addWidget(title);

    view = new DebuggerToolTipTreeView(this);
    view->setFocusPolicy(Qt::NoFocus);
    view->setModel(&model);

    auto mainLayout = new QVBoxLayout(this);
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(toolBar);
    mainLayout->addWidget(view);

    connect(copyButton, &QAbstractButton::clicked, this, &DebuggerToolTipWidget::copyToClipboard);
    connect(view, &QTreeView::expanded, &model, &ToolTipModel::onExpanded);
    connect(view, &QTreeView::collapsed, &model, &ToolTipModel::onCollapsed);
    // After the view has laid the branch out.
    connect(view, &QTreeView::collapsed, this, &DebuggerToolTipWidget::fitToContents,
            Qt::QueuedConnection);
    connect(view, &QTreeView::expanded, this, &DebuggerToolTipWidget::fitToContents,
            Qt::QueuedConnection);
}

void DebuggerToolTipWidget::pin()
{
    if (pinned)
        return;
    pinned = true;
    pinButton->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton));

    if (parentWidget()) {
        // Leave the editor's tooltip for a window of its own.
        Utils::ToolTip::pinToolTip(this, Core::ICore::mainWindow());
    } else {
        // Restored from the session: never inside a tooltip.
        setWindowFlags(Qt::ToolTip);
    }
    title->dragEnabled = true;
}

void DebuggerToolTipWidget::replaceContents(ToolTipWatchItem *item)
{
    title->setText(item->expression);
    model.enabled = true;
    Utils::TreeItem *root = model.rootItem();
    root->removeChildren();
    root->appendChild(item);
    restoreExpansion(QModelIndex());
    fitToContents();
}

void DebuggerToolTipWidget::restoreExpansion(const QModelIndex &index)
{
    Utils::TreeItem *item = index.isValid() ? model.itemForIndex(index) : model.rootItem();
    ORB_ASSERT(item, return);
    const QByteArray iname = item->data(0, ItemINameRole).toByteArray();
    if (model.expandedInames.contains(iname)) {
        if (!view->isExpanded(index)) {
            view->expand(index);
            for (int row = 0, rows = model.rowCount(index); row < rows; ++row)
                restoreExpansion(model.index(row, 0, index));
        }
    } else if (view->isExpanded(index)) {
        view->collapse(index);
    }
}

void DebuggerToolTipWidget::fitToContents()
{
    restoreExpansion(model.index(0, 0));

    const int columns = model.columnCount();
    const int rows = model.rowCount();
    int width = 100;
    if (rows >= 1 && columns >= 1) {
        width = 30;
        for (int column = 0; column < columns; ++column) {
            view->resizeColumnToContents(column);
            width += view->sizeHintForColumn(column);
        }
        width = qMax(width, 100);
    }
    int height = view->contentHeight(QModelIndex());

    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    ORB_ASSERT(screen, return);
    const QRect available = screen->availableGeometry();
    const int maxWidth = available.right() - x() - 10;
    const int maxHeight = available.bottom() - y() - 10;

    if (width > maxWidth)
        height += view->horizontalScrollBar()->height();
    if (height > maxHeight) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        width += view->verticalScrollBar()->width();
        height = maxHeight;
    } else {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (width > maxWidth) {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        width = maxWidth;
    } else {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    view->fixedSize = QSize(width + 5, height + 5);
    view->setMinimumSize(view->fixedSize);
    view->setMaximumSize(view->fixedSize);
    view->setRootIsDecorated(rows > 0);
}

QString DebuggerToolTipWidget::contentsText() const
{
    QString text;
    const std::function<void(const Utils::TreeItem *, int)> visit
            = [&](const Utils::TreeItem *item, int depth) {
        text += QString(depth, QLatin1Char('\t'));
        text += item->data(0, Qt::DisplayRole).toString() + QLatin1Char('\t');
        text += item->data(1, Qt::DisplayRole).toString() + QLatin1Char('\t');
        text += item->data(2, Qt::DisplayRole).toString() + QLatin1Char('\n');
        for (int row = 0, rows = item->rowCount(); row < rows; ++row)
            visit(item->child(row), depth + 1);
    };
    visit(model.rootItem(), 0);
    return text;
}

void DebuggerToolTipWidget::copyToClipboard()
{
    toClipboards(contentsText());
}

void DebuggerToolTipWidget::leaveEvent(QEvent *event)
{
    if (TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor()) {
        if (QWidget *widget = editor->widget())
            widget->window()->activateWindow();
    }
    QWidget::leaveEvent(event);
}

} // namespace Debugger::Internal
