#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

namespace Internal { class PortListPrivate; }

// Ports and port ranges as a user types them: "10000-10010,10012". Ranges
// keep their order and are neither sorted nor merged.
class ORBELIN_UTILS_EXPORT PortList
{
public:
    PortList();
    PortList(const PortList &other);
    PortList &operator=(const PortList &other);
    ~PortList();

    // Malformed text gives the ranges before the fault and a logged warning.
    static PortList parsePortList(const QString &portsSpec);

    bool hasMorePorts() const;
    // Takes the first port of the first range; 0 when no port is left.
    int takeNextPort();
    QString toText() const;

private:
    Internal::PortListPrivate *const d;
};

} // namespace Utils
