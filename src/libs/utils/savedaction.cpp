/*
 * Keeps one setting in an action and moves it between the settings store, a widget and the
 * action's check mark. Changes go through setValue(), which drops equal values and emits
 * valueChanged for others unless told not to. connectWidget() fills a widget from the value; the
 * way back is a widget signal or a later apply(), which also stores the value when given settings.
 * A SavedActionSet runs apply() and disconnectWidget() over its actions.
 */
#include "savedaction.h"

#include "orbassert.h"
#include "pathchooser.h"
#include "pathlisteditor.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>

namespace Utils {

SavedAction::SavedAction(QObject *parent)
    : QAction(parent)
{
    connect(this, &QAction::triggered, this, &SavedAction::actionTriggered);
}

QVariant SavedAction::value() const
{
    return m_value;
}

void SavedAction::setValue(const QVariant &value, bool doemit)
{
    // Equal values stop here, so repeated calls cause no signals or further work.
    if (value == m_value)
        return;
    m_value = value;
    // setChecked() emits toggled but not triggered, so actionTriggered() is not entered again;
    // m_value is already set for the slots that run.
    if (isCheckable())
        setChecked(m_value.toBool());
    if (doemit)
        emit valueChanged(m_value);
}

QVariant SavedAction::defaultValue() const
{
    return m_defaultValue;
}

void SavedAction::setDefaultValue(const QVariant &value)
{
    // The current value is not changed; the default counts at the next readSettings().
    m_defaultValue = value;
}

QString SavedAction::settingsKey() const
{
    return m_settingsKey;
}

void SavedAction::setSettingsKey(const QString &group, const QString &key)
{
    m_settingsKey = key;
    m_settingsGroup = group;
}

void SavedAction::setDialogText(const QString &dialogText)
{
    m_dialogText = dialogText;
}

QString SavedAction::toString() const
{
    return QLatin1String("value: ") + m_value.toString()
        + QLatin1String("  defaultvalue: ") + m_defaultValue.toString()
        + QLatin1String("  settingskey: ") + m_settingsGroup
        + QLatin1Char('/') + m_settingsKey;
}

void SavedAction::readSettings(const QSettings *settings)
{
    if (m_settingsGroup.isEmpty() || m_settingsKey.isEmpty())
        return;
    // Group Editor and key Wrap read Editor/Wrap, the same entry that writeSettings() makes with
    // beginGroup().
    QVariant var = settings->value(m_settingsGroup + QLatin1Char('/') + m_settingsKey,
                                   m_defaultValue);
    // With nothing stored and no default, a checkable action gets a definite false.
    if (isCheckable() && !var.isValid())
        var = false;
    setValue(var);
}

void SavedAction::writeSettings(QSettings *settings)
{
    if (m_settingsGroup.isEmpty() || m_settingsKey.isEmpty())
        return;
    settings->beginGroup(m_settingsGroup);
    settings->setValue(m_settingsKey, m_value);
    settings->endGroup();
}

void SavedAction::connectWidget(QWidget *widget, ApplyMode applyMode)
{
    ORB_ASSERT(!m_widget,
               qWarning() << "ALREADY CONNECTED: " << widget << m_widget.data() << toString();
               return);
    m_widget = widget;
    const bool immediate = applyMode == ImmediateApply;

    if (auto button = qobject_cast<QCheckBox *>(widget)) {
        if (!m_dialogText.isEmpty())
            button->setText(m_dialogText);
        // Here and in the branches below, the widget is filled before any signal is connected, so
        // filling it does not write back.
        button->setChecked(m_value.toBool());
        if (immediate) {
            connect(button, &QCheckBox::clicked,
                    this, [this, button] { setValue(button->isChecked()); });
        }
    } else if (auto spinBox = qobject_cast<QSpinBox *>(widget)) {
        // The spin box needs its range beforehand, as it clamps: with 0 to 99, a stored 150 shows
        // as 99 and apply() would take 99.
        spinBox->setValue(m_value.toInt());
        if (immediate) {
            connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged),
                    this, [this, spinBox] { setValue(spinBox->value()); });
        }
    } else if (auto lineEdit = qobject_cast<QLineEdit *>(widget)) {
        lineEdit->setText(m_value.toString());
        if (immediate) {
            // Stores when editing ends, not at each key, unlike the text edit below.
            connect(lineEdit, &QLineEdit::editingFinished,
                    this, [this, lineEdit] { setValue(lineEdit->text()); });
        }
    } else if (auto pathChooser = qobject_cast<PathChooser *>(widget)) {
        pathChooser->setPath(m_value.toString());
        if (immediate) {
            auto takePath = [this, pathChooser] { setValue(pathChooser->path()); };
            connect(pathChooser, &PathChooser::editingFinished, this, takePath);
            connect(pathChooser, &PathChooser::browsingFinished, this, takePath);
        }
    } else if (auto groupBox = qobject_cast<QGroupBox *>(widget)) {
        if (!groupBox->isCheckable())
            qWarning() << "connectWidget to non-checkable group box" << widget << toString();
        groupBox->setChecked(m_value.toBool());
        if (immediate) {
            connect(groupBox, &QGroupBox::toggled,
                    this, [this, groupBox] { setValue(groupBox->isChecked()); });
        }
    } else if (auto textEdit = qobject_cast<QTextEdit *>(widget)) {
        textEdit->setPlainText(m_value.toString());
        if (immediate) {
            connect(textEdit, &QTextEdit::textChanged,
                    this, [this, textEdit] { setValue(textEdit->toPlainText()); });
        }
    } else if (auto editor = qobject_cast<PathListEditor *>(widget)) {
        // Only ever taken back through apply().
        editor->setPathList(m_value.toStringList());
    } else {
        // The widget stays bound, but apply() finds no matching type and leaves the value alone.
        qWarning() << "Cannot connect widget " << widget << toString();
    }

    if (widget->toolTip().isEmpty())
        widget->setToolTip(toolTip());
}

void SavedAction::disconnectWidget()
{
    // From here on apply() reads no widget, and connectWidget() accepts a new one.
    m_widget = nullptr;
}

void SavedAction::apply(QSettings *settings)
{
    // With no widget bound all the casts fail and the value stays, but it is still written below
    // if settings are given.
    if (auto button = qobject_cast<QCheckBox *>(m_widget))
        setValue(button->isChecked());
    else if (auto lineEdit = qobject_cast<QLineEdit *>(m_widget))
        setValue(lineEdit->text());
    else if (auto spinBox = qobject_cast<QSpinBox *>(m_widget))
        setValue(spinBox->value());
    else if (auto pathChooser = qobject_cast<PathChooser *>(m_widget))
        setValue(pathChooser->path());
    else if (auto groupBox = qobject_cast<QGroupBox *>(m_widget))
        setValue(groupBox->isChecked());
    else if (auto textEdit = qobject_cast<QTextEdit *>(m_widget))
        setValue(textEdit->toPlainText());
    else if (auto editor = qobject_cast<PathListEditor *>(m_widget))
        setValue(editor->pathList());
    if (settings)
        writeSettings(settings);
}

void SavedAction::actionTriggered(bool)
{
    // The check mark has already flipped when triggered arrives.
    if (isCheckable())
        setValue(isChecked());
    QActionGroup *group = actionGroup();
    if (!group || !group->isExclusive())
        return;
    const QList<QAction *> actions = group->actions();
    // The triggered action gets true and the other SavedActions in the group false: with A, B and
    // C, a click on B gives false, true, false. Plain QActions are skipped.
    for (QAction *act : actions) {
        if (auto saved = qobject_cast<SavedAction *>(act))
            saved->setValue(bool(act == this));
    }
}

void SavedActionSet::insert(SavedAction *action, QWidget *widget)
{
    // The set does not own the action; one without a widget is still written by apply().
    m_list.append(action);
    if (widget)
        action->connectWidget(widget, DeferredApply);
}

void SavedActionSet::apply(QSettings *settings)
{
    for (SavedAction *action : qAsConst(m_list))
        action->apply(settings);
}

void SavedActionSet::finish()
{
    // Call apply() first if the widgets' contents are wanted; the actions stay in the list.
    for (SavedAction *action : qAsConst(m_list))
        action->disconnectWidget();
}

} // namespace Utils
