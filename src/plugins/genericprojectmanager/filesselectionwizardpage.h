#pragma once

#include <QWizardPage>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
QT_END_NAMESPACE

namespace ProjectExplorer { class SelectableFilesModel; }

namespace GenericProjectManager::Internal {

class GenericProjectWizardDialog;

// Scans the chosen directory anew on every entry and lets the user check the
// files of the project; complete only once the current scan has finished.
class FilesSelectionWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit FilesSelectionWizardPage(GenericProjectWizardDialog *genericProjectWizard,
                                      QWidget *parent = nullptr);

    bool isComplete() const override;
    void initializePage() override;
    void cleanupPage() override;

    QStringList selectedFiles() const;
    QStringList selectedPaths() const;

private slots:
    void applyFilter();
    void parsingProgress(const QString &text);
    void parsingFinished();

private:
    void setFilterControlsVisible(bool visible);

    GenericProjectWizardDialog *m_genericProjectWizardDialog;
    ProjectExplorer::SelectableFilesModel *m_model = nullptr;
    bool m_finished = false;

    QLabel *m_showFilesFilterLabel;
    QLineEdit *m_showFilesFilterEdit;
    QLabel *m_hideFilesFilterLabel;
    QLineEdit *m_hideFilesFilterEdit;
    QPushButton *m_applyFilterButton;
    QTreeView *m_view;
    QLabel *m_label;
};

} // namespace GenericProjectManager::Internal
