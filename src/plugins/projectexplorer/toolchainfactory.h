#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <core/id.h>

namespace ProjectExplorer {

class ToolChain;

// Detects, creates and restores the tool chains of one type; lives in the
// object pool, whose order decides who restores a stored chain first.
class ToolChainFactory : public QObject
{
    Q_OBJECT

public:
    QString displayName() const { return m_displayName; }

    // The caller owns what is returned; alreadyKnown holds the stored auto-detected chains.
    virtual QList<ToolChain *> autoDetect(const QList<ToolChain *> &alreadyKnown);

    virtual bool canCreate();
    virtual ToolChain *create();

    virtual bool canRestore(const QVariantMap &data);
    // None when the map does not restore; the half-made chain is destroyed.
    virtual ToolChain *restore(const QVariantMap &data);

    // The parts of a stored "ProjectExplorer.ToolChain.Id" around its first colon.
    static QByteArray idFromMap(const QVariantMap &data);
    static Core::Id typeIdFromMap(const QVariantMap &data);

protected:
    void setDisplayName(const QString &name) { m_displayName = name; }

private:
    QString m_displayName;
};

} // namespace ProjectExplorer
