#pragma once

#include "extensionsystem_global.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QListWidget;
class QListWidgetItem;
class QTextEdit;
QT_END_NAMESPACE

namespace ExtensionSystem {

// Lists the effectively enabled plugins that have errors, with the error
// text of the current one; shown once after start-up.
class EXTENSIONSYSTEM_EXPORT PluginErrorOverview : public QDialog
{
    Q_OBJECT

public:
    explicit PluginErrorOverview(QWidget *parent = nullptr);
    ~PluginErrorOverview() override;

public slots:
    void showDetails(QListWidgetItem *item);

private:
    QListWidget *m_pluginList;
    QTextEdit *m_pluginError;
};

} // namespace ExtensionSystem
