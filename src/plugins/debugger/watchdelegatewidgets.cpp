#include "watchdelegatewidgets.h"

#include "booleancombobox.h"
#include "integerwatchlineedit.h"
#include "watchlineedit.h"
#include "watchmodel.h"

#include <utils/fancylineedit.h>

#include <QVariant>

namespace Debugger::Internal {

QWidget *WatchDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    if (index.column() != 1) {
        // Shares its history with the dialog that adds an evaluator.
        auto edit = new Utils::FancyLineEdit(parent);
        edit->setFrame(false);
        edit->setHistoryCompleter(QLatin1String("WatchItems"));
        return edit;
    }

    const int editType = index.data(ItemEditKindRole).toInt();
    if (editType == QVariant::Bool)
        return new BooleanComboBox(parent);

    WatchLineEdit *edit = WatchLineEdit::create(QVariant::Type(editType), parent);
    edit->setFrame(false);
    if (auto integerEdit = qobject_cast<IntegerWatchLineEdit *>(edit))
        integerEdit->setBase(index.data(ItemIntegerBaseRole).toInt());
    return edit;
}

// A number the editor cannot read, such as a lone "-", writes nothing: the
// program would otherwise get 0 or an empty assignment as if it had been typed.
void WatchDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    if (auto edit = qobject_cast<WatchLineEdit *>(editor)) {
        const QVariant value = edit->modelData();
        if (value.isValid())
            model->setData(index, value, Qt::EditRole);
        return;
    }
    QItemDelegate::setModelData(editor, model, index);
}

void WatchDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace Debugger::Internal
