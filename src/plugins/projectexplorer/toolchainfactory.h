#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace ProjectExplorer {

class ToolChain;

// Detects, creates and restores the tool chains of one type; lives in the object pool.
class ToolChainFactory : public QObject
{
    Q_OBJECT

public:
    QString displayName() const { return m_displayName; }

    // The caller owns what is returned; alreadyKnown may hold stored auto-detected chains.
    virtual QList<ToolChain *> autoDetect(const QList<ToolChain *> &alreadyKnown);

    virtual bool canCreate();
    virtual ToolChain *create();

    virtual bool canRestore(const QVariantMap &data);
    virtual ToolChain *restore(const QVariantMap &data);

protected:
    void setDisplayName(const QString &name) { m_displayName = name; }

private:
    QString m_displayName;
};

} // namespace ProjectExplorer
