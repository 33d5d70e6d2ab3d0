/*
 * Lets the user choose, add, clone, rename and remove the build configurations of one target, and
 * shows the settings of the active one. A choice is not applied to the panel directly: it goes to
 * the SessionManager, and the sections are rebuilt once the target reports
 * activeBuildConfigurationChanged, so a switch made elsewhere takes the same path. The Add menu is
 * filled from build descriptions that the panel owns and must keep alive as long as a menu action
 * or a running set-up uses them. Prompts and message boxes run nested event loops, which is why
 * guarded pointers are held across them.
 */
#include "buildsettingspropertiespage.h"

#include "buildconfiguration.h"
#include "buildconfigurationmodel.h"
#include "buildinfo.h"
#include "buildmanager.h"
#include "buildstepspage.h"
#include "namedwidget.h"
#include "openprojects.h"
#include "project.h"
#include "projectexplorerconstants.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/icore.h>
#include <utils/orbassert.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

// Enlarges the label's present font by a fifth, so 10 pt becomes 12 pt. The factor applies to
// whatever is set already: a second call on the same label would give 14.4 pt.
static void scaleFont(QLabel *label, bool bold)
{
    QFont f = label->font();
    if (bold)
        f.setWeight(75);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
}

BuildSettingsWidget::BuildSettingsWidget(Target *target)
    : m_target(target)
{
    Q_ASSERT(m_target);

    auto vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);

    // Without a factory for the target the panel ends at this label. The chooser, the buttons and
    // the model stay null and no signal is connected, so none of the slots that use them can be
    // reached.
    if (!IBuildConfigurationFactory::find(m_target)) {
        auto noSettingsLabel = new QLabel(this);
        noSettingsLabel->setText(tr("No build settings available"));
        scaleFont(noSettingsLabel, false);
        vbox->addWidget(noSettingsLabel);
        return;
    }

    auto hbox = new QHBoxLayout;
    hbox->setContentsMargins(0, 0, 0, 0);
    hbox->addWidget(new QLabel(tr("Edit build configuration:"), this));
    m_buildConfigurationComboBox = new QComboBox(this);
    m_buildConfigurationComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_buildConfigurationModel = new BuildConfigurationModel(m_target, this);
    m_buildConfigurationComboBox->setModel(m_buildConfigurationModel);
    hbox->addWidget(m_buildConfigurationComboBox);

    m_addButton = new QPushButton(this);
    m_addButton->setText(tr("Add"));
    m_addButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hbox->addWidget(m_addButton);
    m_addButtonMenu = new QMenu(this);
    m_addButton->setMenu(m_addButtonMenu);

    m_removeButton = new QPushButton(this);
    m_removeButton->setText(tr("Remove"));
    m_removeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hbox->addWidget(m_removeButton);

    m_renameButton = new QPushButton(this);
    m_renameButton->setText(tr("Rename..."));
    m_renameButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hbox->addWidget(m_renameButton);

    hbox->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed));
    vbox->addLayout(hbox);

    // The chooser is set to the active configuration before its signal is connected below;
    // otherwise merely opening the panel would send an activation request to the SessionManager.
    m_buildConfiguration = m_target->activeBuildConfiguration();
    m_buildConfigurationComboBox->setCurrentIndex(
                m_buildConfigurationModel->modelIndexOf(m_buildConfiguration).row());

    updateAddButtonMenu();
    updateBuildSettings();

    // QComboBox overloads this signal in Qt 5; the cast picks the variant that carries the row.
    connect(m_buildConfigurationComboBox,
            static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged),
            this, &BuildSettingsWidget::currentIndexChanged);
    // The chooser moves off a removed row by itself; which configuration
    // becomes active then is the target's choice.
    connect(m_buildConfigurationModel, &QAbstractItemModel::rowsAboutToBeRemoved,
            this, [this] { m_chooserLosingRow = true; });
    // Slots run in the order they were connected. The combo box attached itself to the model in
    // setModel() above, so it reacts to the removal, and may emit currentIndexChanged, while the
    // flag is still set.
    connect(m_buildConfigurationModel, &QAbstractItemModel::rowsRemoved,
            this, [this] { m_chooserLosingRow = false; });
    connect(m_removeButton, &QAbstractButton::clicked,
            this, static_cast<void (BuildSettingsWidget::*)()>(
                &BuildSettingsWidget::deleteConfiguration));
    connect(m_renameButton, &QAbstractButton::clicked,
            this, &BuildSettingsWidget::renameConfiguration);
    connect(m_target, &Target::activeBuildConfigurationChanged,
            this, &BuildSettingsWidget::updateActiveConfiguration);
    connect(m_target, &Target::kitChanged, this, &BuildSettingsWidget::updateAddButtonMenu);
}

BuildSettingsWidget::~BuildSettingsWidget()
{
    // The descriptions have no parent object and are freed by hand. The retired list has entries
    // here only if the panel is destroyed while addConfigurationFromSetup() is still running.
    removeSubWidgets();
    qDeleteAll(m_builds);
    qDeleteAll(m_retiredBuilds);
}

void BuildSettingsWidget::addConfigurationFromSetup(BuildInfo *info)
{
    // The prompt runs its own event loop and adding reaches other code: the
    // menu may be rebuilt meanwhile (the chosen description is kept until the
    // end) or the panel deleted (and the description with it).
    const QPointer<BuildSettingsWidget> self(this);
    // Makes updateAddButtonMenu() move replaced descriptions to the retired list instead of
    // deleting them, info possibly among them.
    m_keepBuilds = true;
    addConfigurationFromKeptSetup(info);
    // If the panel is gone, its destructor has freed both lists, and no member may be touched any
    // more.
    if (!self)
        return;
    m_keepBuilds = false;
    qDeleteAll(m_retiredBuilds);
    m_retiredBuilds.clear();
}

// Prompts only if the description has no name. The answer is written into the description because
// create() reads its input from there, and the original name is put back after the configuration
// is added. An entry without a name therefore asks again next time, rather than reusing the last
// answer.
void BuildSettingsWidget::addConfigurationFromKeptSetup(BuildInfo *info)
{
    const QPointer<BuildSettingsWidget> self(this);
    const QString originalDisplayName = info->displayName;

    if (info->displayName.isEmpty()) {
        bool ok = false;
        const QString name = QInputDialog::getText(Core::ICore::mainWindow(),
                                                   tr("New Configuration"),
                                                   tr("New configuration name:"),
                                                   QLineEdit::Normal, QString(), &ok).trimmed();
        if (!self)
            return;
        info->displayName = name;
        if (!ok || name.isEmpty())
            return;
    }

    BuildConfiguration *bc = info->factory()->create(m_target, info);
    if (!bc)
        return;
    // The target has to hold the configuration before it can be made the active one.
    m_target->addBuildConfiguration(bc);
    SessionManager::setActiveBuildConfiguration(m_target, bc, SetActive::Cascade);
    // The description belongs to the panel, so it may be written to only while the panel exists.
    if (self)
        info->displayName = originalDisplayName;
}

void BuildSettingsWidget::updateAddButtonMenu()
{
    // Clearing comes first: the old actions hold plain pointers to the descriptions that are
    // released or retired next.
    m_addButtonMenu->clear();
    if (m_keepBuilds)
        m_retiredBuilds += m_builds;
    else
        qDeleteAll(m_builds);
    m_builds.clear();

    if (m_target->activeBuildConfiguration()) {
        m_addButtonMenu->addAction(tr("&Clone Selected"),
                                   this, &BuildSettingsWidget::cloneConfiguration);
    }
    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(m_target);
    if (!factory)
        return;
    // The panel takes over the returned descriptions. Each stays valid for its action, since the
    // list is replaced only after the menu has been cleared.
    m_builds = factory->availableBuilds(m_target);
    for (BuildInfo *info : qAsConst(m_builds)) {
        QAction *action = m_addButtonMenu->addAction(info->typeName);
        connect(action, &QAction::triggered, this, [this, info] {
            addConfigurationFromSetup(info);
        });
    }
}

// Deleting a widget also takes it out of the layout. The lists are emptied as well, because both
// the next rebuild and the destructor come through here and would otherwise delete the same
// objects twice.
void BuildSettingsWidget::removeSubWidgets()
{
    qDeleteAll(m_subWidgets);
    m_subWidgets.clear();
    qDeleteAll(m_labels);
    m_labels.clear();
}

// Puts a heading and the widget below it at the end of the panel. The layout makes the panel the
// widget's parent, and the lists remember both for removeSubWidgets(). The heading follows later
// name changes of the widget.
void BuildSettingsWidget::appendSubWidget(NamedWidget *widget)
{
    widget->setContentsMargins(0, 10, 0, 0);

    auto label = new QLabel(this);
    // Names may come from the configuration's stored data.
    label->setTextFormat(Qt::PlainText);
    label->setText(widget->displayName());
    connect(widget, &NamedWidget::displayNameChanged, label, &QLabel::setText);
    scaleFont(label, true);
    label->setContentsMargins(0, 10, 0, 0);

    layout()->addWidget(label);
    layout()->addWidget(widget);

    m_labels.append(label);
    m_subWidgets.append(widget);
}

void BuildSettingsWidget::updateBuildSettings()
{
    removeSubWidgets();

    const int count = m_target->buildConfigurations().size();
    // The last configuration cannot be removed but can be renamed: with one configuration only
    // Rename is enabled, with none neither button is.
    m_removeButton->setEnabled(count > 1);
    m_renameButton->setEnabled(count > 0);

    if (!m_buildConfiguration)
        return;

    // The general widget is optional, while the build and clean step pages are added for each
    // configuration. The order of these calls is the order on screen.
    if (NamedWidget *generalConfigWidget = m_buildConfiguration->createConfigWidget())
        appendSubWidget(generalConfigWidget);
    appendSubWidget(new BuildStepsPage(m_buildConfiguration, Constants::BUILDSTEPS_BUILD));
    appendSubWidget(new BuildStepsPage(m_buildConfiguration, Constants::BUILDSTEPS_CLEAN));
    for (NamedWidget *subConfigWidget : m_buildConfiguration->createSubConfigWidgets())
        appendSubWidget(subConfigWidget);
}

// Only requests the activation; the sections change when the target's signal arrives. This also
// runs when updateActiveConfiguration() moves the chooser, and then it names the configuration
// that is active already.
void BuildSettingsWidget::currentIndexChanged(int index)
{
    if (m_chooserLosingRow)
        return;
    BuildConfiguration *bc = m_buildConfigurationModel->configurationAt(index);
    SessionManager::setActiveBuildConfiguration(m_target, bc, SetActive::Cascade);
}

void BuildSettingsWidget::updateActiveConfiguration()
{
    if (!m_buildConfiguration || m_buildConfiguration == m_target->activeBuildConfiguration())
        return;

    // Stored before the chooser moves, since setCurrentIndex() re-enters currentIndexChanged(). If
    // that led back here, the comparison above would end the round trip.
    m_buildConfiguration = m_target->activeBuildConfiguration();
    m_buildConfigurationComboBox->setCurrentIndex(
                m_buildConfigurationModel->modelIndexOf(m_buildConfiguration).row());
    updateBuildSettings();
}

void BuildSettingsWidget::cloneConfiguration()
{
    if (!m_buildConfiguration)
        return;
    IBuildConfigurationFactory *factory = IBuildConfigurationFactory::find(m_target);
    if (!factory)
        return;

    // The prompt runs its own event loop: the source or the panel may go away.
    const QPointer<BuildConfiguration> source(m_buildConfiguration);
    const QPointer<BuildSettingsWidget> self(this);
    const QString answer = QInputDialog::getText(this, tr("Clone Configuration"),
                                                 tr("New configuration name:"));
    if (!self || !source)
        return;
    // A cancelled prompt returns an empty string, so cancelling and entering only blanks both end
    // at the check below.
    const QString name = makeDistinctName(answer, source);
    if (name.isEmpty())
        return;

    BuildConfiguration *bc = factory->clone(m_target, source);
    if (!bc)
        return;

    // Named before it is added, so whatever reacts to the addition already sees the chosen name.
    bc->setDisplayName(name);
    m_target->addBuildConfiguration(bc);
    SessionManager::setActiveBuildConfiguration(m_target, bc, SetActive::Cascade);
}

void BuildSettingsWidget::deleteConfiguration()
{
    deleteConfiguration(m_buildConfiguration);
}

void BuildSettingsWidget::deleteConfiguration(BuildConfiguration *deleteConfiguration)
{
    // The same limit that updateBuildSettings() applies to the Remove button, checked here again
    // before anything is asked.
    if (!deleteConfiguration || m_target->buildConfigurations().size() <= 1)
        return;

    // The boxes run their own event loops: the configuration or the panel may
    // go away meanwhile.
    const QPointer<BuildConfiguration> toDelete(deleteConfiguration);
    const QPointer<BuildSettingsWidget> self(this);

    // The title takes the plain name and the rich-text body the escaped one. For a configuration
    // called "a<b" the body receives "a&lt;b", which is displayed as "a<b" instead of being read
    // as markup.
    const QString plainName = deleteConfiguration->displayName();
    const QString name = plainName.toHtmlEscaped();
    if (BuildManager::isBuilding(deleteConfiguration)) {
        if (!confirmCancelBuild(tr("Remove Build Configuration %1?").arg(plainName),
                                tr("The build configuration <b>%1</b> is currently being built.")
                                        .arg(name),
                                tr("Do you want to cancel the build process and remove the "
                                   "Build Configuration anyway?"),
                                tr("Cancel Build && Remove Build Configuration"),
                                tr("Do Not Remove"), Qt::RichText)) {
            return;
        }
        // The build is cancelled before the configuration it works on is removed.
        BuildManager::cancel();
    } else {
        if (!confirmRemoval(this, tr("Remove Build Configuration?"),
                            tr("Do you really want to delete build configuration <b>%1</b>?")
                                    .arg(name))) {
            return;
        }
    }

    // Either may have vanished while a box was open or while the build was being cancelled.
    if (!self || !toDelete)
        return;
    m_target->removeBuildConfiguration(toDelete);
}

void BuildSettingsWidget::renameConfiguration()
{
    ORB_ASSERT(m_buildConfiguration, return);
    // The prompt runs its own event loop: what it names may change meanwhile.
    const QPointer<BuildConfiguration> bc(m_buildConfiguration);
    bool ok = false;
    QString name = QInputDialog::getText(
                this, tr("Rename..."),
                tr("New name for build configuration <b>%1</b>:")
                        .arg(bc->displayName().toHtmlEscaped()),
                QLineEdit::Normal, bc->displayName(), &ok);
    if (!ok || !bc)
        return;

    // Works on the configuration the prompt named, even if another one has become active in the
    // meantime.
    name = makeDistinctName(name, bc);
    if (name.isEmpty())
        return;
    bc->setDisplayName(name);
}

// Returns an empty string for a blank name, which callers take as a request to do nothing. The
// name of own is left out of the comparison, so with "Debug" and "Release" present, renaming
// "Debug" to " Debug " yields plain "Debug", whereas "Release" is checked against the existing
// "Release".
QString BuildSettingsWidget::makeDistinctName(const QString &name,
                                              const BuildConfiguration *own) const
{
    const QString result = name.trimmed();
    if (result.isEmpty())
        return result;

    QStringList usedNames;
    for (BuildConfiguration *bc : m_target->buildConfigurations()) {
        if (bc != own)
            usedNames << bc->displayName();
    }
    return Project::makeUnique(result, usedNames);
}

} // namespace Internal
} // namespace ProjectExplorer
