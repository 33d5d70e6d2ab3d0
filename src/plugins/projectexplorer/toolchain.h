#pragma once

#include "task.h"

#include "abi.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <core/id.h>

namespace Utils { class Environment; }

namespace ProjectExplorer {

namespace Internal { class ToolChainPrivate; }

class IOutputParser;
class Kit;

// A compiler with the settings it is run with. The manager owns registered ones.
class ToolChain
{
public:
    enum Detection {
        ManualDetection,
        AutoDetection,
        AutoDetectionFromSettings
    };

    virtual ~ToolChain();

    QByteArray id() const;
    Core::Id typeId() const;
    Detection detection() const;
    bool isAutoDetected() const;

    QString displayName() const;
    void setDisplayName(const QString &name);
    void setDetection(Detection d);

    virtual QString typeDisplayName() const = 0;
    virtual Abi targetAbi() const = 0;
    virtual bool isValid() const = 0;
    virtual void addToEnvironment(Utils::Environment &env) const = 0;
    virtual IOutputParser *outputParser() const = 0;
    virtual bool operator==(const ToolChain &other) const;
    virtual bool canClone() const;
    virtual ToolChain *clone() const = 0;
    virtual QVariantMap toMap() const;
    virtual QList<Task> validateKit(const Kit *k) const;

    static Core::Id typeIdFromMap(const QVariantMap &data);
    static QByteArray idFromMap(const QVariantMap &data);

protected:
    ToolChain(Core::Id typeId, Detection d);
    explicit ToolChain(const ToolChain &other);

    void toolChainUpdated();
    virtual bool fromMap(const QVariantMap &data);

private:
    ToolChain &operator=(const ToolChain &) = delete;

    Internal::ToolChainPrivate *const d;

    friend class ToolChainFactory;
};

} // namespace ProjectExplorer
