#include "filesselectionwizardpage.h"

#include "genericprojectwizarddialog.h"

#include <core/icore.h>
#include <projectexplorer/selectablefilesmodel.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace GenericProjectManager::Internal {

namespace {

// Shared with the project's "Edit Files..." dialog, so that a filter set in
// either place is the default of both.
const char SHOW_FILE_FILTER_KEY[] = "GenericProject/ShowFileFilter";
const char HIDE_FILE_FILTER_KEY[] = "GenericProject/FileFilter";
const char SHOW_FILE_FILTER_DEFAULT[]
    = "*.c; *.cc; *.cpp; *.cp; *.cxx; *.c++; *.h; *.hh; *.hpp; *.hxx;";
const char HIDE_FILE_FILTER_DEFAULT[] = "Makefile*; *.o; *.lo; *.la; *.obj; *~; *.files;"
                                        " *.config; *.orbelin; *.user; *.includes; *.autosave";

} // namespace

FilesSelectionWizardPage::FilesSelectionWizardPage(
        GenericProjectWizardDialog *genericProjectWizard, QWidget *parent)
    : QWizardPage(parent),
      m_genericProjectWizardDialog(genericProjectWizard),
      m_showFilesFilterLabel(new QLabel(tr("Show files matching:"))),
      m_showFilesFilterEdit(new QLineEdit),
      m_hideFilesFilterLabel(new QLabel(tr("Hide files matching:"))),
      m_hideFilesFilterEdit(new QLineEdit),
      m_applyFilterButton(new QPushButton(tr("Apply Filter"))),
      m_view(new QTreeView),
      m_label(new QLabel)
{
    QSettings *settings = Core::ICore::settings();
    m_showFilesFilterEdit->setText(
            settings->value(QLatin1String(SHOW_FILE_FILTER_KEY),
                            QLatin1String(SHOW_FILE_FILTER_DEFAULT)).toString());
    m_hideFilesFilterEdit->setText(
            settings->value(QLatin1String(HIDE_FILE_FILTER_KEY),
                            QLatin1String(HIDE_FILE_FILTER_DEFAULT)).toString());

    auto layout = new QVBoxLayout(this);

    auto showRow = new QHBoxLayout;
    showRow->addWidget(m_showFilesFilterLabel);
    showRow->addWidget(m_showFilesFilterEdit);
    layout->addLayout(showRow);

    auto hideRow = new QHBoxLayout;
    hideRow->addWidget(m_hideFilesFilterLabel);
    hideRow->addWidget(m_hideFilesFilterEdit);
    layout->addLayout(hideRow);

    auto buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    buttonRow->addWidget(m_applyFilterButton);
    layout->addLayout(buttonRow);
    connect(m_applyFilterButton, &QPushButton::clicked,
            this, &FilesSelectionWizardPage::applyFilter);

    m_view->setMinimumSize(500, 400);
    m_view->setHeaderHidden(true);
    layout->addWidget(m_view);

    m_label->setMaximumWidth(500);
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);

    setFilterControlsVisible(false);
    setProperty("shortTitle", tr("Files"));
}

void FilesSelectionWizardPage::setFilterControlsVisible(bool visible)
{
    m_showFilesFilterLabel->setVisible(visible);
    m_showFilesFilterEdit->setVisible(visible);
    m_hideFilesFilterLabel->setVisible(visible);
    m_hideFilesFilterEdit->setVisible(visible);
    m_applyFilterButton->setVisible(visible);
}

void FilesSelectionWizardPage::initializePage()
{
    m_view->setModel(nullptr);
    delete m_model;
    m_model = new ProjectExplorer::SelectableFilesModel(this);
    connect(m_model, &ProjectExplorer::SelectableFilesModel::parsingProgress,
            this, &FilesSelectionWizardPage::parsingProgress);
    connect(m_model, &ProjectExplorer::SelectableFilesModel::parsingFinished,
            this, &FilesSelectionWizardPage::parsingFinished);
    m_model->startParsing(m_genericProjectWizardDialog->path());

    setFilterControlsVisible(false);
    m_view->hide();
    m_label->show();
    m_view->setModel(m_model);

    // A scan of an earlier visit says nothing about this one: Finish would
    // otherwise write the lists of a tree that is not read yet.
    m_finished = false;
    emit completeChanged();
}

void FilesSelectionWizardPage::cleanupPage()
{
    m_model->cancel();
}

bool FilesSelectionWizardPage::isComplete() const
{
    return m_finished;
}

QStringList FilesSelectionWizardPage::selectedFiles() const
{
    return m_model ? m_model->selectedFiles() : QStringList();
}

QStringList FilesSelectionWizardPage::selectedPaths() const
{
    return m_model ? m_model->selectedPaths() : QStringList();
}

void FilesSelectionWizardPage::applyFilter()
{
    const QString showFilesFilter = m_showFilesFilterEdit->text();
    const QString hideFilesFilter = m_hideFilesFilterEdit->text();
    QSettings *settings = Core::ICore::settings();
    settings->setValue(QLatin1String(SHOW_FILE_FILTER_KEY), showFilesFilter);
    settings->setValue(QLatin1String(HIDE_FILE_FILTER_KEY), hideFilesFilter);
    m_model->applyFilter(showFilesFilter, hideFilesFilter);
}

void FilesSelectionWizardPage::parsingProgress(const QString &text)
{
    m_label->setText(tr("Generating file list...\n\n%1").arg(text));
}

void FilesSelectionWizardPage::parsingFinished()
{
    m_finished = true;
    setFilterControlsVisible(true);
    m_view->show();
    m_label->hide();
    m_view->expand(m_model->index(0, 0));
    emit completeChanged();
    applyFilter();
    // Makes the wizard lay out the page again now that its rows are shown.
    wizard()->setTitleFormat(wizard()->titleFormat());
}

} // namespace GenericProjectManager::Internal
