/*
 * Shows a table of downloadable definitions, with the version installed in a given folder beside
 * each, and hands the URLs of the selected rows to Manager. The constructor builds the form, fills
 * the table and connects the buttons. From then on the table itself holds the state, with each URL
 * kept in the name cell of its row. The dialog closes as accepted after handing over the URLs, and
 * the caller learns this from the result of exec().
 */
#include "managedefinitionsdialog.h"

#include "definitiondownloader.h"
#include "manager.h"

#include <texteditor/formutils.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace TextEditor {
namespace Internal {

static QString dialogText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::ManageDefinitionsDialog", text);
}

// Pointers for later use; the widgets are owned by the dialog and go with it.
struct ManageDefinitionsDialogForm
{
    void setupUi(QDialog *dialog);

    QTableWidget *definitionsTable = nullptr;
    QPushButton *allButton = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *invertButton = nullptr;
    QPushButton *downloadButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

void ManageDefinitionsDialogForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QLatin1String("TextEditor__Internal__ManageDefinitionsDialog"));
    dialog->resize(586, 280);
    dialog->setWindowTitle(dialogText("Dialog"));
    auto verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");

    auto groupBox = named(new QGroupBox(dialogText("Definitions"), dialog), "definitionsGroupBox");
    auto gridLayout = named(new QGridLayout(groupBox), "gridLayout");
    definitionsTable = named(new QTableWidget(groupBox), "definitionsTable");
    definitionsTable->setColumnCount(3);
    definitionsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    definitionsTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // downloadDefinitions() counts on whole rows, since selectedRows() leaves out a row that is
    // selected in some columns only.
    definitionsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    definitionsTable->setShowGrid(false);
    definitionsTable->horizontalHeader()->setSortIndicatorShown(true);
    definitionsTable->horizontalHeader()->setHighlightSections(false);
    definitionsTable->verticalHeader()->setVisible(false);
    definitionsTable->verticalHeader()->setDefaultSectionSize(20);
    // Spans rows 0 to 3 of column 0. The three selection buttons and a spacer share column 1 of
    // those rows, and row 4 is left to the download button.
    gridLayout->addWidget(definitionsTable, 0, 0, 4, 1);

    allButton = named(new QPushButton(dialogText("Select All"), groupBox), "allButton");
    gridLayout->addWidget(allButton, 0, 1);
    clearButton = named(new QPushButton(dialogText("Clear Selection"), groupBox), "clearButton");
    gridLayout->addWidget(clearButton, 1, 1);
    invertButton = named(new QPushButton(dialogText("Invert Selection"), groupBox),
                         "invertButton");
    gridLayout->addWidget(invertButton, 2, 1);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        3, 1);

    auto horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    downloadButton = named(new QPushButton(dialogText("Download Selected Definitions"), groupBox),
                           "downloadButton");
    horizontalLayout->addWidget(downloadButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 4, 0, 1, 2);
    verticalLayout->addWidget(groupBox);

    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Close, dialog), "buttonBox");
    verticalLayout->addWidget(buttonBox);
    // The Close button has the reject role, so closing the dialog this way ends exec() with a
    // rejected result.
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

// The order must match the header labels set in the constructor, and the number of entries the
// column count set in setupUi().
enum Column { NameColumn, InstalledColumn, AvailableColumn };

// The path has to end with a slash, because file names are appended to it as they are.
ManageDefinitionsDialog::ManageDefinitionsDialog(const QList<DefinitionMetaDataPtr> &metaDataList,
                                                 const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
    , m_ui(new ManageDefinitionsDialogForm)
{
    m_ui->setupUi(this);
    m_ui->definitionsTable->setHorizontalHeaderLabels(
        {dialogText("Name"), dialogText("Installed"), dialogText("Available")});
    m_ui->definitionsTable->horizontalHeader()->setSectionResizeMode(NameColumn,
                                                                     QHeaderView::Stretch);
    setWindowTitle(dialogText("Download Definitions"));

    populateDefinitionsWidget(metaDataList);

    // Connecting by member pointer works for these private functions, although the class has no
    // Q_OBJECT and declares no slots.
    connect(m_ui->downloadButton, &QPushButton::clicked,
            this, &ManageDefinitionsDialog::downloadDefinitions);
    connect(m_ui->allButton, &QPushButton::clicked, this, &ManageDefinitionsDialog::selectAll);
    connect(m_ui->clearButton, &QPushButton::clicked,
            this, &ManageDefinitionsDialog::clearSelection);
    connect(m_ui->invertButton, &QPushButton::clicked,
            this, &ManageDefinitionsDialog::invertSelection);
}

// Frees the struct of pointers; the widgets are children of the dialog and are destroyed by its
// base class.
ManageDefinitionsDialog::~ManageDefinitionsDialog()
{
    delete m_ui;
}

// Only a name a download could have saved points into the folder; anything
// else would read some other file, or the folder itself.
static QString installedVersion(const QString &folder, const QString &fileName)
{
    if (!DefinitionDownloader::isAcceptableFileName(fileName))
        return QString();
    const DefinitionMetaDataPtr installed
        = Manager::readDefinitionMetaData(QFileInfo(folder + fileName));
    // Without readable metadata the text is empty, which leaves the Installed cell blank.
    return installed ? installed->version : QString();
}

// Makes one row for each entry; the entries must not be null, as they are used unchecked.
void ManageDefinitionsDialog::populateDefinitionsWidget(
    const QList<DefinitionMetaDataPtr> &definitionsMetaData)
{
    QTableWidget *table = m_ui->definitionsTable;
    // Sorting while filling would move rows between the cells of one entry.
    table->setSortingEnabled(false);
    table->setRowCount(definitionsMetaData.size());
    for (int row = 0; row < definitionsMetaData.size(); ++row) {
        const DefinitionMetaDataPtr &metaData = definitionsMetaData.at(row);

        auto nameItem = new QTableWidgetItem(metaData->name);
        // Kept in the item, the URL moves along when the user sorts, so a row number need not
        // match the position in the list.
        nameItem->setData(Qt::UserRole, metaData->url);
        auto installedItem = new QTableWidgetItem(installedVersion(m_path, metaData->fileName));
        installedItem->setTextAlignment(Qt::AlignCenter);
        auto availableItem = new QTableWidgetItem(metaData->version);
        availableItem->setTextAlignment(Qt::AlignCenter);

        table->setItem(row, NameColumn, nameItem);
        table->setItem(row, InstalledColumn, installedItem);
        table->setItem(row, AvailableColumn, availableItem);
    }
    // Turned on again once the rows are complete. The explicit sort then makes the table start in
    // ascending order of names, whatever the header indicated before.
    table->setSortingEnabled(true);
    table->sortByColumn(NameColumn, Qt::AscendingOrder);
}

void ManageDefinitionsDialog::downloadDefinitions()
{
    // The dialog stays open with its selection kept, so that the user can try again later.
    if (Manager::instance()->isDownloading()) {
        QMessageBox::information(this, dialogText("Download Information"),
                                 dialogText("There is already one download in progress. Please "
                                            "wait until it is finished."),
                                 QMessageBox::Ok);
        return;
    }

    QList<QUrl> urls;
    // Gives one index for each selected row, whichever cell was clicked; the name cell of that row
    // then supplies the URL.
    const QModelIndexList rows = m_ui->definitionsTable->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows)
        urls.append(m_ui->definitionsTable->item(index.row(), NameColumn)->data(Qt::UserRole).toUrl());
    Manager::instance()->startDownloads(urls, m_path);
    // Makes exec() return a non-zero value, on which HighlighterSettingsPage::manageDefinitions()
    // marks a registration as due.
    accept();
}

// Depends on the extended selection mode from setupUi(); in single selection mode the call would
// have no effect.
void ManageDefinitionsDialog::selectAll()
{
    m_ui->definitionsTable->selectAll();
    m_ui->definitionsTable->setFocus();
}

void ManageDefinitionsDialog::clearSelection()
{
    m_ui->definitionsTable->clearSelection();
}

void ManageDefinitionsDialog::invertSelection()
{
    const QAbstractItemModel *model = m_ui->definitionsTable->model();
    // Without rows the range below would end at row -1, which is no valid index.
    if (model->rowCount() == 0)
        return;
    // The range takes in all columns, so that Toggle flips whole rows. With rows 1 and 3 of 0 to 4
    // selected, the result is 0, 2 and 4.
    const QItemSelection all(model->index(0, 0),
                             model->index(model->rowCount() - 1, model->columnCount() - 1));
    m_ui->definitionsTable->selectionModel()->select(all, QItemSelectionModel::Toggle);
    m_ui->definitionsTable->setFocus();
}

} // namespace Internal
} // namespace TextEditor
