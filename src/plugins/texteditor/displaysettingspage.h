#pragma once

#include "texteditoroptionspage.h"

#include <core/id.h>

#include <QString>

namespace TextEditor {

class DisplaySettings;
class MarginSettings;

namespace Internal { class DisplaySettingsPagePrivate; }

class DisplayPageParameters
{
public:
    Core::Id id;
    QString displayName;
    QString settingsPrefix;
};

// Holds the program's display and margin settings; apply writes and announces
// each of them only when the form changed it.
class DisplaySettingsPage : public TextEditorOptionsPage
{
    Q_OBJECT

public:
    DisplaySettingsPage(const DisplayPageParameters &parameters, QObject *parent = nullptr);
    ~DisplaySettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    const DisplaySettings &currentDisplaySettings() const;
    const MarginSettings &currentMarginSettings() const;

signals:
    void displaySettingsChanged(const TextEditor::DisplaySettings &);
    void marginSettingsChanged(const TextEditor::MarginSettings &);

private:
    void settingsFromUi(DisplaySettings &displaySettings, MarginSettings &marginSettings) const;
    void settingsToUi();

    Internal::DisplaySettingsPagePrivate *d;
};

} // namespace TextEditor
