/*
 * Declares five editor rows for the settings of one kit, all built on KitConfigWidget and working
 * on the kit handed to the constructor. The owner places mainWidget() and, where a row has one,
 * buttonWidget(), and calls refresh() when the kit's values may have changed. The private handlers
 * carry changes the other way, from the widgets into the kit.
 */
#pragma once

#include "kitconfigwidget.h"

#include <core/id.h>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace ProjectExplorer {

class DeviceManagerModel;

namespace Internal {

// Offers the types that the device factories can create; the list is built once, in the
// constructor.
class DeviceTypeInformationConfigWidget : public KitConfigWidget
{
    Q_OBJECT

public:
    DeviceTypeInformationConfigWidget(Kit *workingCopy, const KitInformation *ki);
    ~DeviceTypeInformationConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;

private:
    void currentTypeChanged(int idx);

    QComboBox *m_comboBox;
    // Set while refresh() selects an entry, so that the selection is not written back.
    bool m_ignoreChange = false;
};

// Lists only devices that fit the kit's device type, so refresh() is also needed after that type
// changes.
class DeviceInformationConfigWidget : public KitConfigWidget
{
    Q_OBJECT

public:
    DeviceInformationConfigWidget(Kit *workingCopy, const KitInformation *ki);
    ~DeviceInformationConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;
    QWidget *buttonWidget() const override;

private:
    void modelAboutToReset();
    void modelReset();
    void currentDeviceChanged();

    bool m_isReadOnly = false;
    // Set from the start to the end of a model reset.
    bool m_ignoreChange = false;
    QComboBox *m_comboBox;
    QPushButton *m_manageButton;
    DeviceManagerModel *m_model;
    // The device shown before a model reset; valid for use only between the two reset handlers.
    Core::Id m_selectedId;
};

class SysRootInformationConfigWidget : public KitConfigWidget
{
    Q_OBJECT

public:
    SysRootInformationConfigWidget(Kit *workingCopy, const KitInformation *ki);
    ~SysRootInformationConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;
    QWidget *buttonWidget() const override;
    void setPalette(const QPalette &p) override;

private:
    void pathWasChanged();

    Utils::PathChooser *m_chooser;
    // Works against refresh(), not against the change handler: it is set while a typed path is
    // being stored.
    bool m_ignoreChange = false;
};

// Rebuilds its whole list on each refresh(), unlike the device type row.
class ToolChainInformationConfigWidget : public KitConfigWidget
{
    Q_OBJECT

public:
    ToolChainInformationConfigWidget(Kit *workingCopy, const KitInformation *ki);
    ~ToolChainInformationConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;
    QWidget *buttonWidget() const override;

private:
    void currentToolChainChanged(int idx);

    QComboBox *m_comboBox;
    QPushButton *m_manageButton;
    bool m_ignoreChanges = false;
    // Lets refresh() keep the box disabled after makeReadOnly().
    bool m_isReadOnly = false;
};

class KitEnvironmentConfigWidget : public KitConfigWidget
{
    Q_OBJECT

public:
    KitEnvironmentConfigWidget(Kit *workingCopy, const KitInformation *ki);
    ~KitEnvironmentConfigWidget() override;

    QString displayName() const override;
    QString toolTip() const override;
    void makeReadOnly() override;
    void refresh() override;
    QWidget *mainWidget() const override;
    QWidget *buttonWidget() const override;

private:
    void editEnvironmentChanges();
    void applyChanges();
    void closeChangesDialog();
    QStringList sortedChanges() const;

    QLabel *m_summaryLabel;
    QPushButton *m_manageButton;
    // The dialog and its editor are set and cleared together; both are null while no dialog is
    // open.
    QDialog *m_dialog = nullptr;
    QPlainTextEdit *m_editor = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
