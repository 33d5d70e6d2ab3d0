#pragma once

#include <core/context.h>
#include <core/id.h>

#include <QIcon>

namespace Core {

// One full-window page of the main window. Modes enter the mode selector by
// being put into the object pool; each sets its own priority first.
class IMode : public IContext
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)

public:
    explicit IMode(QObject *parent = nullptr);

    QString displayName() const { return m_displayName; }
    QIcon icon() const { return m_icon; }
    int priority() const { return m_priority; }
    Id id() const { return m_id; }
    bool isEnabled() const { return m_isEnabled; }

    void setEnabled(bool enabled);
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    void setPriority(int priority) { m_priority = priority; }
    void setId(Id id) { m_id = id; }

signals:
    void enabledStateChanged(bool enabled);

private:
    QString m_displayName;
    QIcon m_icon;
    int m_priority = -1;
    Id m_id;
    bool m_isEnabled = true;
};

} // namespace Core
