/*
 * Shows the files below a directory as a tree with check boxes, narrowed by a show and a hide
 * filter, and hands out the selected ones. The constructor sets up the model and starts parsing;
 * the filters and the tree stay hidden until parsingFinished() shows them. A second dialog builds
 * on the first and adds a row for choosing another directory and parsing again, with all files
 * selected. Both use the same filter fields, whose texts are kept in the settings.
 */
#include "selectablefilesdialog.h"

#include "selectablefilesmodel.h"

#include <core/icore.h>

#include <utils/pathchooser.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>
#include <QVBoxLayout>

namespace ProjectExplorer {

namespace {

// Both dialogs read the same two keys, so a filter applied in one is offered by the other next
// time.
const char showFileFilterKey[] = "GenericProject/ShowFileFilter";
const char hideFileFilterKey[] = "GenericProject/FileFilter";
// Used only while the key is missing from the settings: a filter that the user emptied stays
// empty.
const char showFileFilterDefault[]
    = "*.c; *.cc; *.cpp; *.cp; *.cxx; *.c++; *.h; *.hh; *.hpp; *.hxx;";
const char hideFileFilterDefault[] = "Makefile*; *.o; *.lo; *.la; *.obj; *~; *.files;"
                                     " *.config; *.orbelin; *.user; *.includes; *.autosave";

// Expands every partially checked directory, so that the user sees where
// the checked and unchecked files meet.
void smartExpand(QTreeView *view, const QModelIndex &index)
{
    // A directory checked or unchecked throughout stays closed, with all that is below it. If a
    // holds one checked and one unchecked file, it is opened; if both files in b are checked, b is
    // not.
    if (view->model()->data(index, Qt::CheckStateRole) != Qt::PartiallyChecked)
        return;
    view->expand(index);
    const int rows = view->model()->rowCount(index);
    for (int i = 0; i < rows; ++i)
        smartExpand(view, view->model()->index(i, 0, index));
}

} // namespace

SelectableFilesDialogEditFiles::SelectableFilesDialogEditFiles(const QString &path,
                                                               const QStringList &files,
                                                               QWidget *parent)
    : QDialog(parent)
{
    auto layout = new QVBoxLayout(this);
    setWindowTitle(tr("Edit Files"));

    m_selectableFilesModel = new SelectableFilesModel(this);
    m_selectableFilesModel->setBaseDirectory(path);
    m_selectableFilesModel->setInitialMarkedFiles(files);

    // These fields must exist before parsing ends, because parsingFinished() shows them and reads
    // their texts.
    createShowFileFilterControls(layout);
    createHideFileFilterControls(layout);
    createApplyButton(layout);

    m_view = new QTreeView;
    m_view->setMinimumSize(500, 400);
    m_view->setHeaderHidden(true);
    // An explicit hide() holds even when the dialog itself is shown, so the tree does not appear
    // before parsingFinished().
    m_view->hide();
    m_view->setModel(m_selectableFilesModel);
    layout->addWidget(m_view);

    m_preservedFiles = new QLabel;
    m_preservedFiles->hide();
    layout->addWidget(m_preservedFiles);

    m_progressLabel = new QLabel;
    m_progressLabel->setMaximumWidth(500);
    layout->addWidget(m_progressLabel);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);

    connect(m_selectableFilesModel, &SelectableFilesModel::parsingProgress,
            this, &SelectableFilesDialogEditFiles::parsingProgress);
    connect(m_selectableFilesModel, &SelectableFilesModel::parsingFinished,
            this, &SelectableFilesDialogEditFiles::parsingFinished);

    // Comes last, when the signals are connected and the widgets that the slots use exist.
    m_selectableFilesModel->startParsing(path);
}

SelectableFilesDialogEditFiles::~SelectableFilesDialogEditFiles()
{
    // The model is a child and is destroyed only later, by the base class, so parsing is called
    // off here while the dialog's own members still exist.
    m_selectableFilesModel->cancel();
}

void SelectableFilesDialogEditFiles::createShowFileFilterControls(QVBoxLayout *layout)
{
    auto hbox = new QHBoxLayout;
    m_showFilesFilterLabel = new QLabel(tr("Show files matching:"));
    m_showFilesFilterLabel->hide();
    hbox->addWidget(m_showFilesFilterLabel);
    m_showFilesfilterLineEdit = new QLineEdit;
    m_showFilesfilterLineEdit->setText(
        Core::ICore::settings()
            ->value(QLatin1String(showFileFilterKey), QLatin1String(showFileFilterDefault))
            .toString());
    m_showFilesfilterLineEdit->hide();
    hbox->addWidget(m_showFilesfilterLineEdit);
    // The label and the field get the dialog as their parent here, as this layout already belongs
    // to it.
    layout->addLayout(hbox);
}

void SelectableFilesDialogEditFiles::createHideFileFilterControls(QVBoxLayout *layout)
{
    auto hbox = new QHBoxLayout;
    m_hideFilesFilterLabel = new QLabel(tr("Hide files matching:"));
    m_hideFilesFilterLabel->hide();
    hbox->addWidget(m_hideFilesFilterLabel);
    m_hideFilesfilterLineEdit = new QLineEdit;
    m_hideFilesfilterLineEdit->setText(
        Core::ICore::settings()
            ->value(QLatin1String(hideFileFilterKey), QLatin1String(hideFileFilterDefault))
            .toString());
    m_hideFilesfilterLineEdit->hide();
    hbox->addWidget(m_hideFilesfilterLineEdit);
    layout->addLayout(hbox);
}

void SelectableFilesDialogEditFiles::createApplyButton(QVBoxLayout *layout)
{
    auto hbox = new QHBoxLayout;
    hbox->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_applyFilterButton = new QPushButton(tr("Apply Filter"));
    m_applyFilterButton->hide();
    hbox->addWidget(m_applyFilterButton);
    layout->addLayout(hbox);
    connect(m_applyFilterButton, &QPushButton::clicked,
            this, &SelectableFilesDialogEditFiles::applyFilter);
}

QStringList SelectableFilesDialogEditFiles::selectedFiles() const
{
    return m_selectableFilesModel->selectedFiles();
}

void SelectableFilesDialogEditFiles::applyFilter()
{
    const QString showFilesFilter = m_showFilesfilterLineEdit->text();
    const QString hideFilesFilter = m_hideFilesfilterLineEdit->text();
    QSettings *settings = Core::ICore::settings();
    // Stored when the filter is applied, not when the dialog is accepted, so Cancel does not bring
    // the old filter back. As parsingFinished() calls this too, even untouched defaults end up in
    // the settings.
    settings->setValue(QLatin1String(showFileFilterKey), showFilesFilter);
    settings->setValue(QLatin1String(hideFileFilterKey), hideFilesFilter);
    m_selectableFilesModel->applyFilter(showFilesFilter, hideFilesFilter);
}

void SelectableFilesDialogEditFiles::parsingProgress(const QString &fileName)
{
    // A file name may hold characters that look like markup; as plain text they are shown as they
    // are.
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_progressLabel->setText(tr("Generating file list...\n\n%1").arg(fileName));
}

void SelectableFilesDialogEditFiles::parsingFinished()
{
    m_hideFilesFilterLabel->show();
    m_hideFilesfilterLineEdit->show();
    m_showFilesFilterLabel->show();
    m_showFilesfilterLineEdit->show();
    m_applyFilterButton->show();
    m_view->show();
    m_progressLabel->hide();

    smartExpand(m_view, m_selectableFilesModel->index(0, 0, QModelIndex()));
    // The fields have held their texts since construction, but this is where they first take
    // effect on the tree.
    applyFilter();

    const QStringList preservedFiles = m_selectableFilesModel->preservedFiles();
    // Parsing can run more than once in the derived dialog, so a label left over from an earlier
    // run has to be hidden again.
    if (preservedFiles.isEmpty()) {
        m_preservedFiles->hide();
        return;
    }
    m_preservedFiles->show();
    // The count passed last replaces %n and lets a translation pick the right plural form.
    m_preservedFiles->setText(tr("Not showing %n files that are outside of the base directory.\n"
                                 "These files are preserved.", nullptr, preservedFiles.size()));
}

SelectableFilesDialogAddDirectory::SelectableFilesDialogAddDirectory(const QString &path,
                                                                     const QStringList &files,
                                                                     QWidget *parent)
    : SelectableFilesDialogEditFiles(path, files, parent)
{
    // The base constructor has run by now: it set another title, built the widgets used below and
    // started parsing path.
    setWindowTitle(tr("Add Existing Directory"));

    connect(m_selectableFilesModel, &SelectableFilesModel::parsingFinished,
            this, &SelectableFilesDialogAddDirectory::parsingFinished);

    auto hbox = new QHBoxLayout;
    m_sourceDirectoryLabel = new QLabel(tr("Source directory:"));
    hbox->addWidget(m_sourceDirectoryLabel);

    m_pathChooser = new Utils::PathChooser;
    m_pathChooser->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    m_pathChooser->setHistoryCompleter(QLatin1String("PE.AddToProjectDir.History"));
    m_pathChooser->setPath(path);
    hbox->addWidget(m_pathChooser);

    m_startParsingButton = new QPushButton(tr("Start Parsing"));
    hbox->addWidget(m_startParsingButton);

    // The cast holds because the base constructor installed a QVBoxLayout. Position 0 puts the new
    // row above the filter fields.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, hbox);

    connect(m_pathChooser, &Utils::PathChooser::validChanged,
            this, &SelectableFilesDialogAddDirectory::validityOfDirectoryChanged);
    connect(m_startParsingButton, &QPushButton::clicked,
            this, &SelectableFilesDialogAddDirectory::startParsing);
}

void SelectableFilesDialogAddDirectory::validityOfDirectoryChanged(bool validState)
{
    m_startParsingButton->setEnabled(validState);
}

// Locks the controls that work on the tree while it is rebuilt, and hides the button so that it
// cannot start another run meanwhile. parsingFinished() undoes each of these steps, so a control
// locked here needs a matching line there.
void SelectableFilesDialogAddDirectory::startParsing()
{
    m_showFilesfilterLineEdit->setEnabled(false);
    m_hideFilesfilterLineEdit->setEnabled(false);
    m_applyFilterButton->setEnabled(false);
    m_view->setEnabled(false);
    m_pathChooser->setEnabled(false);
    m_startParsingButton->setVisible(false);
    // The end of an earlier run has hidden this label, so it must be shown again.
    m_progressLabel->setVisible(true);

    m_selectableFilesModel->startParsing(m_pathChooser->path());
}

void SelectableFilesDialogAddDirectory::parsingFinished()
{
    // The files are selected first and the filter is applied to that result.
    m_selectableFilesModel->selectAllFiles();
    // Goes straight to the model, so unlike applyFilter() it writes nothing to the settings.
    m_selectableFilesModel->applyFilter(m_showFilesfilterLineEdit->text(),
                                        m_hideFilesfilterLineEdit->text());

    // The fields, the button and the tree are only enabled here; making them visible is done in
    // the base class's parsingFinished().
    m_showFilesfilterLineEdit->setEnabled(true);
    m_hideFilesfilterLineEdit->setEnabled(true);
    m_applyFilterButton->setEnabled(true);
    m_view->setEnabled(true);
    m_pathChooser->setEnabled(true);
    m_startParsingButton->setVisible(true);
    m_progressLabel->setVisible(false);
}

} // namespace ProjectExplorer
