#pragma once

#include "projectconfiguration.h"

#include <QList>

namespace ProjectExplorer {

class BuildStep;
class Target;

// The ordered steps of one kind (build, clean or deploy) of a build or deploy
// configuration, which is its parent. The list owns its steps.
class BuildStepList : public ProjectConfiguration
{
    Q_OBJECT

public:
    BuildStepList(QObject *parent, Core::Id id);
    // Copies the kind and names only; the owner fills it with cloneSteps().
    BuildStepList(QObject *parent, BuildStepList *source);
    // Null when the map does not restore.
    BuildStepList(QObject *parent, const QVariantMap &data);
    ~BuildStepList() override;

    QList<BuildStep *> steps() const;
    int count() const;
    bool isEmpty() const;
    BuildStep *at(int position) const;
    bool isNull() const;

    Target *target() const;

    void insertStep(int position, BuildStep *step);
    // False, with nothing changed, while the build manager holds the step.
    bool removeStep(int position);
    void moveStepUp(int position);
    // Silent: the list is filled before anybody shows it.
    void cloneSteps(BuildStepList *source);

    bool fromMap(const QVariantMap &map) override;
    QVariantMap toMap() const override;

signals:
    void stepInserted(int position);
    void aboutToRemoveStep(int position);
    void stepRemoved(int position);
    void stepMoved(int from, int to);

private:
    QList<BuildStep *> m_steps;
    bool m_isNull = false;
};

namespace Internal {

// The indexes 0 to the stored count of numbered entries, to be read in order.
// A count larger than the map can hold is damaged: then only the indexes
// stored below it, so that the restore does not run for ages.
QList<int> storedEntryIndexes(const QVariantMap &map, const QString &countKey,
                              const QString &prefix);

} // namespace Internal
} // namespace ProjectExplorer
