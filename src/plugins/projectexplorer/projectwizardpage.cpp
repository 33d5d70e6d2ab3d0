#include "projectwizardpage.h"

#include "project.h"
#include "projectnode.h"
#include "sessionmanager.h"

#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>
#include <utils/orbassert.h>
#include <utils/stringutils.h>

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>

namespace ProjectExplorer::Internal {

ProjectWizardPage::ProjectWizardPage(QWidget *parent)
    : QWizardPage(parent)
    , m_projectComboBox(new QComboBox(this))
    , m_vcsComboBox(new QComboBox(this))
    , m_filesLabel(new QLabel(this))
{
    setTitle(tr("Project Management"));
    auto layout = new QFormLayout(this);
    layout->addRow(tr("Add to &project:"), m_projectComboBox);
    layout->addRow(tr("Add to &version control:"), m_vcsComboBox);
    layout->addRow(m_filesLabel);
    m_filesLabel->setTextFormat(Qt::PlainText);
}

void ProjectWizardPage::setFiles(const QStringList &files)
{
    m_commonDirectory = files.size() == 1 ? QFileInfo(files.first()).absolutePath()
                                          : Utils::commonPath(files);
    QStringList lines;
    lines << tr("Files to be added in %1:").arg(QDir::toNativeSeparators(m_commonDirectory));
    const QDir common(m_commonDirectory);
    for (const QString &file : files)
        lines << QDir::toNativeSeparators(common.relativeFilePath(file));
    m_filesLabel->setText(lines.join(QLatin1Char('\n')));
}

static void collectProjectNodes(ProjectNode *node, ProjectAction action,
                                QList<FolderNode *> *nodes)
{
    if (node->supportedActions(node).contains(action))
        nodes->append(node);
    for (ProjectNode *subProject : node->subProjectNodes())
        collectProjectNodes(subProject, action, nodes);
}

void ProjectWizardPage::initializeProjectTree(Node *context, const QStringList &paths,
                                              Core::IWizardFactory::WizardKind kind,
                                              ProjectAction action)
{
    Q_UNUSED(paths)
    Q_UNUSED(kind)
    m_projectNodes.clear();
    for (Project *project : SessionManager::projects()) {
        if (ProjectNode *root = project->rootProjectNode())
            collectProjectNodes(root, action, &m_projectNodes);
    }
    m_projectComboBox->clear();
    m_projectComboBox->addItem(tr("<None>"));
    for (FolderNode *node : qAsConst(m_projectNodes))
        m_projectComboBox->addItem(node->displayName(), node->path().toUserOutput());
    // The node the wizard was started from, else its project.
    int preferred = -1;
    if (context) {
        preferred = m_projectNodes.indexOf(context->asFolderNode());
        if (preferred < 0)
            preferred = m_projectNodes.indexOf(context->projectNode());
    }
    m_projectComboBox->setCurrentIndex(preferred + 1);
}

void ProjectWizardPage::initializeVersionControls()
{
    m_versionControls.clear();
    m_vcsComboBox->clear();
    m_vcsComboBox->addItem(tr("<None>"));
    Core::IVersionControl *managing = m_commonDirectory.isEmpty()
            ? nullptr : Core::VcsManager::findVersionControlForDirectory(m_commonDirectory);
    if (managing) {
        m_versionControls << managing;
    } else {
        for (Core::IVersionControl *vc : Core::VcsManager::versionControls()) {
            if (vc->supportsOperation(Core::IVersionControl::CreateRepositoryOperation))
                m_versionControls << vc;
        }
    }
    for (Core::IVersionControl *vc : qAsConst(m_versionControls))
        m_vcsComboBox->addItem(vc->displayName());
    m_vcsComboBox->setCurrentIndex(managing ? 1 : 0);
}

FolderNode *ProjectWizardPage::currentNode() const
{
    return m_projectNodes.value(m_projectComboBox->currentIndex() - 1);
}

bool ProjectWizardPage::runVersionControl(const QList<Core::GeneratedFile> &files,
                                          QString *errorMessage)
{
    Core::IVersionControl *vc = m_versionControls.value(m_vcsComboBox->currentIndex() - 1);
    if (!vc)
        return true;
    ORB_ASSERT(!m_commonDirectory.isEmpty(), return false);
    if (!vc->managesDirectory(m_commonDirectory)) {
        if (!vc->vcsCreateRepository(m_commonDirectory)) {
            *errorMessage = tr("A version control system repository could not be created in "
                               "\"%1\".").arg(m_commonDirectory);
            return false;
        }
    }
    if (vc->supportsOperation(Core::IVersionControl::AddOperation)) {
        for (const Core::GeneratedFile &file : files) {
            if (!vc->vcsAdd(file.path())) {
                *errorMessage = tr("Failed to add \"%1\" to the version control system.")
                        .arg(file.path());
                return false;
            }
        }
    }
    return true;
}

} // namespace ProjectExplorer::Internal
