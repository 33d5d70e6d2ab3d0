/*
 * Offers the choice of kits for a project that requires configuration, then either applies it or
 * drops the project. The constructor builds the setup page and the two buttons and connects them
 * last. done() writes the chosen kits to the project and moves on to the Edit mode, while cancel()
 * unloads the project. Signals of the page drive the button state, and signals of the kit manager
 * keep the note about the default kit current. registerConfigureProjectPanel() makes the panel
 * known to the Projects mode.
 */
#include "unconfiguredprojectpanel.h"

#include "kit.h"
#include "kitmanager.h"
#include "panelfactory.h"
#include "panelswidget.h"
#include "project.h"
#include "projectexplorerplugin.h"
#include "projectsettingspanels.h"
#include "projectsmode.h"
#include "sessionmanager.h"
#include "targetsetuppage.h"

#include <core/modemanager.h>
#include <utils/fileutils.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

TargetSetupPageWrapper::TargetSetupPageWrapper(Project *project)
    : m_project(project)
{
    auto layout = new QVBoxLayout;
    layout->setMargin(0);
    setLayout(layout);

    m_targetSetupPage = new TargetSetupPage(this);
    m_targetSetupPage->setBuildImporter(project->createBuildImporter());
    // The Projects mode scrolls the whole panel.
    m_targetSetupPage->setScrollAreaUsed(false);
    m_targetSetupPage->setProjectFilePath(project->projectFilePath().toString());
    m_targetSetupPage->setRequiredKitPredicate(project->requiredKitPredicate());
    m_targetSetupPage->setPreferredKitPredicate(project->preferredKitPredicate());
    // No QWizard drives this page, so the call a wizard would make before showing it is made here,
    // once path, importer and predicates are set.
    m_targetSetupPage->initializePage();
    m_targetSetupPage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needs m_targetSetupPage, just as completeChanged() further down needs m_configureButton;
    // neither call can move above the creation of its widget.
    updateNoteText();

    layout->addWidget(m_targetSetupPage);

    auto hbox = new QHBoxLayout;
    layout->addLayout(hbox);
    layout->setMargin(0);
    hbox->addStretch();

    auto box = new QDialogButtonBox(this);
    m_configureButton = new QPushButton(this);
    m_configureButton->setText(tr("Configure Project"));
    box->addButton(m_configureButton, QDialogButtonBox::AcceptRole);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setText(tr("Cancel"));
    box->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    hbox->addWidget(box);

    layout->addStretch(10);

    // Sets the button's first state, since the signal connected below reports only later changes.
    completeChanged();

    connect(m_configureButton, &QAbstractButton::clicked, this, &TargetSetupPageWrapper::done);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &TargetSetupPageWrapper::cancel);
    connect(m_targetSetupPage, &QWizardPage::completeChanged,
            this, &TargetSetupPageWrapper::completeChanged);
    KitManager *km = KitManager::instance();
    connect(km, &KitManager::defaultkitChanged, this, &TargetSetupPageWrapper::updateNoteText);
    connect(km, &KitManager::kitUpdated, this, &TargetSetupPageWrapper::kitUpdated);
}

void TargetSetupPageWrapper::kitUpdated(Kit *k)
{
    // The note names no kit but the default one, so changes to other kits are ignored.
    if (k == KitManager::defaultKit())
        updateNoteText();
}

void TargetSetupPageWrapper::updateNoteText()
{
    Kit *k = KitManager::defaultKit();

    // The note is HTML, so names are escaped to show characters such as < literally.
    const QString projectName = m_project->displayName().toHtmlEscaped();
    QString text;
    bool showHint = false;
    if (!k) {
        text = tr("The project <b>%1</b> is not yet configured.<br/>"
                  "Vortane cannot parse the project, because no kit has been set up.")
                .arg(projectName);
        showHint = true;
    } else if (k->isValid()) {
        // arg() with two strings fills both places in one go, so a project name that contains %2
        // is not replaced by the kit's name.
        text = tr("The project <b>%1</b> is not yet configured.<br/>"
                  "Vortane uses the kit <b>%2</b> to parse the project.")
                .arg(projectName, k->displayName().toHtmlEscaped());
        showHint = false;
    } else {
        text = tr("The project <b>%1</b> is not yet configured.<br/>"
                  "Vortane uses the <b>invalid</b> kit <b>%2</b> to parse the project.")
                .arg(projectName, k->displayName().toHtmlEscaped());
        showHint = true;
    }

    m_targetSetupPage->setNoteText(text);
    m_targetSetupPage->setOptionsHintForced(showHint);
}

void TargetSetupPageWrapper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->accept();
        // Like the disabled button: without a checked kit there is nothing to apply.
        if (m_targetSetupPage->isComplete())
            done();
    }
}

void TargetSetupPageWrapper::keyReleaseEvent(QKeyEvent *event)
{
    // Consumes the release as well as the press, so that it does not travel on to a parent widget.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        event->accept();
}

void TargetSetupPageWrapper::cancel()
{
    // The project must not be used after this call. The mode changes only when no other project is
    // left.
    ProjectExplorerPlugin::unloadProject(m_project);
    if (!SessionManager::hasProjects())
        Core::ModeManager::activateMode("Welcome");
}

void TargetSetupPageWrapper::done()
{
    m_targetSetupPage->applyToProject(m_project);
    // The rebuild may delete this panel: nothing below may touch its members.
    updateProjectPanels(m_project);
    Core::ModeManager::activateMode("Edit");
}

void TargetSetupPageWrapper::completeChanged()
{
    m_configureButton->setEnabled(m_targetSetupPage->isComplete());
}

void registerConfigureProjectPanel()
{
    auto panelFactory = new PanelFactory;
    panelFactory->setPriority(-10);
    panelFactory->setDisplayName(
                QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin",
                                            "Configure Project"));
    panelFactory->setSupportsFunction([](Project *project) {
        return project->requiresConfiguration();
    });
    // The lambda outlives this function, so it captures its own copy of the name.
    const QString displayName = panelFactory->displayName();
    panelFactory->setWidgetFunction([displayName](Project *project) {
        return createPanelPage(displayName,
                               QLatin1String(":/projectexplorer/images/unconfigured.png"),
                               new TargetSetupPageWrapper(project));
    });
    PanelFactory::registerFactory(panelFactory);
}

} // namespace Internal
} // namespace ProjectExplorer
