#pragma once

#include <core/id.h>

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QListWidget;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

// Chooses the kind of device to add among those the factories can create.
class DeviceFactorySelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DeviceFactorySelectionDialog(QWidget *parent = nullptr);

    Core::Id selectedId() const;

private:
    void handleItemSelectionChanged();
    void handleItemDoubleClicked();

    QListWidget *m_listWidget;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Internal
} // namespace ProjectExplorer
