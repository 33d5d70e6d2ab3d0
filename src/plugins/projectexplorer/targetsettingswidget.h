/*
 * Combines a target selector, an add button, a manage button and one exchangeable central widget.
 * Callers address targets by index, with a sub-index inside each target, and get changes and
 * requests back through signals that mostly carry the target index.
 */
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QMenu;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

class TargetSelector;

// The header of the "Build & Run" page: the kit buttons and the kit tabs,
// with one central widget below them.
class TargetSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TargetSettingsWidget(QWidget *parent = nullptr);

    void setCentralWidget(QWidget *widget);

    void insertTarget(int index, int subIndex, const QString &name);
    void removeTarget(int index);
    void renameTarget(int index, const QString &name);

    void setCurrentIndex(int index);
    int currentIndex() const;
    void setCurrentSubIndex(int index);
    int currentSubIndex() const;

    void setTargetMenu(QMenu *menu);
    void setAddButtonEnabled(bool enabled);
    void setAddButtonMenu(QMenu *menu);

signals:
    void currentChanged(int targetIndex, int subIndex);
    void manageButtonClicked();
    void duplicateButtonClicked();
    void changeKitButtonClicked();
    void toolTipRequested(const QPoint &globalPosition, int targetIndex);
    void menuShown(int targetIndex);

private:
    // The pointers without an initializer must be set by the constructor before anything reads
    // them; m_centralWidget alone starts as null, which stands for no central widget so far.
    TargetSelector *m_targetSelector;
    QPushButton *m_addButton;
    QPushButton *m_manageButton;
    QWidget *m_centralWidget = nullptr;
    QVBoxLayout *m_contentLayout;
};

} // namespace Internal
} // namespace ProjectExplorer
