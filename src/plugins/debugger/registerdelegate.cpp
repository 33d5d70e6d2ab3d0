#include "registerdelegate.h"

#include "registerhandler.h"

#include <utils/orbassert.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

namespace Debugger::Internal {

namespace {

const int ValueColumn = 1;

} // namespace

void RegisterDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (index.column() != ValueColumn) {
        QItemDelegate::paint(painter, option, index);
        return;
    }

    drawBackground(painter, option, index);

    const QColor grey(140, 140, 140);
    const QColor red(200, 0, 0);
    const QPen previousPen = painter->pen();
    const bool changed = index.data(RegisterChangedRole).toBool();

    // One cell per character keeps the digits of the rows under each other.
    const QFontMetrics metrics(option.font);
    const int cellWidth = qMax(metrics.horizontalAdvance(QLatin1Char('0')),
                               metrics.horizontalAdvance(QLatin1Char('x')));
    const QString text = index.data(Qt::DisplayRole).toString();

    // A changed value is red up to the first blank; every other group has
    // its leading "0" and "x" in grey and the rest in the painter's colour.
    bool inPrefix = !changed;
    painter->setPen(changed ? red : grey);
    QRect cell = option.rect;
    cell.setWidth(cellWidth);
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            inPrefix = true;
            painter->setPen(grey);
        } else {
            if (inPrefix && c != QLatin1Char('0') && c != QLatin1Char('x')) {
                inPrefix = false;
                painter->setPen(previousPen);
            }
            painter->drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, QString(c));
        }
        cell.translate(cellWidth, 0);
    }
    painter->setPen(previousPen);
}

QWidget *RegisterDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    if (index.column() != ValueColumn)
        return nullptr;
    auto lineEdit = new QLineEdit(parent);
    lineEdit->setFrame(false);
    lineEdit->setAlignment(Qt::AlignLeft);
    return lineEdit;
}

void RegisterDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto lineEdit = qobject_cast<QLineEdit *>(editor);
    ORB_ASSERT(lineEdit, return);
    lineEdit->setText(index.data(Qt::EditRole).toString());
}

void RegisterDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    if (index.column() != ValueColumn)
        return;
    auto lineEdit = qobject_cast<QLineEdit *>(editor);
    ORB_ASSERT(lineEdit, return);
    model->setData(index, lineEdit->text(), Qt::EditRole);
}

void RegisterDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace Debugger::Internal
