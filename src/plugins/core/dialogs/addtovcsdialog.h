#pragma once

#include <QDialog>
#include <QStringList>

namespace Core::Internal {

class AddToVcsDialogForm;

// Asks whether newly created files that the version control does not manage
// yet are to be added to it; accepted means yes.
class AddToVcsDialog : public QDialog
{
    Q_OBJECT

public:
    AddToVcsDialog(QWidget *parent, const QString &title, const QStringList &files,
                   const QString &vcsDisplayName);
    ~AddToVcsDialog() override;

private:
    AddToVcsDialogForm *m_form;
};

} // namespace Core::Internal
