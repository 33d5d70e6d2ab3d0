#pragma once

#include <QDialog>

namespace Core {

namespace Internal { class RemoveFileDialogForm; }

// Confirms the removal of one file; accepted means remove it. Removal from
// version control is asked by the version control manager instead.
class RemoveFileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RemoveFileDialog(const QString &filePath, QWidget *parent = nullptr);
    ~RemoveFileDialog() override;

    void setDeleteFileVisible(bool visible);
    bool isDeleteFileChecked() const;

private:
    Internal::RemoveFileDialogForm *m_form;
};

} // namespace Core
