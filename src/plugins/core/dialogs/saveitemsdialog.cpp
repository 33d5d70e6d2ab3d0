#include "saveitemsdialog.h"

#include <core/fileiconprovider.h>
#include <core/idocument.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

SaveItemsDialog::SaveItemsDialog(QWidget *parent, const QList<IDocument *> &items)
    : QDialog(parent)
{
    setupUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QPushButton *discardButton = buttonBox->addButton(tr("Do not Save"),
                                                      QDialogButtonBox::DestructiveRole);
    QPushButton *saveButton = buttonBox->button(QDialogButtonBox::Save);
    saveButton->setDefault(true);
    treeWidget->setFocus();
    saveBeforeBuildCheckBox->setVisible(false);

    for (IDocument *document : items) {
        const QString path = document->filePath().toString();
        QString visibleName;
        QString directory;
        if (path.isEmpty()) {
            visibleName = document->suggestedFileName();
        } else {
            const QFileInfo info(path);
            visibleName = info.fileName();
            directory = info.absolutePath();
        }
        auto item = new QTreeWidgetItem(treeWidget, {visibleName,
                                                     QDir::toNativeSeparators(directory)});
        if (!path.isEmpty())
            item->setIcon(0, FileIconProvider::icon(QFileInfo(path)));
        item->setData(0, Qt::UserRole, QVariant::fromValue(document));
        // Read back by index and through a guard: other code may destroy a
        // listed document while the dialog runs, and reading the pointer out of
        // the variant would look into the destroyed object.
        item->setData(0, Qt::UserRole + 1, m_documents.size());
        m_documents.append(document);
    }

    treeWidget->resizeColumnToContents(0);
    treeWidget->selectAll();
    adjustButtonWidths();
    updateSaveButton();

    connect(saveButton, &QAbstractButton::clicked, this, &SaveItemsDialog::collectItemsToSave);
    connect(discardButton, &QAbstractButton::clicked, this, &SaveItemsDialog::discardAll);
    connect(treeWidget, &QTreeWidget::itemSelectionChanged,
            this, &SaveItemsDialog::updateSaveButton);
}

void SaveItemsDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("Core__Internal__SaveItemsDialog"));
    resize(457, 200);
    setWindowTitle(tr("Save Changes"));

    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QLatin1String("vboxLayout"));

    msgLabel = new QLabel(tr("The following files have unsaved changes:"), this);
    msgLabel->setObjectName(QLatin1String("msgLabel"));
    vboxLayout->addWidget(msgLabel);

    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QLatin1String("treeWidget"));
    treeWidget->setColumnCount(2);
    treeWidget->headerItem()->setText(0, QLatin1String("1"));
    treeWidget->headerItem()->setText(1, QLatin1String("2"));
    treeWidget->setHeaderHidden(true);
    treeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeWidget->setTextElideMode(Qt::ElideLeft);
    treeWidget->setIndentation(0);
    treeWidget->setRootIsDecorated(false);
    treeWidget->setUniformRowHeights(true);
    vboxLayout->addWidget(treeWidget);

    saveBeforeBuildCheckBox = new QCheckBox(tr("Automatically save all files before building"),
                                            this);
    saveBeforeBuildCheckBox->setObjectName(QLatin1String("saveBeforeBuildCheckBox"));
    vboxLayout->addWidget(saveBeforeBuildCheckBox);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel,
                                     Qt::Horizontal, this);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    vboxLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SaveItemsDialog::setMessage(const QString &msg)
{
    msgLabel->setText(msg);
}

void SaveItemsDialog::setAlwaysSaveMessage(const QString &msg)
{
    saveBeforeBuildCheckBox->setText(msg);
    saveBeforeBuildCheckBox->setVisible(true);
}

bool SaveItemsDialog::alwaysSaveChecked()
{
    return saveBeforeBuildCheckBox->isChecked();
}

QList<IDocument *> SaveItemsDialog::itemsToSave() const
{
    return m_itemsToSave;
}

void SaveItemsDialog::collectItemsToSave()
{
    m_itemsToSave.clear();
    const QList<QTreeWidgetItem *> selected = treeWidget->selectedItems();
    for (const QTreeWidgetItem *item : selected) {
        if (IDocument *document = m_documents.value(item->data(0, Qt::UserRole + 1).toInt()))
            m_itemsToSave.append(document);
    }
    accept();
}

void SaveItemsDialog::discardAll()
{
    treeWidget->clearSelection();
    collectItemsToSave();
}

void SaveItemsDialog::updateSaveButton()
{
    const int count = treeWidget->selectedItems().count();
    QPushButton *saveButton = buttonBox->button(QDialogButtonBox::Save);
    if (count == treeWidget->topLevelItemCount()) {
        saveButton->setEnabled(true);
        saveButton->setText(tr("Save All"));
    } else if (count == 0) {
        saveButton->setEnabled(false);
        saveButton->setText(tr("Save"));
    } else {
        saveButton->setEnabled(true);
        saveButton->setText(tr("Save Selected"));
    }
}

// The widest text becomes the minimum, so the button keeps its width while
// the selection changes its text.
void SaveItemsDialog::adjustButtonWidths()
{
    QStringList texts = {tr("Save"), tr("Save All")};
    if (treeWidget->topLevelItemCount() > 1)
        texts.append(tr("Save Selected"));
    QPushButton *saveButton = buttonBox->button(QDialogButtonBox::Save);
    int maxWidth = 0;
    for (const QString &text : qAsConst(texts)) {
        saveButton->setText(text);
        maxWidth = qMax(maxWidth, saveButton->sizeHint().width());
    }
    saveButton->setMinimumWidth(maxWidth);
}

} // namespace Internal
} // namespace Core
