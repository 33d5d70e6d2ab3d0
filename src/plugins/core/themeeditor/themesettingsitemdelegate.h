#pragma once

#include "colorvariable.h"

#include <QMap>
#include <QPair>
#include <QStyledItemDelegate>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace Core::Internal::ThemeEditor {

class ThemeSettingsTableModel;

// Cell editors of the theme editor: the widget style, and for a colour role
// the variable it uses, or a new name for its colour.
class ThemeSettingsItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ThemeSettingsItemDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    enum Action { NoAction, PickVariable, RemoveVariableName, AddVariableName };
    using ActionEntry = QPair<int, ColorVariablePtr>;

    QComboBox *createColorEditor(QWidget *parent, const ThemeSettingsTableModel *model,
                                 int colorRow) const;
    bool storeColorChoice(QComboBox *comboBox, ThemeSettingsTableModel *model,
                          int colorRow) const;
    void commitAndCloseOnActivation(QComboBox *comboBox) const;

    // Combo box item index to what picking it does; entries of earlier
    // editors beyond the current one's items are never looked up.
    mutable QMap<int, ActionEntry> m_actions;
};

} // namespace Core::Internal::ThemeEditor
