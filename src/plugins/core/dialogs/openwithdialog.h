#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QListWidgetItem;
QT_END_NAMESPACE

namespace Core::Internal {

class OpenWithDialogForm;

// Lets the user pick one of the given editor names for a file; knows nothing
// about editors, the caller maps the chosen row back.
class OpenWithDialog : public QDialog
{
    Q_OBJECT

public:
    OpenWithDialog(const QString &fileName, QWidget *parent);
    ~OpenWithDialog() override;

    void setEditors(const QStringList &editors);
    void setCurrentEditor(int index);
    int editor() const;

private slots:
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

private:
    OpenWithDialogForm *m_form;
};

} // namespace Core::Internal
