#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace Help::Internal {

class RemoteHelpFilter;

// Edits the web search filter's prefix, its include-by-default choice and
// its URL templates; the filter takes them over when the dialog is accepted.
class RemoteFilterOptions : public QDialog
{
    Q_OBJECT

public:
    RemoteFilterOptions(RemoteHelpFilter *filter, QWidget *parent = nullptr);

    QString prefix() const;
    bool includedByDefault() const;
    QStringList urlTemplates() const;

private slots:
    void addNewItem();
    void removeItem();
    void updateRemoveButton();

private:
    QLineEdit *m_shortcutEdit = nullptr;
    QCheckBox *m_includeByDefault = nullptr;
    QListWidget *m_listWidget = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace Help::Internal
