/*
 * Declares the template dialog. The caller creates it, hands over the factories with
 * setWizardFactories() and then calls showDialog(); the dialog itself starts the chosen wizard.
 */
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QListView;
class QAbstractProxyModel;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTextBrowser;
class QTreeView;
QT_END_NAMESPACE

namespace Core {

class IWizardFactory;

namespace Internal {

class PlatformFilterProxyModel;

// The window in which the user picks a template for a new file or project.
// At most one exists; it deletes itself when closed.
class NewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewDialog(QWidget *parent);
    ~NewDialog() override;

    void setWizardFactories(QList<IWizardFactory *> factories, const QString &defaultLocation,
                            const QVariantMap &extraVariables);
    void showDialog();
    QString selectedPlatform() const;

    // Stays true until the dialog is destroyed, not just until it is hidden.
    static bool isRunning();

protected:
    bool event(QEvent *event) override;

private slots:
    void currentCategoryChanged(const QModelIndex &index);
    void currentItemChanged(const QModelIndex &index);
    void accept() override;
    void reject() override;
    void updateOkButton();
    void setSelectedPlatform(const QString &platform);

private:
    void buildForm();
    void addItem(QStandardItem *topLevelCategoryItem, IWizardFactory *factory);
    void saveState();

    QLabel *m_label = nullptr;
    QComboBox *m_comboBox = nullptr;
    QTreeView *m_templateCategoryView = nullptr;
    QListView *m_templatesView = nullptr;
    QLabel *m_imageLabel = nullptr;
    QTextBrowser *m_templateDescription = nullptr;
    // Holds kinds, categories and templates and is the source of both proxies below.
    QStandardItemModel *m_model;
    // Held as the base class, whose index() and rowCount() have a default parent; the overrides
    // declare none.
    QAbstractProxyModel *m_twoLevelProxyModel;
    PlatformFilterProxyModel *m_filterProxyModel;
    QPushButton *m_okButton = nullptr;
    QIcon m_dummyIcon;
    // Not owned: the model deletes these items, so the list is emptied whenever the model is
    // cleared.
    QList<QStandardItem *> m_categoryItems;
    QString m_defaultLocation;
    QVariantMap m_extraVariables;
};

} // namespace Internal
} // namespace Core
