/*
 * Declares an action with two texts, one for no parameter and one with a place for it, and a mode
 * that decides whether an empty parameter disables the action.
 */
#pragma once

#include "utils_global.h"

#include <QAction>

namespace Utils {

// A menu action whose text names the current project or file it acts on.
class ORBELIN_UTILS_EXPORT ParameterAction : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText)
    Q_PROPERTY(QString parameterText READ parameterText WRITE setParameterText)
    Q_PROPERTY(EnablingMode enablingMode READ enablingMode WRITE setEnablingMode)

public:
    // AlwaysEnabled does not force the action on: setParameter() then leaves the enabled state
    // alone.
    enum EnablingMode { AlwaysEnabled, EnabledWithParameter };
    Q_ENUM(EnablingMode)

    ParameterAction(const QString &emptyText, const QString &parameterText,
                    EnablingMode mode, QObject *parent = nullptr);

    QString emptyText() const;
    void setEmptyText(const QString &text);

    QString parameterText() const;
    void setParameterText(const QString &text);

    EnablingMode enablingMode() const;
    void setEnablingMode(EnablingMode mode);

public slots:
    void setParameter(const QString &parameter);

private:
    QString m_emptyText;
    // Holds a place marker such as %1, which QString::arg() replaces.
    QString m_parameterText;
    EnablingMode m_enablingMode;
};

} // namespace Utils
