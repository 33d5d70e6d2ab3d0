#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Core::Internal {

class SystemSettingsForm;

// The "System" page: patch command, reaction to external file changes,
// auto-save and the big-file warning. The values belong to the editor
// manager and the patch command setting; the page only shows and hands
// them back.
class SystemSettings : public IOptionsPage
{
    Q_OBJECT

public:
    SystemSettings();
    ~SystemSettings() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private slots:
    // The terminal and file browser rows stay hidden; these are never connected.
    void showHelpForFileBrowser();
    void resetFileBrowser();
    void resetTerminal();
    void updatePath();

private:
    bool hasPage() const;

    SystemSettingsForm *m_form = nullptr;
    QPointer<QWidget> m_widget;
};

} // namespace Core::Internal
