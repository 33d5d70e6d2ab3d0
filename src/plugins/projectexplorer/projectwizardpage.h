#pragma once

#include "node.h"

#include <core/generatedfile.h>
#include <core/iwizardfactory.h>

#include <QList>
#include <QWizardPage>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
QT_END_NAMESPACE

namespace Core { class IVersionControl; }

namespace ProjectExplorer {

class FolderNode;

namespace Internal {

// The last page of the file and project wizards: the project node that the
// new files join and the version control that gets them.
class ProjectWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ProjectWizardPage(QWidget *parent = nullptr);

    void setFiles(const QStringList &files);
    void initializeProjectTree(Node *context, const QStringList &paths,
                               Core::IWizardFactory::WizardKind kind, ProjectAction action);
    void initializeVersionControls();

    FolderNode *currentNode() const;
    bool runVersionControl(const QList<Core::GeneratedFile> &files, QString *errorMessage);

private:
    QComboBox *m_projectComboBox;
    QComboBox *m_vcsComboBox;
    QLabel *m_filesLabel;
    QList<FolderNode *> m_projectNodes;  // parallel to the choices after "<None>"
    QList<Core::IVersionControl *> m_versionControls;
    QString m_commonDirectory;
};

} // namespace Internal
} // namespace ProjectExplorer
