#pragma once

#include "node.h"

#include <core/generatedfile.h>
#include <core/iwizardfactory.h>
#include <utils/wizardpage.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
QT_END_NAMESPACE

namespace Core { class IVersionControl; }
namespace Utils {
class TreeModel;
class TreeViewComboBox;
} // namespace Utils

namespace ProjectExplorer {

class FolderNode;

namespace Internal {

class AddNewTree;

// The "Summary" page of the file and project wizards: the files to be
// created, the project node that takes them and the version control that
// gets them.
class ProjectWizardPage : public Utils::WizardPage
{
    Q_OBJECT

public:
    explicit ProjectWizardPage(QWidget *parent = nullptr);
    ~ProjectWizardPage() override;

    void setFiles(const QStringList &files);
    // Offers the nodes that can take the paths (the new project file for a
    // project wizard) and chooses the best of them.
    void buildProjectTree(Node *context, const QStringList &paths,
                          Core::IWizardFactory::WizardKind kind, ProjectAction action);

    FolderNode *currentNode() const;
    bool applyVersionControl(const QList<Core::GeneratedFile> &files, QString *errorMessage);

signals:
    void projectNodeChanged();
    void versionControlChanged(int index);

public slots:
    void initializeVersionControls();
    void setProjectUiVisible(bool visible);

private slots:
    void projectChanged(int index);
    void manageVcs();
    void hideVersionControlUiElements();

private:
    void setModel(Utils::TreeModel *model);
    bool expandTree(const QModelIndex &index);
    void selectTreeItem(AddNewTree *item);
    void setSubProjectMode(bool subProject);
    void setAdditionalInfo(const QString &text);

    QLabel *m_projectLabel;
    Utils::TreeViewComboBox *m_projectComboBox;
    QLabel *m_additionalInfo;
    QLabel *m_addToVersionControlLabel;
    QComboBox *m_addToVersionControlComboBox;
    QPushButton *m_vcsManageButton;
    QLabel *m_filesLabel;

    Utils::TreeModel *m_model = nullptr;
    QList<Core::IVersionControl *> m_activeVersionControls;  // the choices after "<None>"
    QString m_commonDirectory;
    bool m_repositoryExists = false;
};

} // namespace Internal
} // namespace ProjectExplorer
