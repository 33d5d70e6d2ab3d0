#pragma once

#include <core/locator/basefilefilter.h>

#include <QPointer>

namespace ProjectExplorer {

class Project;

namespace Internal {

// Locator "p": the files of the project the project tree marks as current.
class CurrentProjectFilter : public Core::BaseFileFilter
{
    Q_OBJECT

public:
    CurrentProjectFilter();

    void refresh(QFutureInterface<void> &future) override;
    void prepareSearch(const QString &entry) override;

private slots:
    void currentProjectChanged();
    void markFilesAsOutOfDate();

private:
    QPointer<Project> m_project;
};

} // namespace Internal
} // namespace ProjectExplorer
