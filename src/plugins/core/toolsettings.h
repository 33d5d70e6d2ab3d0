#pragma once

#include "dialogs/ioptionspage.h"

#include <QMap>
#include <QPointer>

namespace Core::Internal {

class ExternalTool;
class ExternalToolConfig;

// The "External Tools" page of the settings dialog: edits copies of the
// manager's tools and on apply stores the user's tool files.
class ToolSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit ToolSettings(QObject *parent = nullptr);
    ~ToolSettings() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    static QString toolIdFromDisplayName(const QString &displayName);
    static QString uniqueToolId(const QString &proposal,
                                const QMap<QString, QList<ExternalTool *>> &tools);
    static QString userToolFilePath(const QString &proposedFileName);

private:
    QPointer<ExternalToolConfig> m_widget;
};

} // namespace Core::Internal
