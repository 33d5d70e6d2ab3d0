/*
 * Asks how files without write permission are to be made writable and carries out the answer.
 * initDialog() gives each file a row of radio buttons in a group of its own, offers the ways its
 * version control allows and checks one of them. A combo box sets all rows at once, and
 * updateSelectAll() adapts it to single clicks. exec() shows the dialog, then performs the checked
 * operation for each file and collects the failures. The button ids serve both as tree columns and
 * as result values.
 */
#include "readonlyfilesdialog.h"

#include <core/editormanager/editormanager_p.h>
#include <core/fileiconprovider.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>

#include <utils/fileutils.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Holds the widgets and the state of the dialog. The widgets are children of q, while the button
// groups are deleted here.
class ReadOnlyFilesDialogPrivate
{
public:
    ReadOnlyFilesDialogPrivate(ReadOnlyFilesDialog *parent, IDocument *document = nullptr,
                               bool useSaveAs = false);
    ~ReadOnlyFilesDialogPrivate();

    void setupUi();
    void initDialog(const QStringList &fileNames);
    void promptFailWarning(const QStringList &files, ReadOnlyFilesDialog::ReadOnlyResult type) const;
    QRadioButton *createRadioButtonForItem(QTreeWidgetItem *item, QButtonGroup *group,
                                           ReadOnlyFilesDialog::ReadOnlyFilesTreeColumn type);
    void removeSetAllRow();
    void setAll(int index);
    void updateSelectAll();

    ReadOnlyFilesDialog *q;

    struct ButtonGroupForFile
    {
        QString fileName;
        QButtonGroup *group;
    };
    // One entry for each file, in the order given; exec() works through them in that order.
    QList<ButtonGroupForFile> buttonGroups;
    // Maps an operation to its row in the combo box, with the key -1 for Mixed. The rows depend on
    // what is on offer: with all three operations Mixed is 0, version control 1, make writable 2
    // and save as 3, but without version control make writable is 1.
    QMap<int, int> setAllIndexForOperation;
    // The value is null for a file that no version control opens; exec() and promptFailWarning()
    // test for that.
    QHash<QString, IVersionControl *> versionControlOfFile;

    bool useSaveAs;
    // Set by initDialog() as soon as one file can be opened through its version control.
    bool useVCS = false;
    bool showWarnings = false;
    QString failWarning;
    QPointer<IDocument> document; // other code may close it while the dialog runs

    const QString mixedText;
    // This text and the next start with a general wording, which initDialog() replaces if the
    // version controls involved agree on one of their own.
    QString makeWritableText;
    QString versionControlOpenText;
    const QString saveAsText;

    QVBoxLayout *verticalLayout = nullptr;
    QLabel *msgLabel = nullptr;
    QTreeWidget *treeWidget = nullptr;
    QHBoxLayout *setAllLayout = nullptr;
    QLabel *setAllLabel = nullptr;
    QComboBox *setAllComboBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

ReadOnlyFilesDialogPrivate::ReadOnlyFilesDialogPrivate(ReadOnlyFilesDialog *parent,
                                                       IDocument *document, bool useSaveAs)
    : q(parent)
    , useSaveAs(useSaveAs)
    , document(document)
    , mixedText(ReadOnlyFilesDialog::tr("Mixed"))
    , makeWritableText(ReadOnlyFilesDialog::tr("Make Writable"))
    , versionControlOpenText(ReadOnlyFilesDialog::tr("Open with VCS"))
    , saveAsText(ReadOnlyFilesDialog::tr("Save As"))
{
}

ReadOnlyFilesDialogPrivate::~ReadOnlyFilesDialogPrivate()
{
    // The groups are created without a parent, so nothing else deletes them.
    for (const ButtonGroupForFile &groupForFile : qAsConst(buttonGroups))
        delete groupForFile.group;
}

// The context name is part of the lookup key and has to match the translation files; with another
// name the texts stay untranslated.
static QString formText(const char *text)
{
    return QCoreApplication::translate("Core::Internal::ReadOnlyFilesDialog", text);
}

// Turns a button text such as &Check Out into Check Out, for use in headers, the combo box and
// messages.
static QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Builds the widgets that all uses of the dialog share. initDialog() then adds the buttons and
// rows and hides what is not needed.
void ReadOnlyFilesDialogPrivate::setupUi()
{
    if (q->objectName().isEmpty())
        q->setObjectName(QLatin1String("Core__Internal__ReadOnlyFilesDialog"));
    q->resize(639, 217);
    q->setWindowTitle(formText("Files Without Write Permissions"));

    verticalLayout = new QVBoxLayout(q);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));

    msgLabel = new QLabel(formText("The following files have no write permissions. "
                                   "Do you want to change the permissions?"), q);
    msgLabel->setObjectName(QLatin1String("msgLabel"));
    verticalLayout->addWidget(msgLabel);

    treeWidget = new QTreeWidget(q);
    treeWidget->setObjectName(QLatin1String("treeWidget"));
    treeWidget->setColumnCount(ReadOnlyFilesDialog::NumberOfColumns);
    // Labels are assigned by position, so their order has to follow the column enum through which
    // the rest of the code addresses the columns.
    treeWidget->setHeaderLabels({formText("Make Writable"), formText("Open with VCS"),
                                 formText("Save As"), QLatin1String("Filename"),
                                 formText("Path")});
    treeWidget->setSelectionMode(QAbstractItemView::NoSelection);
    // Cuts long texts at the front, so that the end of a path stays visible.
    treeWidget->setTextElideMode(Qt::ElideLeft);
    treeWidget->setIndentation(0);
    treeWidget->setUniformRowHeights(true);
    treeWidget->setItemsExpandable(false);
    verticalLayout->addWidget(treeWidget);

    setAllLayout = new QHBoxLayout;
    setAllLayout->setObjectName(QLatin1String("setAllLayout"));
    setAllLabel = new QLabel(formText("Select all, if possible: "), q);
    setAllLabel->setObjectName(QLatin1String("setAllLabel"));
    setAllLayout->addWidget(setAllLabel);
    setAllComboBox = new QComboBox(q);
    setAllComboBox->setObjectName(QLatin1String("setAll"));
    setAllLayout->addWidget(setAllComboBox);
    setAllLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(setAllLayout);

    buttonBox = new QDialogButtonBox(Qt::Horizontal, q);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    verticalLayout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, q, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, q, &QDialog::reject);
}

// The column doubles as the id of the button in its group. setAll() and exec() read these ids as
// ReadOnlyResult values, so both enums have to use the same number for the same operation.
QRadioButton *ReadOnlyFilesDialogPrivate::createRadioButtonForItem(
    QTreeWidgetItem *item, QButtonGroup *group, ReadOnlyFilesDialog::ReadOnlyFilesTreeColumn type)
{
    auto radioButton = new QRadioButton(q);
    group->addButton(radioButton, type);
    item->setTextAlignment(type, Qt::AlignHCenter);
    treeWidget->setItemWidget(item, type, radioButton);
    return radioButton;
}

// The label and the box are hidden, not deleted, because initDialog() may still go on to fill the
// box.
void ReadOnlyFilesDialogPrivate::removeSetAllRow()
{
    setAllLabel->setVisible(false);
    setAllComboBox->setVisible(false);
    verticalLayout->removeItem(setAllLayout);
}

// Finds the operation whose combo box row is index and checks its button for each file. A file
// without that button keeps its choice: one that must be opened through version control is not
// changed by Make Writable.
void ReadOnlyFilesDialogPrivate::setAll(int index)
{
    // Mixed only reports that the choices differ, so picking it changes nothing.
    if (index == setAllIndexForOperation.value(-1, -1))
        return;
    int type = -1;
    for (int operation : {ReadOnlyFilesDialog::RO_MakeWritable, ReadOnlyFilesDialog::RO_OpenVCS,
                          ReadOnlyFilesDialog::RO_SaveAs}) {
        if (setAllIndexForOperation.value(operation, -1) == index) {
            type = operation;
            break;
        }
    }
    if (type < 0)
        return;
    for (const ButtonGroupForFile &groupForFile : qAsConst(buttonGroups)) {
        // Checking a button from code does not emit idClicked, so updateSelectAll() is not called
        // in return.
        if (QAbstractButton *button = groupForFile.group->button(type))
            button->setChecked(true);
    }
}

// Shows the common choice of all files in the combo box, or Mixed at the first difference. If
// three files have save as, save as and make writable, the third one ends the search.
void ReadOnlyFilesDialogPrivate::updateSelectAll()
{
    int selectedOperation = -1;
    for (const ButtonGroupForFile &groupForFile : qAsConst(buttonGroups)) {
        const int checked = groupForFile.group->checkedId();
        // Here -1 means that no file has been read yet. checkedId() returns the same value for a
        // group with nothing checked, which does not occur because initDialog() checks a button in
        // each group.
        if (selectedOperation == -1) {
            selectedOperation = checked;
        } else if (selectedOperation != checked) {
            setAllComboBox->setCurrentIndex(setAllIndexForOperation.value(-1, 0));
            return;
        }
    }
    if (setAllIndexForOperation.contains(selectedOperation))
        setAllComboBox->setCurrentIndex(setAllIndexForOperation.value(selectedOperation));
}

// Fills the dialog and is called once by the constructors. The loop builds the rows and notes
// which operations are on offer at all; the rest trims the columns and the combo box to those.
void ReadOnlyFilesDialogPrivate::initDialog(const QStringList &fileNames)
{
    setupUi();
    // The accept role makes this button emit accepted, which closes the dialog with the code that
    // exec() needs to go on.
    buttonBox->addButton(ReadOnlyFilesDialog::tr("Change &Permission"),
                         QDialogButtonBox::AcceptRole);
    buttonBox->addButton(QDialogButtonBox::Cancel);

    QString vcsOpenTextForAll;
    QString vcsMakeWritableTextForAll;
    bool useMakeWritable = false;
    for (const QString &fileName : fileNames) {
        const QFileInfo info(fileName);
        auto item = new QTreeWidgetItem(treeWidget);
        item->setText(ReadOnlyFilesDialog::FileName, info.fileName());
        item->setIcon(ReadOnlyFilesDialog::FileName, FileIconProvider::icon(info));
        item->setText(ReadOnlyFilesDialog::Folder, QDir::toNativeSeparators(info.absolutePath()));
        auto radioButtonGroup = new QButtonGroup;

        IVersionControl *versionControlForFile =
            VcsManager::findVersionControlForDirectory(info.absolutePath());
        // A version control that cannot open this file counts as none, so the file is treated as a
        // plain one to be made writable.
        const bool fileManagedByVCS = versionControlForFile
            && versionControlForFile->openSupportMode(fileName) != IVersionControl::NoOpen;
        if (fileManagedByVCS) {
            const QString vcsOpenTextForFile = withoutMnemonic(versionControlForFile->vcsOpenText());
            const QString vcsMakeWritableTextForFile =
                withoutMnemonic(versionControlForFile->vcsMakeWritableText());
            // The first managed file sets the texts, later ones can only confirm or clear them.
            // With Check Out, Edit, Check Out the second file clears the text and the third does
            // not match the empty one, so the general wording remains.
            if (!useVCS) {
                vcsOpenTextForAll = vcsOpenTextForFile;
                vcsMakeWritableTextForAll = vcsMakeWritableTextForFile;
                useVCS = true;
            } else {
                // Several version controls only share a text they all agree on.
                if (vcsOpenTextForAll != vcsOpenTextForFile)
                    vcsOpenTextForAll.clear();
                if (vcsMakeWritableTextForAll != vcsMakeWritableTextForFile)
                    vcsMakeWritableTextForAll.clear();
            }
            // Only if opening is optional may the user make the file writable without the version
            // control.
            if (versionControlForFile->openSupportMode(fileName) == IVersionControl::OpenOptional) {
                createRadioButtonForItem(item, radioButtonGroup, ReadOnlyFilesDialog::MakeWritable);
                useMakeWritable = true;
            }
            // Opening through version control is the default wherever it is possible.
            createRadioButtonForItem(item, radioButtonGroup, ReadOnlyFilesDialog::OpenWithVCS)
                ->setChecked(true);
        } else {
            createRadioButtonForItem(item, radioButtonGroup, ReadOnlyFilesDialog::MakeWritable)
                ->setChecked(true);
            useMakeWritable = true;
        }
        if (useSaveAs)
            createRadioButtonForItem(item, radioButtonGroup, ReadOnlyFilesDialog::SaveAs);

        // Keeps the decision made above, so that exec() need not look up the version control
        // again.
        versionControlOfFile[fileName] = fileManagedByVCS ? versionControlForFile : nullptr;
        buttonGroups.append({fileName, radioButtonGroup});
        QObject::connect(radioButtonGroup, &QButtonGroup::idClicked,
                         q, [this] { updateSelectAll(); });
    }

    if (!useSaveAs && (!useVCS || !useMakeWritable)) {
        // Every file has exactly one way to become writable: nothing to choose.
        treeWidget->setColumnHidden(ReadOnlyFilesDialog::MakeWritable, true);
        treeWidget->setColumnHidden(ReadOnlyFilesDialog::OpenWithVCS, true);
        treeWidget->setColumnHidden(ReadOnlyFilesDialog::SaveAs, true);
        // The hidden radio buttons stay checked, so exec() still finds an operation for each file.
        treeWidget->resizeColumnToContents(ReadOnlyFilesDialog::FileName);
        treeWidget->resizeColumnToContents(ReadOnlyFilesDialog::Folder);
        removeSetAllRow();
        if (useVCS)
            msgLabel->setText(ReadOnlyFilesDialog::tr("The following files are not checked out "
                                                      "yet.\nDo you want to check them out now?"));
        return;
    }

    // With a single file there is nothing to set in common. The box is still filled below but
    // remains hidden.
    if (buttonGroups.count() < 2)
        removeSetAllRow();

    // Mixed is added first and so gets row 0. Each row number is stored from the count after its
    // entry was added, so an entry and its number have to stay together.
    setAllComboBox->addItem(mixedText);
    setAllIndexForOperation[-1] = setAllComboBox->count() - 1;
    if (useVCS) {
        // An empty text means that the version controls disagree.
        if (!vcsOpenTextForAll.isEmpty() && vcsOpenTextForAll != versionControlOpenText) {
            versionControlOpenText = vcsOpenTextForAll;
            treeWidget->headerItem()->setText(ReadOnlyFilesDialog::OpenWithVCS,
                                              versionControlOpenText);
        }
        if (!vcsMakeWritableTextForAll.isEmpty()
            && vcsMakeWritableTextForAll != makeWritableText) {
            makeWritableText = vcsMakeWritableTextForAll;
            treeWidget->headerItem()->setText(ReadOnlyFilesDialog::MakeWritable,
                                              makeWritableText);
        }
        setAllComboBox->addItem(versionControlOpenText);
        setAllComboBox->setCurrentIndex(setAllComboBox->count() - 1);
        setAllIndexForOperation[ReadOnlyFilesDialog::RO_OpenVCS] = setAllComboBox->count() - 1;
    }
    if (useMakeWritable) {
        setAllComboBox->addItem(makeWritableText);
        setAllIndexForOperation[ReadOnlyFilesDialog::RO_MakeWritable] = setAllComboBox->count() - 1;
    }
    if (useSaveAs) {
        setAllComboBox->addItem(saveAsText);
        setAllIndexForOperation[ReadOnlyFilesDialog::RO_SaveAs] = setAllComboBox->count() - 1;
    }
    // The activated signal reports only choices made by the user. With currentIndexChanged, the
    // updates from updateSelectAll() would run setAll() too.
    QObject::connect(setAllComboBox, QOverload<int>::of(&QComboBox::activated),
                     q, [this](int index) { setAll(index); });

    // Hides the columns that no file uses. With Save As on offer but no version control, only the
    // version control column goes.
    for (int column = 0; column < ReadOnlyFilesDialog::NumberOfColumns; ++column) {
        const bool hidden = (column == ReadOnlyFilesDialog::SaveAs && !useSaveAs)
                            || (column == ReadOnlyFilesDialog::OpenWithVCS && !useVCS)
                            || (column == ReadOnlyFilesDialog::MakeWritable && !useMakeWritable);
        if (hidden)
            treeWidget->setColumnHidden(column, true);
        else
            treeWidget->resizeColumnToContents(column);
    }
}

// Reports the failures in one message box. For a single file, type selects the title and text; for
// several there is one general text, and the paths go into the details.
void ReadOnlyFilesDialogPrivate::promptFailWarning(const QStringList &files,
                                                   ReadOnlyFilesDialog::ReadOnlyResult type) const
{
    if (files.isEmpty())
        return;
    QString title;
    QString message;
    QString details;
    if (files.count() == 1) {
        const QString file = QDir::toNativeSeparators(files.first());
        switch (type) {
        case ReadOnlyFilesDialog::RO_OpenVCS: {
            // The entry is null if no version control opens the file, and the message then says
            // so.
            if (IVersionControl *vc = versionControlOfFile.value(files.first())) {
                const QString openText = withoutMnemonic(vc->vcsOpenText());
                title = ReadOnlyFilesDialog::tr("Failed to %1 File").arg(openText);
                // The three values go into one arg() call, so a file name that contains %3 is not
                // itself taken for a placeholder.
                message = ReadOnlyFilesDialog::tr("%1 file %2 from version control system %3 "
                                                  "failed.")
                              .arg(openText, file, vc->displayName());
            } else {
                title = ReadOnlyFilesDialog::tr("No Version Control System Found");
                message = ReadOnlyFilesDialog::tr("Cannot open file %1 from version control "
                                                  "system.\nNo version control system found.")
                              .arg(file);
            }
            message += QLatin1Char('\n') + failWarning;
            break;
        }
        case ReadOnlyFilesDialog::RO_MakeWritable:
            title = ReadOnlyFilesDialog::tr("Cannot Set Permissions");
            message = ReadOnlyFilesDialog::tr("Cannot set permissions for %1 to writable.")
                          .arg(file)
                      + QLatin1Char('\n') + failWarning;
            break;
        case ReadOnlyFilesDialog::RO_SaveAs:
            title = ReadOnlyFilesDialog::tr("Cannot Save File");
            message = ReadOnlyFilesDialog::tr("Cannot save file %1").arg(file)
                      + QLatin1Char('\n') + failWarning;
            break;
        default:
            title = ReadOnlyFilesDialog::tr("Canceled Changing Permissions");
            message = failWarning;
            break;
        }
    } else {
        title = ReadOnlyFilesDialog::tr("Could Not Change Permissions on Some Files");
        message = failWarning + QLatin1Char('\n')
                  + ReadOnlyFilesDialog::tr("See details for a complete list of files.");
        QStringList nativeFiles;
        for (const QString &file : files)
            nativeFiles.append(QDir::toNativeSeparators(file));
        details = nativeFiles.join(QLatin1Char('\n'));
    }
    QMessageBox msgBox(QMessageBox::Warning, title, message, QMessageBox::Ok,
                       ICore::dialogParent());
    // File names are shown literally, even if they look like markup.
    msgBox.setTextFormat(Qt::PlainText);
    // For a single file this text is empty, and the message box then offers no details.
    msgBox.setDetailedText(details);
    msgBox.exec();
}

} // namespace Internal

ReadOnlyFilesDialog::ReadOnlyFilesDialog(const QStringList &fileNames, QWidget *parent)
    : QDialog(parent), d(new Internal::ReadOnlyFilesDialogPrivate(this))
{
    d->initDialog(fileNames);
}

ReadOnlyFilesDialog::ReadOnlyFilesDialog(const QString &fileName, QWidget *parent)
    : ReadOnlyFilesDialog(QStringList(fileName), parent)
{
}

// Save As can be offered only here, because this constructor alone passes the document on. The
// document must not be null, as its path is read right away.
ReadOnlyFilesDialog::ReadOnlyFilesDialog(IDocument *document, QWidget *parent, bool displaySaveAs)
    : QDialog(parent), d(new Internal::ReadOnlyFilesDialogPrivate(this, document, displaySaveAs))
{
    d->initDialog(QStringList(document->filePath().toString()));
}

// Only the paths are used; the documents themselves are not kept.
ReadOnlyFilesDialog::ReadOnlyFilesDialog(const QList<IDocument *> &documents, QWidget *parent)
    : QDialog(parent), d(new Internal::ReadOnlyFilesDialogPrivate(this))
{
    QStringList files;
    for (const IDocument *document : documents)
        files.append(document->filePath().toString());
    d->initDialog(files);
}

ReadOnlyFilesDialog::~ReadOnlyFilesDialog()
{
    // The button groups go here, while the radio buttons still exist; those are deleted later, by
    // the base class, as children of the dialog.
    delete d;
}

// Has to be called before exec(), which uses both values only if a file failed. The text becomes
// part of the failure message.
void ReadOnlyFilesDialog::setShowFailWarning(bool show, const QString &warning)
{
    d->showWarnings = show;
    d->failWarning = warning;
}

// Returns a ReadOnlyResult instead of a QDialog code: RO_Cancel if the user declines or any file
// fails, otherwise the operation of the last file. A failure does not stop the loop, and files
// already made writable stay so.
int ReadOnlyFilesDialog::exec()
{
    if (QDialog::exec() != QDialog::Accepted)
        return RO_Cancel;

    ReadOnlyResult result = RO_Cancel;
    QStringList failedToMakeWritable;
    for (const Internal::ReadOnlyFilesDialogPrivate::ButtonGroupForFile &buttonGroup
         : qAsConst(d->buttonGroups)) {
        const QString &fileName = buttonGroup.fileName;
        result = static_cast<ReadOnlyResult>(buttonGroup.group->checkedId());
        switch (result) {
        case RO_MakeWritable:
            if (!Utils::FileUtils::makeWritable(Utils::FileName::fromString(fileName))) {
                failedToMakeWritable << fileName;
                // Goes on with the next file and skips the check after the switch, which could
                // list this one a second time.
                continue;
            }
            break;
        case RO_OpenVCS: {
            IVersionControl *vc = d->versionControlOfFile.value(fileName);
            // A call that reports success is still followed by the check after the switch.
            if (!vc || !vc->vcsOpen(fileName)) {
                failedToMakeWritable << fileName;
                continue;
            }
            break;
        }
        case RO_SaveAs:
            // The pointer is null if the dialog was created without a document or the document was
            // closed in the meantime.
            if (!d->document || !Internal::EditorManagerPrivate::saveDocumentAs(d->document))
                failedToMakeWritable << fileName;
            // The content has been saved through Save As, so the original file may stay read-only
            // and is not checked.
            continue;
        // Catches any other id, such as the -1 of a group with nothing checked.
        default:
            failedToMakeWritable << fileName;
            continue;
        }
        // Success of the operation is not enough: the file also has to be writable on disk
        // afterwards.
        if (!QFileInfo(fileName).isWritable())
            failedToMakeWritable << fileName;
    }
    if (!failedToMakeWritable.isEmpty()) {
        if (d->showWarnings)
            d->promptFailWarning(failedToMakeWritable, result);
        return RO_Cancel;
    }
    // Without any files the loop never runs, and this is still RO_Cancel.
    return result;
}

} // namespace Core
