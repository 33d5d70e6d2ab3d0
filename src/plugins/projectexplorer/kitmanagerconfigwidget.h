/*
 * Declares the editor for one kit: KitModel creates and places it, listens to dirty() and
 * isAutoDetectedChanged(), and decides when the edits are applied.
 */
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
QT_END_NAMESPACE

namespace ProjectExplorer {

class Kit;
class KitConfigWidget;

namespace Internal {

// Edits one kit on a working copy that is never registered; apply() copies the
// working copy into the kit (or registers a new kit), discard() reloads it.
class KitManagerConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KitManagerConfigWidget(Kit *k);
    ~KitManagerConfigWidget() override;

    QString displayName() const;

    void apply();
    void discard();
    bool isDirty() const;
    bool isValid() const;
    bool hasWarning() const;
    QString validityMessage() const;
    void addConfigWidget(KitConfigWidget *widget);
    void makeStickySubWidgetsReadOnly();

    Kit *workingCopy() const;
    bool configures(Kit *k) const;
    bool isDefaultKit() const;
    void setIsDefaultKit(bool d);
    void removeKit();
    void updateVisibility();

    void setHasUniqueName(bool unique);

signals:
    void dirty();
    void isAutoDetectedChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Q_INVOKABLE void setIcon();
    Q_INVOKABLE void setDisplayName();
    Q_INVOKABLE void setFileSystemFriendlyName();
    Q_INVOKABLE void workingCopyWasUpdated(ProjectExplorer::Kit *k);
    Q_INVOKABLE void kitWasUpdated(ProjectExplorer::Kit *k);

    QLabel *createLabel(const QString &name, const QString &toolTip);

    QGridLayout *m_layout;
    QToolButton *m_iconButton;
    QLineEdit *m_nameEdit;
    QLineEdit *m_fileSystemFriendlyNameLineEdit;
    QList<KitConfigWidget *> m_widgets;
    // Parallel to m_widgets: the same index gives a sub-widget and its label.
    QList<QLabel *> m_labels;
    QList<QAction *> m_actions;
    QLabel *m_readOnlyNote = nullptr;
    // The kit to write to, not deleted by this class; null for a new kit until apply() creates it.
    Kit *m_kit;
    // Owned; created in the constructor and given back through KitManager::deleteKit().
    Kit *m_modifiedKit;
    // The choice made on the page, which can differ from KitManager::defaultKit() until apply().
    bool m_isDefaultKit = false;
    bool m_fixingKit = false;
    // Set by KitModel, which sees all names; false only adds a warning and leaves isValid() alone.
    bool m_hasUniqueName = true;
    mutable QString m_cachedDisplayName;
};

} // namespace Internal
} // namespace ProjectExplorer
