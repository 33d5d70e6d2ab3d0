/*
 * Declares the abstract base for run environments: subclasses supply the possible bases and the
 * base environment, while this class stores the choice and the user's changes.
 */
#pragma once

#include "runconfiguration.h"

#include <utils/environment.h>

namespace ProjectExplorer {

// The run environment: a base chosen by number, then the user's changes.
class EnvironmentAspect : public IRunConfigurationAspect
{
    Q_OBJECT

public:
    RunConfigWidget *createConfigurationWidget() override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    // Must not be empty, and its numbers must not be negative, since -1 stands for "not chosen
    // yet". The first entry is the default.
    virtual QList<int> possibleBaseEnvironments() const = 0;
    virtual QString baseEnvironmentDisplayName(int base) const = 0;
    virtual Utils::Environment baseEnvironment() const = 0;
    virtual Utils::Environment environment() const;

    // Picks the first possible base on first use.
    int currentBase() const;
    void setCurrentBase(int base);

    QList<Utils::EnvironmentItem> userEnvironmentChanges() const { return m_changes; }
    void setUserEnvironmentChanges(const QList<Utils::EnvironmentItem> &diff);

signals:
    void baseEnvironmentChanged();
    void userEnvironmentChangesChanged(const QList<Utils::EnvironmentItem> &diff);
    void environmentChanged();

protected:
    explicit EnvironmentAspect(RunConfiguration *rc);

private:
    // Mutable because the const currentBase() fills it in on first use.
    mutable int m_base = -1;
    QList<Utils::EnvironmentItem> m_changes;
};

} // namespace ProjectExplorer
