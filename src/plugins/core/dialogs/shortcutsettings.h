/*
 * Declares the options page on which the user gives commands their key sequences. ShortcutSettings
 * is what the settings dialog talks to, while the editing happens in ShortcutSettingsWidget, which
 * collects the edits in its ShortcutItem entries. ShortcutButton turns key presses into a
 * QKeySequence and hands it on through keySequenceChanged.
 */
#pragma once

#include <core/actionmanager/commandmappings.h>
#include <core/dialogs/ioptionspage.h>

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QPushButton>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
QT_END_NAMESPACE

namespace Utils { class FancyLineEdit; }

namespace Core {

class Command;

namespace Internal {

// One configurable command on the keyboard page; the edited sequence
// reaches the command only on apply.
struct ShortcutItem
{
    Command *command = nullptr;
    // A list, because one command can have several alternative sequences, each of up to four keys.
    QList<QKeySequence> keySequences;
    QTreeWidgetItem *treeItem = nullptr;
};

// Not empty and every key known.
bool isUsableKeySequence(const QKeySequence &keys);

// Records up to four key presses while checked, watching the whole
// application so that no shortcut fires meanwhile.
class ShortcutButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ShortcutButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

signals:
    void keySequenceChanged(const QKeySequence &sequence);

protected:
    bool eventFilter(QObject *obj, QEvent *evt) override;

private:
    void updateText();
    void handleToggleChange(bool toggleState);

    QString m_checkedText;
    QString m_uncheckedText;
    // Mutable so that the const sizeHint() may store into it; -1 cannot be mistaken for a real
    // width.
    mutable int m_preferredWidth = -1;
    // Four entries, because a QKeySequence holds at most four key combinations; 0 means no key at
    // that place.
    int m_key[4] = {0, 0, 0, 0};
    int m_keyNum = 0;
};

class ShortcutSettingsWidget : public CommandMappings
{
    Q_OBJECT

public:
    explicit ShortcutSettingsWidget(QWidget *parent = nullptr);
    ~ShortcutSettingsWidget() override;

    void applyShortcuts();

protected:
    void resetAllMappings() override;
    void exportMappings() override;
    void importMappings() override;
    bool columnFailsFilter(const QString &filterString, QTreeWidgetItem *item,
                           int column) const override;

private:
    void rebuildCommandTree();
    void clearCommandTree();
    void showCurrentCommand(QTreeWidgetItem *current);
    void showKeySequence(const QKeySequence &key);
    void setEditText(const QString &text);
    void resetCurrentToDefault();
    void filterOnConflicts();
    bool evaluateEditedSequence();
    bool markConflicts(ShortcutItem *item);
    void markAllConflicts();
    void setItemKeySequences(ShortcutItem *item, const QList<QKeySequence> &keys);
    ShortcutItem *shortcutItem(QTreeWidgetItem *treeItem) const;

    // Plain pointers: taking an entry out of the list does not free the item.
    QList<ShortcutItem *> m_scitems;
    QGroupBox *m_shortcutBox = nullptr;
    Utils::FancyLineEdit *m_shortcutEdit = nullptr;
    QLabel *m_warningLabel = nullptr;
};

// The "Keyboard" page of the settings dialog.
class ShortcutSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit ShortcutSettings(QObject *parent = nullptr);
    ~ShortcutSettings() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    // Turns null by itself when the widget is destroyed, so the page is not left with a dangling
    // pointer.
    QPointer<ShortcutSettingsWidget> m_widget;
};

} // namespace Internal
} // namespace Core

// Lets the pointer travel in a QVariant, the form in which a QTreeWidgetItem stores its data.
Q_DECLARE_METATYPE(Core::Internal::ShortcutItem *)
