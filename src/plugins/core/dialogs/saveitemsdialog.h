#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {

class IDocument;

namespace Internal {

// Lists documents with unsaved changes; the caller saves what was chosen.
class SaveItemsDialog : public QDialog
{
    Q_OBJECT

public:
    SaveItemsDialog(QWidget *parent, const QList<IDocument *> &items);

    void setMessage(const QString &msg);
    void setAlwaysSaveMessage(const QString &msg);
    bool alwaysSaveChecked();
    QList<IDocument *> itemsToSave() const;

private slots:
    void collectItemsToSave();
    void discardAll();
    void updateSaveButton();

private:
    void setupUi();
    void adjustButtonWidths();

    QVBoxLayout *vboxLayout = nullptr;
    QLabel *msgLabel = nullptr;
    QTreeWidget *treeWidget = nullptr;
    QCheckBox *saveBeforeBuildCheckBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QList<IDocument *> m_itemsToSave;
    QList<QPointer<IDocument>> m_documents;
};

} // namespace Internal
} // namespace Core
