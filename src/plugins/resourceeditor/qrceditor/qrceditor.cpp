#include "qrceditor.h"

#include "resourcefile.h"
#include "resourceview.h"
#include "undocommands.h"

#include <aggregation/aggregate.h>
#include <core/documentmanager.h>
#include <core/find/itemviewfind.h>
#include <utils/filereader.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>


namespace ResourceEditor::Internal {

// The widgets of the editor, laid out as the form describes them.
class QrcEditorForm
{
    Q_DECLARE_TR_FUNCTIONS(QrcEditor)

public:
    explicit QrcEditorForm(QWidget *editor)
    {
        editor->resize(491, 381);
        auto verticalLayout = new QVBoxLayout(editor);
        verticalLayout->setObjectName(QLatin1String("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        centralWidget = new QWidget(editor);
        centralWidget->setObjectName(QLatin1String("centralWidget"));
        centralWidget->setSizePolicy(QSizePolicy::MinimumExpanding,
                                     QSizePolicy::MinimumExpanding);
        verticalLayout->addWidget(centralWidget);

        auto line = new QFrame(editor);
        line->setObjectName(QLatin1String("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setMaximumHeight(1);
        line->setStyleSheet(QLatin1String("color: #666666"));
        verticalLayout->addWidget(line);

        auto widget = new QWidget(editor);
        widget->setObjectName(QLatin1String("widget"));
        auto gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QLatin1String("gridLayout"));
        int bottom = 0;
        gridLayout->getContentsMargins(nullptr, nullptr, nullptr, &bottom);
        gridLayout->setContentsMargins(6, 6, 6, bottom);
        verticalLayout->addWidget(widget);

        auto horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
        addButton = new QPushButton(tr("Add"), widget);
        addButton->setObjectName(QLatin1String("addButton"));
        addButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        removeButton = new QPushButton(tr("Remove"), widget);
        removeButton->setObjectName(QLatin1String("removeButton"));
        removeNonExistingButton = new QPushButton(tr("Remove Missing Files"), widget);
        removeNonExistingButton->setObjectName(QLatin1String("removeNonExistingButton"));
        horizontalLayout->addWidget(addButton);
        horizontalLayout->addWidget(removeButton);
        horizontalLayout->addWidget(removeNonExistingButton);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                                  QSizePolicy::Minimum));
        gridLayout->addLayout(horizontalLayout, 0, 0);

        auto groupBox = new QGroupBox(tr("Properties"), widget);
        groupBox->setObjectName(QLatin1String("groupBox"));
        auto formLayout = new QFormLayout(groupBox);
        formLayout->setObjectName(QLatin1String("formLayout"));
        const auto addRow = [groupBox, formLayout](const char *labelName, const QString &text,
                                                   const char *editName, QLabel *&label,
                                                   QLineEdit *&edit) {
            label = new QLabel(text, groupBox);
            label->setObjectName(QLatin1String(labelName));
            edit = new QLineEdit(groupBox);
            edit->setObjectName(QLatin1String(editName));
            label->setBuddy(edit);
            formLayout->addRow(label, edit);
        };
        addRow("aliasLabel", tr("Alias:"), "aliasText", aliasLabel, aliasText);
        addRow("prefixLabel", tr("Prefix:"), "prefixText", prefixLabel, prefixText);
        addRow("languageLabel", tr("Language:"), "languageText", languageLabel, languageText);
        gridLayout->addWidget(groupBox, 1, 0);
    }

    QWidget *centralWidget;
    QPushButton *addButton;
    QPushButton *removeButton;
    QPushButton *removeNonExistingButton;
    QLabel *aliasLabel;
    QLineEdit *aliasText;
    QLabel *prefixLabel;
    QLineEdit *prefixText;
    QLabel *languageLabel;
    QLineEdit *languageText;
};

QrcEditor::QrcEditor(RelativeResourceModel *model, QWidget *parent)
    : QWidget(parent), m_form(new QrcEditorForm(this)),
      m_treeview(new ResourceView(model, &m_history))
{
    auto layout = new QHBoxLayout(m_form->centralWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_treeview);
    m_treeview->setFrameStyle(QFrame::NoFrame);

    auto addMenu = new QMenu(this);
    m_addFilesAction = addMenu->addAction(tr("Add Files"));
    QAction *addPrefixAction = addMenu->addAction(tr("Add Prefix"));
    m_form->addButton->setMenu(addMenu);

    connect(m_form->removeButton, &QPushButton::clicked, this, &QrcEditor::onRemove);
    connect(m_treeview, &ResourceView::removeItem, this, &QrcEditor::onRemove);
    connect(m_form->removeNonExistingButton, &QPushButton::clicked, this,
            &QrcEditor::onRemoveNonExisting);
    connect(m_addFilesAction, &QAction::triggered, this, &QrcEditor::onAddFiles);
    connect(addPrefixAction, &QAction::triggered, this, &QrcEditor::onAddPrefix);
    connect(m_treeview->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &QrcEditor::updateCurrent);
    connect(m_treeview,
            static_cast<void (ResourceView::*)(const QString &)>(&ResourceView::itemActivated),
            this, &QrcEditor::itemActivated);
    connect(m_treeview,
            static_cast<void (ResourceView::*)(const QPoint &, const QString &)>(
                    &ResourceView::showContextMenu),
            this, &QrcEditor::showContextMenu);
    connect(m_form->aliasText, &QLineEdit::textEdited, this, &QrcEditor::onAliasChanged);
    connect(m_form->prefixText, &QLineEdit::textEdited, this, &QrcEditor::onPrefixChanged);
    connect(m_form->languageText, &QLineEdit::textEdited, this, &QrcEditor::onLanguageChanged);
    for (QLineEdit *edit : {m_form->aliasText, m_form->prefixText, m_form->languageText})
        connect(edit, &QLineEdit::editingFinished, m_treeview, &ResourceView::advanceMergeId);
    connect(&m_history, &QUndoStack::canUndoChanged, this, &QrcEditor::updateHistoryControls);
    connect(&m_history, &QUndoStack::canRedoChanged, this, &QrcEditor::updateHistoryControls);

    m_treeview->setFocus();
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(m_treeview);
    aggregate->add(new Core::ItemViewFind(m_treeview));

    updateHistoryControls();
    updateCurrent();
}

QrcEditor::~QrcEditor()
{
    delete m_form;
}

void QrcEditor::loaded(bool success)
{
    if (!success)
        return;
    m_treeview->setCurrentIndex(m_treeview->model()->index(0, 0));
    m_treeview->expandPrefixes();
}

void QrcEditor::setResourceDragEnabled(bool enabled)
{
    m_treeview->setResourceDragEnabled(enabled);
}

void QrcEditor::refresh()
{
    m_treeview->refresh();
}

void QrcEditor::editCurrentItem()
{
    if (m_treeview->currentIndex().isValid())
        m_treeview->edit(m_treeview->currentIndex());
}

QString QrcEditor::currentResourcePath() const
{
    return m_treeview->currentResourcePath();
}

void QrcEditor::onUndo()
{
    m_history.undo();
    updateCurrent();
    updateHistoryControls();
}

void QrcEditor::onRedo()
{
    m_history.redo();
    updateCurrent();
    updateHistoryControls();
}

void QrcEditor::updateCurrent()
{
    const QModelIndex current = m_treeview->currentIndex();
    const bool isValid = current.isValid();
    const bool isPrefix = m_treeview->isPrefix(current) && isValid;
    const bool isFile = !isPrefix && isValid;

    m_form->aliasLabel->setEnabled(isFile);
    m_form->aliasText->setEnabled(isFile);
    m_currentAlias = m_treeview->currentAlias();
    m_form->aliasText->setText(m_currentAlias);

    m_form->prefixLabel->setEnabled(isPrefix);
    m_form->prefixText->setEnabled(isPrefix);
    m_currentPrefix = m_treeview->currentPrefix();
    m_form->prefixText->setText(m_currentPrefix);

    m_form->languageLabel->setEnabled(isPrefix);
    m_form->languageText->setEnabled(isPrefix);
    m_currentLanguage = m_treeview->currentLanguage();
    m_form->languageText->setText(m_currentLanguage);

    m_form->addButton->setEnabled(true);
    m_addFilesAction->setEnabled(isValid);
    m_form->removeButton->setEnabled(isValid);
    m_form->removeNonExistingButton->setEnabled(true);
}

void QrcEditor::updateHistoryControls()
{
    emit undoStackChanged(m_history.canUndo(), m_history.canRedo());
}

void QrcEditor::onAliasChanged(const QString &alias)
{
    const QString before = m_currentAlias;
    m_treeview->setCurrentAlias(before, alias);
    m_currentAlias = alias;
    updateHistoryControls();
}

void QrcEditor::onPrefixChanged(const QString &prefix)
{
    const QString before = m_currentPrefix;
    m_treeview->setCurrentPrefix(before, prefix);
    m_currentPrefix = prefix;
    updateHistoryControls();
}

void QrcEditor::onLanguageChanged(const QString &language)
{
    const QString before = m_currentLanguage;
    m_treeview->setCurrentLanguage(before, language);
    m_currentLanguage = language;
    updateHistoryControls();
}

void QrcEditor::onRemove()
{
    const QModelIndex current = m_treeview->currentIndex();
    if (!current.isValid())
        return;
    int afterDeletionArrayIndex = current.row();
    QModelIndex afterDeletionParent = current.parent();
    m_treeview->findSamePlacePostDeletionModelIndex(afterDeletionArrayIndex, afterDeletionParent);
    m_history.push(new RemoveEntryCommand(m_treeview, current));
    const QModelIndex afterDeletion
            = m_treeview->model()->index(afterDeletionArrayIndex, 0, afterDeletionParent);
    m_treeview->setCurrentIndex(afterDeletion);
    updateHistoryControls();
}

void QrcEditor::onRemoveNonExisting()
{
    m_history.push(new RemoveMultipleEntryCommand(m_treeview, m_treeview->missingFiles()));
    updateHistoryControls();
}

void QrcEditor::onAddFiles()
{
    const QModelIndex current = m_treeview->currentIndex();
    const int prefixArrayIndex = m_treeview->isPrefix(current) ? current.row()
                                                               : current.parent().row();
    QStringList fileNames = m_treeview->fileNamesToAdd();
    fileNames = m_treeview->filesNotInPrefix(prefixArrayIndex, fileNames);
    fileNames = resolveLocationIssues(fileNames);
    if (fileNames.isEmpty())
        return;
    m_history.push(new AddFilesCommand(m_treeview, prefixArrayIndex, fileNames));
    updateHistoryControls();
}

void QrcEditor::onAddPrefix()
{
    m_history.push(new AddEmptyPrefixCommand(m_treeview));
    updateHistoryControls();
}

static bool copyFile(const QString &source, const QString &target, QWidget *parent)
{
    // Picked anywhere: a FIFO would block the copy, a device never end it.
    QString notCopyable;
    if (!Utils::FileReader::checkRegularFile(source, -1, &notCopyable)) {
        Utils::showPlainMessageBox(QMessageBox::Critical, parent, QrcEditor::tr("Copying Failed"),
                                   notCopyable);
        return false;
    }
    if (QFile::exists(target) && !QFile::remove(target)) {
        Utils::showPlainMessageBox(QMessageBox::Critical, parent, QrcEditor::tr("Overwriting Failed"),
                                   QrcEditor::tr("Could not overwrite file %1.")
                                           .arg(QDir::toNativeSeparators(target)));
        return false;
    }
    if (!QFile::copy(source, target)) {
        Utils::showPlainMessageBox(QMessageBox::Critical, parent, QrcEditor::tr("Copying Failed"),
                                   QrcEditor::tr("Could not copy the file to %1.")
                                           .arg(QDir::toNativeSeparators(target)));
        return false;
    }
    return true;
}

// Files outside the resource file's folder cannot be listed as they are:
// the user copies them in, skips them, or gives up on all of them.
QStringList QrcEditor::resolveLocationIssues(const QStringList &files)
{
    const QDir dir = QFileInfo(m_treeview->fileName()).absoluteDir();
    const auto isOutside = [&dir](const QString &file) {
        return dir.relativeFilePath(file).startsWith(QLatin1String("../"));
    };
    if (std::none_of(files.cbegin(), files.cend(), isOutside))
        return files;

    bool abort = false;
    QStringList result;
    for (const QString &file : files) {
        if (!isOutside(file)) {
            result.append(file);
            continue;
        }
        if (abort)
            continue;
        QMessageBox message(QMessageBox::Warning, tr("Invalid file location"),
                            tr("The file %1 is not in a subdirectory of the resource file. You "
                               "now have the option to copy this file to a valid location.")
                                    .arg(QDir::toNativeSeparators(file)),
                            QMessageBox::NoButton, this);
        message.setTextFormat(Qt::PlainText);
        QPushButton *copyButton = message.addButton(tr("Copy"), QMessageBox::ActionRole);
        QPushButton *abortButton = message.addButton(tr("Abort"), QMessageBox::RejectRole);
        if (files.size() > 1) {
            QPushButton *skipButton = message.addButton(tr("Skip"), QMessageBox::DestructiveRole);
            message.setEscapeButton(skipButton);
        }
        message.setDefaultButton(copyButton);
        message.exec();
        if (message.clickedButton() == abortButton) {
            abort = true;
            continue;
        }
        if (message.clickedButton() != copyButton)
            continue;
        const QString folder = dir.exists(QLatin1String("Resources"))
                                   ? dir.absoluteFilePath(QLatin1String("Resources"))
                                   : dir.absolutePath();
        const QString proposal = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        QString copyName;
        do {
            copyName = Core::DocumentManager::getSaveFileName(tr("Choose Copy Location"),
                                                              proposal);
        } while (!copyName.isEmpty() && isOutside(copyName));
        if (!copyName.isEmpty() && copyFile(file, copyName, this))
            result.append(copyName);
    }
    return result;
}

} // namespace ResourceEditor::Internal
