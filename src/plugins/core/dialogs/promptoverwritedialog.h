#pragma once

#include <QDialog>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
QT_END_NAMESPACE

namespace Core {

// Asks which of the existing files a wizard is about to write may be
// overwritten; a checked file is overwritten, an unchecked one kept.
class PromptOverwriteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PromptOverwriteDialog(QWidget *parent = nullptr);

    void setFiles(const QStringList &paths);

    void setFileEnabled(const QString &path, bool enabled);
    QStringList files(Qt::CheckState state) const;
    QStringList uncheckedFiles() const { return files(Qt::Unchecked); }

    QStandardItem *itemForFile(const QString &path) const;
    QString fileNameOfItem(const QStandardItem *item) const;

private:

    QLabel *m_label;
    QTreeView *m_view;
    QStandardItemModel *m_model;
};

} // namespace Core
