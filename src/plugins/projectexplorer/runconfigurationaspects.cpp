#include "runconfigurationaspects.h"

#include "environmentaspect.h"

#include <utils/fancylineedit.h>
#include <utils/macroexpander.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace ProjectExplorer {

ArgumentsAspect::ArgumentsAspect(RunConfiguration *rc, const QString &key,
                                 const QString &arguments)
    : IRunConfigurationAspect(rc), m_arguments(arguments), m_key(key)
{
    setDisplayName(tr("Arguments"));
    setId("ArgumentsAspect");
}

ArgumentsAspect *ArgumentsAspect::create(RunConfiguration *runConfig) const
{
    return new ArgumentsAspect(runConfig, m_key);
}

ArgumentsAspect *ArgumentsAspect::clone(RunConfiguration *runConfig) const
{
    return new ArgumentsAspect(runConfig, m_key, m_arguments);
}

void ArgumentsAspect::fromMap(const QVariantMap &map)
{
    m_arguments = map.value(m_key).toString();
}

void ArgumentsAspect::toMap(QVariantMap &map) const
{
    map.insert(m_key, m_arguments);
}

QString ArgumentsAspect::arguments() const
{
    return runConfiguration()->macroExpander()->expandProcessArgs(m_arguments);
}

void ArgumentsAspect::setArguments(const QString &arguments)
{
    if (arguments != m_arguments) {
        m_arguments = arguments;
        emit argumentsChanged(arguments);
    }
    if (m_lineEdit && m_lineEdit->text() != arguments)
        m_lineEdit->setText(arguments);
}

void ArgumentsAspect::addToConfigurationLayout(QWidget *parent, QFormLayout *layout)
{
    ORB_CHECK(!m_lineEdit);
    m_lineEdit = new Utils::FancyLineEdit(parent);
    m_lineEdit->setHistoryCompleter(m_key, false);
    m_lineEdit->setText(m_arguments);
    connect(m_lineEdit.data(), &QLineEdit::textChanged, this, &ArgumentsAspect::setArguments);
    layout->addRow(tr("Command line arguments:"), m_lineEdit);
}

TerminalAspect::TerminalAspect(RunConfiguration *rc, const QString &key, bool useTerminal,
                               bool isUserSet)
    : IRunConfigurationAspect(rc), m_useTerminal(useTerminal), m_userSet(isUserSet), m_key(key)
{
    setDisplayName(tr("Terminal"));
    setId("TerminalAspect");
}

TerminalAspect *TerminalAspect::create(RunConfiguration *runConfig) const
{
    return new TerminalAspect(runConfig, m_key);
}

TerminalAspect *TerminalAspect::clone(RunConfiguration *runConfig) const
{
    return new TerminalAspect(runConfig, m_key, m_useTerminal, m_userSet);
}

void TerminalAspect::fromMap(const QVariantMap &map)
{
    if (map.contains(m_key)) {
        m_useTerminal = map.value(m_key).toBool();
        m_userSet = true;
    } else {
        m_userSet = false;
    }
}

void TerminalAspect::toMap(QVariantMap &map) const
{
    if (m_userSet)
        map.insert(m_key, m_useTerminal);
}

void TerminalAspect::setUseTerminal(bool useTerminal)
{
    if (m_useTerminal != useTerminal) {
        m_useTerminal = useTerminal;
        emit useTerminalChanged(useTerminal);
    }
    if (m_checkBox)
        m_checkBox->setChecked(m_useTerminal);
}

ApplicationLauncher::Mode TerminalAspect::runMode() const
{
    return m_useTerminal ? ApplicationLauncher::Console : ApplicationLauncher::Gui;
}

void TerminalAspect::setRunMode(ApplicationLauncher::Mode runMode)
{
    setUseTerminal(runMode == ApplicationLauncher::Console);
}

void TerminalAspect::addToConfigurationLayout(QWidget *parent, QFormLayout *layout)
{
    ORB_CHECK(!m_checkBox);
    m_checkBox = new QCheckBox(tr("Run in terminal"), parent);
    m_checkBox->setChecked(m_useTerminal);
    layout->addRow(QString(), m_checkBox);
    connect(m_checkBox.data(), &QAbstractButton::clicked, this, [this] {
        m_userSet = true;
        m_useTerminal = m_checkBox->isChecked();
        emit useTerminalChanged(m_useTerminal);
    });
}

WorkingDirectoryAspect::WorkingDirectoryAspect(RunConfiguration *runConfig, const QString &key)
    : IRunConfigurationAspect(runConfig), m_key(key)
{
    setDisplayName(tr("Working Directory"));
    setId("WorkingDirectoryAspect");
}

WorkingDirectoryAspect *WorkingDirectoryAspect::create(RunConfiguration *runConfig) const
{
    return new WorkingDirectoryAspect(runConfig, m_key);
}

WorkingDirectoryAspect *WorkingDirectoryAspect::clone(RunConfiguration *runConfig) const
{
    auto *aspect = new WorkingDirectoryAspect(runConfig, m_key);
    aspect->m_defaultWorkingDirectory = m_defaultWorkingDirectory;
    aspect->m_workingDirectory = m_workingDirectory;
    return aspect;
}

QString WorkingDirectoryAspect::keyForDefaultWd() const
{
    return m_key + QLatin1String(".default");
}

void WorkingDirectoryAspect::fromMap(const QVariantMap &map)
{
    m_workingDirectory = map.value(m_key).toString();
    m_defaultWorkingDirectory = map.value(keyForDefaultWd()).toString();
}

void WorkingDirectoryAspect::toMap(QVariantMap &map) const
{
    map.insert(m_key, m_workingDirectory);
    map.insert(keyForDefaultWd(), m_defaultWorkingDirectory);
}

void WorkingDirectoryAspect::setDefaultWorkingDirectory(const QString &defaultWorkingDirectory)
{
    m_defaultWorkingDirectory = defaultWorkingDirectory;
    if (m_chooser)
        m_chooser->lineEdit()->setPlaceholderText(defaultWorkingDirectory);
}

QString WorkingDirectoryAspect::workingDirectory() const
{
    if (m_workingDirectory.isEmpty())
        return m_defaultWorkingDirectory;
    // Plain expansion: argument quoting would put quotes into a path with a space.
    QString dir = m_workingDirectory;
    if (auto envAspect = runConfiguration()->extraAspect<EnvironmentAspect>())
        dir = envAspect->environment().expandVariables(dir);
    return runConfiguration()->macroExpander()->expand(dir);
}

void WorkingDirectoryAspect::addToConfigurationLayout(QWidget *parent, QFormLayout *layout)
{
    ORB_CHECK(!m_chooser);
    m_chooser = new Utils::PathChooser(parent);
    m_chooser->setHistoryCompleter(m_key);
    m_chooser->setExpectedKind(Utils::PathChooser::Directory);
    m_chooser->setPromptDialogTitle(tr("Select Working Directory"));
    m_chooser->lineEdit()->setPlaceholderText(m_defaultWorkingDirectory);
    m_chooser->setPath(m_workingDirectory);
    connect(m_chooser.data(), &Utils::PathChooser::rawPathChanged, this,
            [this](const QString &path) { m_workingDirectory = path; });

    auto resetButton = new QToolButton(parent);
    resetButton->setToolTip(tr("Reset to Default"));
    resetButton->setIcon(QIcon(QLatin1String(":/core/images/reset.png")));
    connect(resetButton, &QAbstractButton::clicked, this, [this] { m_chooser->setPath(QString()); });

    if (auto envAspect = runConfiguration()->extraAspect<EnvironmentAspect>()) {
        QPointer<EnvironmentAspect> guard(envAspect);
        auto update = [this, guard] {
            ORB_ASSERT(guard, return);
            ORB_ASSERT(m_chooser, return);
            m_chooser->setEnvironment(guard->environment());
        };
        connect(envAspect, &EnvironmentAspect::environmentChanged, m_chooser.data(), update);
        update();
    }

    auto hbox = new QHBoxLayout;
    hbox->addWidget(m_chooser);
    hbox->addWidget(resetButton);
    layout->addRow(tr("Working directory:"), hbox);
}

} // namespace ProjectExplorer
