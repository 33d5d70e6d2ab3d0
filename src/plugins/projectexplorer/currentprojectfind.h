#pragma once

#include "allprojectsfind.h"

namespace ProjectExplorer::Internal {

// "Current Project": the files of the project the project tree marks as
// current; a search run again searches the project it was started on.
class CurrentProjectFind : public AllProjectsFind
{
    Q_OBJECT

public:
    CurrentProjectFind();

    QString id() const override;
    QString displayName() const override;

    bool isEnabled() const override;

    void writeSettings(QSettings *settings) override;
    void readSettings(QSettings *settings) override;

    Utils::FileIterator *files(const QStringList &nameFilters,
                               const QVariant &additionalParameters) const override;
    QVariant additionalParameters() const override;
    QString label() const override;

private slots:
    void handleProjectChanged();
    void recheckEnabled() override;
};

} // namespace ProjectExplorer::Internal
