/*
 * Declares three aspects of a run configuration: its arguments, its choice of a terminal and its
 * working directory. Each keeps its value in a plain member, is given a settings key at
 * construction and overrides fromMap() and toMap() for storage. Each can also put an editor into a
 * form layout through addToConfigurationLayout(). The editor is held by a QPointer, so the value
 * lives apart from the widget and can be read when no editor exists.
 */
#pragma once

#include "applicationlauncher.h"
#include "runconfiguration.h"

#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QPointer>

#include <QCheckBox>

QT_BEGIN_NAMESPACE
class QFormLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {

// The program's arguments as typed; macros are expanded on use.
class ArgumentsAspect : public IRunConfigurationAspect
{
    Q_OBJECT

public:
    ArgumentsAspect(RunConfiguration *rc, const QString &key,
                    const QString &arguments = QString());

    ArgumentsAspect *create(RunConfiguration *runConfig) const override;
    ArgumentsAspect *clone(RunConfiguration *runConfig) const override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    void addToConfigurationLayout(QWidget *parent, QFormLayout *layout);

    QString arguments() const;
    // Hands back the member untouched, with its macros still in it, as an editor has to show it.
    QString unexpandedArguments() const { return m_arguments; }
    void setArguments(const QString &arguments);

signals:
    void argumentsChanged(const QString &arguments);

private:
    QString m_arguments;
    QString m_key;
    // Turns null by itself when the edit is destroyed, so it has to be tested before use.
    QPointer<Utils::FancyLineEdit> m_lineEdit;
};

// Whether the program runs in a terminal; stored only once the user chose.
class TerminalAspect : public IRunConfigurationAspect
{
    Q_OBJECT

public:
    TerminalAspect(RunConfiguration *rc, const QString &key, bool useTerminal = false,
                   bool isUserSet = false);

    TerminalAspect *create(RunConfiguration *runConfig) const override;
    TerminalAspect *clone(RunConfiguration *runConfig) const override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    void addToConfigurationLayout(QWidget *parent, QFormLayout *layout);

    bool useTerminal() const { return m_useTerminal; }
    void setUseTerminal(bool useTerminal);
    bool isUserSet() const { return m_userSet; }
    ApplicationLauncher::Mode runMode() const;
    void setRunMode(ApplicationLauncher::Mode runMode);

signals:
    void useTerminalChanged(bool);

private:
    // Neither flag has an initializer here, so the constructor must set both.
    bool m_useTerminal;
    // Tells a value the user chose apart from a default, which may be true as well as false.
    bool m_userSet;
    QPointer<QCheckBox> m_checkBox;
    QString m_key;
};

// The directory the program starts in; empty text means the default.
class WorkingDirectoryAspect : public IRunConfigurationAspect
{
    Q_OBJECT

public:
    WorkingDirectoryAspect(RunConfiguration *runConfig, const QString &key);

    WorkingDirectoryAspect *create(RunConfiguration *runConfig) const override;
    WorkingDirectoryAspect *clone(RunConfiguration *runConfig) const override;
    void fromMap(const QVariantMap &map) override;
    void toMap(QVariantMap &map) const override;

    void addToConfigurationLayout(QWidget *parent, QFormLayout *layout);

    // Expanded with the run environment, then with the macros; no widget needed.
    QString workingDirectory() const;
    QString unexpandedWorkingDirectory() const { return m_workingDirectory; }
    // Stores the text and nothing else: no signal is emitted and an open chooser is not updated.
    void setWorkingDirectory(const QString &directory) { m_workingDirectory = directory; }
    QString defaultWorkingDirectory() const { return m_defaultWorkingDirectory; }
    void setDefaultWorkingDirectory(const QString &defaultWorkingDirectory);
    // Null as long as no chooser exists and again once it has been destroyed; the aspect does not
    // keep it alive.
    Utils::PathChooser *pathChooser() const { return m_chooser.data(); }

private:
    QString keyForDefaultWd() const;

    QString m_workingDirectory;
    QString m_defaultWorkingDirectory;
    QPointer<Utils::PathChooser> m_chooser;
    QString m_key;
};

} // namespace ProjectExplorer
