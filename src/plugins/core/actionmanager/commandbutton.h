#pragma once

#include <core/id.h>

#include <QPointer>
#include <QString>
#include <QToolButton>

namespace Core {

class Command;

// A tool button whose tool tip shows a base text and the current shortcut of
// a command. Triggering is left to the owner.
class CommandButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString toolTipBase READ toolTipBase WRITE setToolTipBase)

public:
    explicit CommandButton(Id id, QWidget *parent = nullptr);

    void setCommandId(Id id);
    QString toolTipBase() const;
    void setToolTipBase(const QString &toolTipBase);

public slots:
    void updateToolTip();

private:
    QPointer<Command> m_command;
    QString m_toolTipBase;
};

} // namespace Core
