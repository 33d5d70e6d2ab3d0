/*
 * Keeps a list of files found below a set of directories and hands it to the base class for
 * searching. The directories and patterns come from the configuration dialog or a restored state;
 * refresh() walks the disk with them and stores the paths it finds in m_files. That list reaches
 * the search code when a new ListIterator is installed, directly after a restore and through a
 * queued slot call after a refresh. A mutex guards the list and the settings that refresh()
 * copies, and the slow walk runs between two short locked sections.
 */
#include "directoryfilter.h"

#include <utils/filesearch.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Plain pointers into the dialog's widget tree. The dialog owns the widgets, so destroying this
// struct frees none of them, and the pointers are usable only while the dialog lives.
struct DirectoryFilter::Options
{
    void setupUi(QDialog *dialog);

    QLineEdit *nameEdit = nullptr;
    QListWidget *directoryList = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *removeButton = nullptr;
    QLineEdit *fileTypeEdit = nullptr;
    QLabel *prefixLabel = nullptr;
    QLineEdit *shortcutEdit = nullptr;
    QCheckBox *defaultFlag = nullptr;
};

namespace {

// The context string is part of the lookup key for translations. Changing it makes the dialog fall
// back to the untranslated source text.
QString optionsText(const char *text)
{
    return QCoreApplication::translate("Core::Internal::DirectoryFilterOptions", text);
}

// Returns the argument with its own type, so that an object can be created, named and passed on in
// one expression. Works for layouts as well as widgets, since both are QObjects.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Builds a grid of four columns: labels in column 0, fields from column 1, the button column in 3.
// The directory list spans columns 1 and 2, while the name and file type fields span 1 to 3.
void DirectoryFilter::Options::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QLatin1String("Core__Internal__DirectoryFilterOptions"));
    dialog->resize(393, 275);
    auto gridLayout = named(new QGridLayout(dialog), "gridLayout");
    auto gridLayout1 = named(new QGridLayout, "gridLayout1");

    gridLayout1->addWidget(named(new QLabel(optionsText("Name:")), "label"), 0, 0);
    nameEdit = named(new QLineEdit, "nameEdit");
    gridLayout1->addWidget(nameEdit, 0, 1, 1, 3);

    auto verticalLayout_2 = named(new QVBoxLayout, "verticalLayout_2");
    verticalLayout_2->addWidget(named(new QLabel(optionsText("Directories:")), "label_2"));
    // The expanding spacer takes the spare height, which keeps the label level with the top of the
    // list.
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                              QSizePolicy::Expanding));
    gridLayout1->addLayout(verticalLayout_2, 1, 0);

    directoryList = named(new QListWidget, "directoryList");
    QSizePolicy listPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listPolicy.setHorizontalStretch(1);
    directoryList->setSizePolicy(listPolicy);
    gridLayout1->addWidget(directoryList, 1, 1, 1, 2);

    auto verticalLayout = named(new QVBoxLayout, "verticalLayout");
    addButton = named(new QPushButton(optionsText("Add...")), "addButton");
    editButton = named(new QPushButton(optionsText("Edit...")), "editButton");
    removeButton = named(new QPushButton(optionsText("Remove")), "removeButton");
    verticalLayout->addWidget(addButton);
    verticalLayout->addWidget(editButton);
    verticalLayout->addWidget(removeButton);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));
    gridLayout1->addLayout(verticalLayout, 1, 3);

    gridLayout1->addWidget(named(new QLabel(optionsText("File types:")), "label_3"), 2, 0);
    fileTypeEdit = named(new QLineEdit, "fileTypeEdit");
    fileTypeEdit->setToolTip(optionsText("Specify file name filters, separated by comma. "
                                         "Filters may contain wildcards."));
    gridLayout1->addWidget(fileTypeEdit, 2, 1, 1, 3);

    prefixLabel = named(new QLabel(optionsText("Prefix:")), "prefixLabel");
    gridLayout1->addWidget(prefixLabel, 3, 0);
    shortcutEdit = named(new QLineEdit, "shortcutEdit");
    shortcutEdit->setToolTip(optionsText(
        "Specify a short word/abbreviation that can be used to restrict completions to files "
        "from this directory tree.\nTo do this, you type this shortcut and a space in the "
        "Locator entry field, and then the word to search for."));
    gridLayout1->addWidget(shortcutEdit, 3, 1);
    defaultFlag = named(new QCheckBox(optionsText("Include by default")), "defaultFlag");
    gridLayout1->addWidget(defaultFlag, 3, 2, 1, 2);

    // Widgets added to gridLayout1 have no parent until this call. Attaching it to the dialog's
    // own layout makes the dialog their parent, and thereby their owner.
    gridLayout->addLayout(gridLayout1, 0, 0);
    auto buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok
                                                | QDialogButtonBox::Cancel), "buttonBox");
    gridLayout->addWidget(buttonBox, 1, 0);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

// Starts without directories, so a refresh gives an empty file list until some are configured or
// restored.
DirectoryFilter::DirectoryFilter(Id id)
    : m_filePatterns({QLatin1String("*.h"), QLatin1String("*.cpp"), QLatin1String("*.ui"),
                      QLatin1String("*.qrc")})
{
    setId(id);
    setIncludedByDefault(true);
    setDisplayName(tr("Generic Directory Filter"));
}

// Defined here because the unique_ptr member needs the complete Options type to delete it, and the
// header only declares that type.
DirectoryFilter::~DirectoryFilter() = default;

// The stream holds bare values without field names, so the order and types written here must match
// what restoreState() reads.
QByteArray DirectoryFilter::saveState() const
{
    QMutexLocker locker(&m_lock);
    QByteArray value;
    QDataStream out(&value, QIODevice::WriteOnly);
    out << displayName() << m_directories << m_filePatterns << shortcutString()
        << isIncludedByDefault() << m_files;
    return value;
}

bool DirectoryFilter::restoreState(const QByteArray &state)
{
    QMutexLocker locker(&m_lock);
    QString name;
    QString shortcut;
    bool defaultFilter = false;
    QDataStream in(state);
    in >> name >> m_directories >> m_filePatterns >> shortcut >> defaultFilter >> m_files;
    setDisplayName(name);
    setShortcutString(shortcut);
    setIncludedByDefault(defaultFilter);
    // Installs the iterator directly instead of calling updateFileIterator(), which would lock
    // m_lock again; the mutex is not recursive, so that would deadlock.
    setFileIterator(new ListIterator(m_files));
    return true;
}

// Runs the dialog modally and copies the fields back only if it was accepted. needsRefresh is set
// to true when the directories or patterns differ and is otherwise left as the caller passed it,
// so changing just the name or shortcut asks for no new walk.
bool DirectoryFilter::openConfigDialog(QWidget *parent, bool &needsRefresh)
{
    QDialog dialog(parent);
    m_dialog = &dialog;
    m_ui.reset(new Options);
    m_ui->setupUi(&dialog);
    dialog.setWindowTitle(msgConfigureDialogTitle());
    // These shared texts replace the prefix and default-flag captions that setupUi() assigned.
    m_ui->prefixLabel->setText(msgPrefixLabel());
    m_ui->prefixLabel->setToolTip(msgPrefixToolTip());
    m_ui->defaultFlag->setText(msgIncludeByDefault());
    m_ui->defaultFlag->setToolTip(msgIncludeByDefaultToolTip());
    connect(m_ui->addButton, &QPushButton::clicked, this, &DirectoryFilter::addDirectory);
    connect(m_ui->editButton, &QPushButton::clicked, this, &DirectoryFilter::editDirectory);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &DirectoryFilter::removeDirectory);
    connect(m_ui->directoryList, &QListWidget::itemSelectionChanged,
            this, &DirectoryFilter::updateOptionButtons);

    m_ui->nameEdit->setText(displayName());
    m_ui->nameEdit->selectAll();
    m_ui->directoryList->clear();
    m_ui->directoryList->addItems(m_directories);
    m_ui->fileTypeEdit->setText(m_filePatterns.join(QLatin1Char(',')));
    m_ui->shortcutEdit->setText(shortcutString());
    m_ui->defaultFlag->setChecked(isIncludedByDefault());
    // No directory is selected yet and no selection signal has fired, so this call gives Edit and
    // Remove their initial disabled state.
    updateOptionButtons();

    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        // Locked only after exec() has returned, so a refresh is not blocked for as long as the
        // dialog stays open.
        QMutexLocker locker(&m_lock);
        const QStringList oldDirectories = m_directories;
        const QStringList oldPatterns = m_filePatterns;
        setDisplayName(m_ui->nameEdit->text().trimmed());
        m_directories.clear();
        for (int i = 0; i < m_ui->directoryList->count(); ++i)
            m_directories.append(m_ui->directoryList->item(i)->text());
        // Reverses the join used to fill the field: "*.h,*.cpp" becomes the two patterns "*.h" and
        // "*.cpp". A comma therefore cannot be part of a pattern.
        m_filePatterns = m_ui->fileTypeEdit->text().trimmed().split(QLatin1Char(','));
        setShortcutString(m_ui->shortcutEdit->text().trimmed());
        setIncludedByDefault(m_ui->defaultFlag->isChecked());
        // Case-sensitive on purpose: a renamed folder is worth a new walk.
        if (m_directories != oldDirectories || m_filePatterns != oldPatterns)
            needsRefresh = true;
    }
    m_ui.reset();
    return accepted;
}

void DirectoryFilter::addDirectory()
{
    // A cancelled directory picker returns an empty string, which leaves the list unchanged.
    const QString dir = QFileDialog::getExistingDirectory(m_dialog, tr("Select Directory"));
    if (!dir.isEmpty())
        m_ui->directoryList->addItem(dir);
}

void DirectoryFilter::editDirectory()
{
    const QList<QListWidgetItem *> selected = m_ui->directoryList->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *current = selected.first();
    const QString dir = QFileDialog::getExistingDirectory(m_dialog, tr("Select Directory"),
                                                          current->text());
    if (!dir.isEmpty())
        current->setText(dir);
}

void DirectoryFilter::removeDirectory()
{
    const QList<QListWidgetItem *> selected = m_ui->directoryList->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem() removes the item from the list and passes ownership to the caller, hence the
    // delete.
    delete m_ui->directoryList->takeItem(m_ui->directoryList->row(selected.first()));
}

void DirectoryFilter::updateOptionButtons()
{
    const bool haveSelectedItem = !m_ui->directoryList->selectedItems().isEmpty();
    m_ui->editButton->setEnabled(haveSelectedItem);
    m_ui->removeButton->setEnabled(haveSelectedItem);
}

// refresh() invokes this slot by its name as a string, so a rename must be repeated there; the
// compiler will not notice a mismatch. It reads m_files when it runs, so several queued calls all
// install the latest list.
void DirectoryFilter::updateFileIterator()
{
    QMutexLocker locker(&m_lock);
    setFileIterator(new ListIterator(m_files));
}

// Replaces m_files only after a complete walk; a cancelled one drops its partial result and keeps
// the previous list.
void DirectoryFilter::refresh(QFutureInterface<void> &future)
{
    QStringList directories;
    QStringList filters;
    {
        QMutexLocker locker(&m_lock);
        if (m_directories.isEmpty()) {
            m_files.clear();
            // Queued so that the iterator is replaced in the thread this object lives in. A direct
            // call would also deadlock, because m_lock is still held here.
            QMetaObject::invokeMethod(this, "updateFileIterator", Qt::QueuedConnection);
            // With nothing to walk, a range of 0 to 1 and a value of 1 show the task as complete.
            future.setProgressRange(0, 1);
            future.setProgressValueAndText(1, tr("%1 filter update: 0 files").arg(displayName()));
            return;
        }
        directories = m_directories;
        filters = m_filePatterns;
    }
    // Works on the copies taken above, so the walk does not hold the lock and later changes to the
    // settings do not affect it.
    Utils::SubDirFileIterator subDirIterator(directories, filters);
    future.setProgressRange(0, subDirIterator.maxProgress());
    QStringList filesFound;
    auto end = subDirIterator.end();
    for (auto it = subDirIterator.begin(); it != end; ++it) {
        if (future.isCanceled())
            break;
        filesFound.append((*it).filePath);
        // Limits how often the text is rebuilt, but reports on each file while the progress value
        // is still 0, so that a count shows up early. tr() fills in %n before arg() replaces %1
        // with the filter name.
        if (future.isProgressUpdateNeeded() || future.progressValue() == 0) {
            future.setProgressValueAndText(subDirIterator.currentProgress(),
                                           tr("%1 filter update: %n files", nullptr,
                                              filesFound.size()).arg(displayName()));
        }
    }

    // Tested again because the loop ends the same way on cancellation as on completion, and a
    // cancel may also arrive after the last file.
    if (future.isCanceled()) {
        future.setProgressValueAndText(subDirIterator.currentProgress(),
                                       tr("%1 filter update: canceled").arg(displayName()));
        return;
    }
    QMutexLocker locker(&m_lock);
    m_files = filesFound;
    QMetaObject::invokeMethod(this, "updateFileIterator", Qt::QueuedConnection);
    // Brings the progress to its maximum even if the last updates in the loop were skipped.
    future.setProgressValue(subDirIterator.maxProgress());
}

} // namespace Internal
} // namespace Core
