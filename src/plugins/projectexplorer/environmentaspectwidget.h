/*
 * Declares the widget that edits an environment aspect, with slots for both directions: two for
 * input by the user and three for signals from the aspect.
 */
#pragma once

#include "runconfiguration.h"

#include <utils/environment.h>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace ProjectExplorer {

class EnvironmentAspect;
class EnvironmentWidget;

// Edits an environment aspect: its base in a combo box, its changes below.
class EnvironmentAspectWidget : public RunConfigWidget
{
    Q_OBJECT

public:
    explicit EnvironmentAspectWidget(EnvironmentAspect *aspect, QWidget *additionalWidget = nullptr);

    QString displayName() const override;
    virtual EnvironmentAspect *aspect() const;

    // This and environmentWidget() return null if the constructor was given a null aspect.
    QComboBox *baseEnvironmentComboBox() const { return m_baseEnvironmentComboBox; }
    EnvironmentWidget *environmentWidget() const { return m_environmentWidget; }

private slots:
    void baseEnvironmentSelected(int idx);
    void changeBaseEnvironment();
    void userChangesEdited();
    void changeUserChanges(QList<Utils::EnvironmentItem> changes);
    void environmentChanged();

private:
    // Not owned: the widget only reads from it and writes to it.
    EnvironmentAspect *m_aspect;
    // True while the widget writes to the aspect. The slots for the aspect's signals return early
    // then.
    bool m_ignoreChange = false;
    QWidget *m_additionalWidget;
    QComboBox *m_baseEnvironmentComboBox = nullptr;
    EnvironmentWidget *m_environmentWidget = nullptr;
};

} // namespace ProjectExplorer
