/*
 * Supplies combo boxes for the widget style and colour rows and stores what the user picks
 * straight into the theme model. createEditor() fills the box and, for a colour, records in
 * m_actions what each item after the first means; picking an item emits commitData, which leads
 * the view to call setModelData(), and that looks the item up again in storeColorChoice(). The
 * action map is shared by the delegate's editors and describes the colour editor created last.
 * Proxy indexes and models are unwrapped first, since section lookups need rows of the theme
 * model.
 */
#include "themesettingsitemdelegate.h"

#include "themesettingstablemodel.h"

#include <utils/orbassert.h>
#include <utils/theme.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QMetaEnum>
#include <QPixmap>

namespace Core::Internal::ThemeEditor {

static QIcon swatchIcon(const QColor &color)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(color);
    return QIcon(QPixmap::fromImage(image));
}

// The view works on a filter model; edits go to the rows of the theme model.
static QModelIndex sourceIndex(const QModelIndex &index)
{
    if (auto proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
        return proxy->mapToSource(index);
    return index;
}

// One proxy layer is unwrapped; the result is null if what lies beneath is not a theme model. The
// const_cast is needed because an index hands out its model as const.
static ThemeSettingsTableModel *themeModel(const QAbstractItemModel *model)
{
    if (auto proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return qobject_cast<ThemeSettingsTableModel *>(const_cast<QAbstractItemModel *>(model));
}

ThemeSettingsItemDelegate::ThemeSettingsItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Finishes the edit as soon as an item is picked, without waiting for the editor to lose focus.
// The activated signal comes from user choices and not from setCurrentIndex(), so filling the box
// commits nothing. The const_cast lets const createEditor() use a delegate whose signals are not
// const.
void ThemeSettingsItemDelegate::commitAndCloseOnActivation(QComboBox *comboBox) const
{
    auto self = const_cast<ThemeSettingsItemDelegate *>(this);
    connect(comboBox, QOverload<int>::of(&QComboBox::activated), self, [self, comboBox] {
        // The commit must come before the close, because the value is read from the editor that
        // closing disposes of.
        emit self->commitData(comboBox);
        emit self->closeEditor(comboBox);
    });
}

QWidget *ThemeSettingsItemDelegate::createEditor(QWidget *parent,
                                                 const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    const ThemeSettingsTableModel *model = themeModel(index.model());
    ORB_ASSERT(model, return nullptr);
    const int row = sourceIndex(index).row();
    const int section = model->sectionForRow(row);
    // Header rows and rows past the end have no section and get no editor.
    ORB_ASSERT(section >= 0, return nullptr);

    switch (section) {
    case ThemeSettingsTableModel::SectionWidgetStyle: {
        auto comboBox = new QComboBox(parent);
        // The item index doubles as the style value, here and in setModelData(), so the
        // WidgetStyle values must run from 0 in the order they are declared.
        const QMetaEnum styles = QMetaEnum::fromType<Utils::Theme::WidgetStyle>();
        for (int i = 0, total = styles.keyCount(); i < total; ++i)
            comboBox->addItem(QLatin1String(styles.key(i)));
        comboBox->setCurrentIndex(model->widgetStyle());
        commitAndCloseOnActivation(comboBox);
        return comboBox;
    }
    case ThemeSettingsTableModel::SectionColors:
        return createColorEditor(parent, model, model->rowInSection(row));
    case ThemeSettingsTableModel::SectionFlags:
        return QStyledItemDelegate::createEditor(parent, option, index);
    default:
        qWarning("unhandled section");
        return nullptr;
    }
}

// Item 0 stands for the current variable and gets no entry in m_actions, so picking it changes
// nothing. For a named variable with two other named ones, items 1 and 2 pick those, 3 removes the
// name and 4 adds one. The item counter must advance with every addItem() after the first, or a
// pick would run another item's action.
QComboBox *ThemeSettingsItemDelegate::createColorEditor(QWidget *parent,
                                                        const ThemeSettingsTableModel *model,
                                                        int colorRow) const
{
    auto comboBox = new QComboBox(parent);
    const ColorVariablePtr current = model->colors()->colorRole(colorRow)->colorVariable();
    const QString currentName = current->variableName();
    comboBox->addItem(swatchIcon(current->color()),
                      currentName.isEmpty() ? tr("<Unnamed> (Current)")
                                            : currentName + tr(" (Current)"));
    int item = 1;
    const QSet<ColorVariablePtr> variables = model->colors()->variables();
    for (const ColorVariablePtr &variable : variables) {
        // Unnamed variables have no text to choose them by, and the current one is already item 0.
        if (variable->variableName().isEmpty() || variable == current)
            continue;
        comboBox->addItem(swatchIcon(variable->color()), variable->variableName());
        m_actions[item++] = qMakePair(int(PickVariable), variable);
    }
    if (!currentName.isEmpty()) {
        comboBox->addItem(tr("Remove Variable Name"));
        m_actions[item++] = qMakePair(int(RemoveVariableName), ColorVariablePtr());
    }
    comboBox->addItem(tr("Add Variable Name..."));
    m_actions[item++] = qMakePair(int(AddVariableName), ColorVariablePtr());
    commitAndCloseOnActivation(comboBox);
    return comboBox;
}

void ThemeSettingsItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
}

void ThemeSettingsItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                             const QModelIndex &index) const
{
    ThemeSettingsTableModel *theme = themeModel(model);
    auto comboBox = qobject_cast<QComboBox *>(editor);
    const int row = sourceIndex(index).row();
    // Without a theme model the section is -1, which falls through to the base class.
    const int section = theme ? theme->sectionForRow(row) : -1;

    switch (section) {
    case ThemeSettingsTableModel::SectionWidgetStyle:
        // Marking the change lets a theme switch ask before dropping it.
        if (comboBox && theme->widgetStyle() != comboBox->currentIndex()) {
            theme->setWidgetStyle(comboBox->currentIndex());
            theme->markEverythingChanged();
        }
        return;
    case ThemeSettingsTableModel::SectionColors:
        // Nothing is marked as changed when the choice left the role as it was, for example after
        // a cancelled name prompt.
        if (comboBox && storeColorChoice(comboBox, theme, theme->rowInSection(row)))
            theme->markEverythingChanged();
        return;
    default:
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// Returns true if the role was given another variable. Choices that do so first take the role out
// of the old variable's references.
bool ThemeSettingsItemDelegate::storeColorChoice(QComboBox *comboBox,
                                                 ThemeSettingsTableModel *model,
                                                 int colorRow) const
{
    const ColorRolePtr colorRole = model->colors()->colorRole(colorRow);
    // The default covers item 0 and an index of -1, neither of which is in the map.
    const ActionEntry action = m_actions.value(comboBox->currentIndex(),
                                               qMakePair(int(NoAction), ColorVariablePtr()));
    // This shared pointer keeps the old variable alive while its colour is still needed, even
    // after it has left the theme's set.
    const ColorVariablePtr previous = colorRole->colorVariable();

    switch (action.first) {
    case PickVariable: {
        const ColorVariablePtr newVariable = action.second;
        ORB_ASSERT(newVariable, return false);
        // Just the reference is dropped; the old variable stays in the theme's set, so later
        // editors still offer its name.
        previous->removeReference(colorRole.data());
        colorRole->assignColorVariable(newVariable);
        return true;
    }
    case RemoveVariableName:
        previous->removeReference(colorRole.data());
        // Other roles may still use the name. If two roles share a variable and one gives up the
        // name, the other keeps it, and the first gets an unnamed variable of the same colour that
        // can then change on its own.
        if (previous->references().isEmpty())
            model->colors()->removeVariable(previous);
        colorRole->assignColorVariable(model->colors()->createVariable(previous->color()));
        return true;
    case AddVariableName: {
        const QString name = QInputDialog::getText(comboBox, tr("Add Variable Name"),
                                                   tr("Variable name:"));
        // Cancelling the prompt also yields an empty string.
        if (name.isEmpty())
            return false;
        previous->removeReference(colorRole.data());
        colorRole->assignColorVariable(model->colors()->createVariable(previous->color(), name));
        return true;
    }
    default:
        return false;
    }
}

} // namespace Core::Internal::ThemeEditor
