/*
 * Lists existing files with a check box each and tells the caller which are checked. setFiles()
 * shows the paths shortened by their common part but keeps each full path in its item, and the
 * lookups work on that stored path. The caller may then lock single rows with setFileEnabled() and
 * read the answer with files().
 */
#include "promptoverwritedialog.h"

#include <utils/stringutils.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core {

// Holds the path as it was passed in, while the item text is a shortened form with native
// separators.
enum { FileNameRole = Qt::UserRole + 1 };

PromptOverwriteDialog::PromptOverwriteDialog(QWidget *parent)
    : QDialog(parent)
    , m_label(new QLabel)
    , m_view(new QTreeView)
    , m_model(new QStandardItemModel(0, 1, this))
{
    setWindowTitle(tr("Overwrite Existing Files"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setHeaderHidden(true);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setModel(m_model);
    layout->addWidget(m_view);
    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);
}

// Rows are added to those already present, each one checked at first.
void PromptOverwriteDialog::setFiles(const QStringList &paths)
{
    const QString nativeCommonPath = QDir::toNativeSeparators(Utils::commonPath(paths));
    for (const QString &path : paths) {
        const QString nativePath = QDir::toNativeSeparators(path);
        // The extra 1 drops the separator: with the common path /home/a, 7 characters, the 13 of
        // /home/a/b.txt give 5, the length of b.txt. If path and common path are equal, the result
        // is -1 and the full path is shown.
        const int length = nativePath.size() - nativeCommonPath.size() - 1;
        auto item = new QStandardItem(length >= 0 ? nativePath.right(length) : nativePath);
        item->setData(QVariant(path), FileNameRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_model->appendRow(item);
    }
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(tr("The following files already exist in the folder\n%1.\n"
                        "Would you like to overwrite them?").arg(nativeCommonPath));
}

// Compares with the path exactly as given to setFiles() and returns null if no row has it.
QStandardItem *PromptOverwriteDialog::itemForFile(const QString &path) const
{
    const int rowCount = m_model->rowCount();
    for (int row = 0; row < rowCount; ++row) {
        QStandardItem *item = m_model->item(row, 0);
        if (fileNameOfItem(item) == path)
            return item;
    }
    return nullptr;
}

QString PromptOverwriteDialog::fileNameOfItem(const QStandardItem *item) const
{
    return item->data(FileNameRole).toString();
}

QStringList PromptOverwriteDialog::files(Qt::CheckState state) const
{
    QStringList result;
    const int rowCount = m_model->rowCount();
    for (int row = 0; row < rowCount; ++row) {
        const QStandardItem *item = m_model->item(row, 0);
        if (item->checkState() == state)
            result.append(fileNameOfItem(item));
    }
    return result;
}

// A disabled row keeps its check mark, which the user can no longer change, and files() still
// counts it. Unknown paths are ignored.
void PromptOverwriteDialog::setFileEnabled(const QString &path, bool enabled)
{
    QStandardItem *item = itemForFile(path);
    if (!item)
        return;
    Qt::ItemFlags flags = item->flags();
    if (enabled)
        flags |= Qt::ItemIsEnabled;
    else
        flags &= ~Qt::ItemIsEnabled;
    item->setFlags(flags);
}

} // namespace Core
