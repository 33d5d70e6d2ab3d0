/*
 * Declares the widget an owner embeds to edit environment changes. The owner supplies the base
 * environment, its label and the current changes, listens for userChangesChanged() and reads the
 * result with userChanges(). The private slots connect the buttons and the view to the model.
 */
#pragma once

#include <utils/environment.h>

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QModelIndex;
class QPushButton;
QT_END_NAMESPACE

namespace Utils {
class DetailsWidget;
class EnvironmentModel;
} // namespace Utils

namespace ProjectExplorer {
namespace Internal { class EnvironmentTreeView; }

// Edits the user's changes on top of a base environment the owner supplies;
// the owner stores the changes.
class EnvironmentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EnvironmentWidget(QWidget *parent, QWidget *additionalDetailsWidget = nullptr);
    // Defined in the source file, because deleting the model through the unique_ptr needs the
    // complete EnvironmentModel type.
    ~EnvironmentWidget() override;

    void setBaseEnvironmentText(const QString &text);
    void setBaseEnvironment(const Utils::Environment &env);

    QList<Utils::EnvironmentItem> userChanges() const;
    void setUserChanges(const QList<Utils::EnvironmentItem> &list);

signals:
    void userChangesChanged();
    void detailsVisibleChanged(bool visible);

private slots:
    void editEnvironmentButtonClicked();
    void addEnvironmentButtonClicked();
    void removeEnvironmentButtonClicked();
    void unsetEnvironmentButtonClicked();
    void batchEditEnvironmentButtonClicked();
    void environmentCurrentIndexChanged(const QModelIndex &current);
    void invalidateCurrentIndex();
    void updateSummaryText();
    void focusIndex(const QModelIndex &index);
    void updateButtons();
    void linkActivated(const QString &name);

private:
    std::unique_ptr<Utils::EnvironmentModel> m_model;
    QString m_baseEnvironmentText;
    // The host's type applies until setBaseEnvironment() brings that of the environment being
    // edited.
    Utils::OsType m_osType = Utils::HostOsInfo::hostOs();
    // The widgets below belong to Qt's parent chain and are not deleted through these pointers.
    Utils::DetailsWidget *m_detailsContainer = nullptr;
    Internal::EnvironmentTreeView *m_environmentView = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_unsetButton = nullptr;
    QPushButton *m_batchEditButton = nullptr;
};

} // namespace ProjectExplorer
