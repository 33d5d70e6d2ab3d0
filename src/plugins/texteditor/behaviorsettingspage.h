/*
 * Declares the options page for the general editor settings, the parameters it is created with and
 * the signals that report applied changes.
 */
#pragma once

#include "tabsettingswidget.h"
#include "texteditoroptionspage.h"

#include <core/id.h>

namespace TextEditor {

class BehaviorSettings;
class CodeStylePool;
class ExtraEncodingSettings;
class ICodeStylePreferences;
class StorageSettings;
class TypingSettings;

namespace Internal { class BehaviorSettingsPagePrivate; }

// The prefix goes into each load and save of the page; with another prefix the page no longer
// finds what it saved before.
struct BehaviorPageParameters
{
    Core::Id id;
    QString displayName;
    QString settingsPrefix;
};

// Owns the program-wide typing, storage, behaviour and encoding settings and
// the global code style; Apply writes and announces only what changed.
class BehaviorSettingsPage : public TextEditorOptionsPage
{
    Q_OBJECT

public:
    explicit BehaviorSettingsPage(const BehaviorPageParameters &parameters,
                                  QObject *parent = nullptr);
    ~BehaviorSettingsPage() override;

    // Built on the first call and again after finish().
    QWidget *widget() override;
    void apply() override;
    void finish() override;

    ICodeStylePreferences *codeStyle() const;
    CodeStylePool *codeStylePool() const;
    // These references lead to the page's own values, which apply() overwrites in place; copy one
    // to keep the old state.
    const TypingSettings &typingSettings() const;
    const StorageSettings &storageSettings() const;
    const BehaviorSettings &behaviorSettings() const;
    const ExtraEncodingSettings &extraEncodingSettings() const;

signals:
    // Each signal is emitted from apply(), and only for a value that differs from the stored one.
    void typingSettingsChanged(const TextEditor::TypingSettings &);
    void storageSettingsChanged(const TextEditor::StorageSettings &);
    void behaviorSettingsChanged(const TextEditor::BehaviorSettings &);
    void extraEncodingSettingsChanged(const TextEditor::ExtraEncodingSettings &);

private slots:
    void openCodingStylePreferences(TextEditor::TabSettingsWidget::CodingStyleLink link);

private:
    Internal::BehaviorSettingsPagePrivate *d;
};

} // namespace TextEditor
