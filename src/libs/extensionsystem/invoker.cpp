/*
 * Performs the untyped half of a call by name: it builds a signature from the slot name and the
 * collected argument types, finds the method in the target's meta-object and invokes it. Arguments
 * and the return slot have to be registered before invoke().
 */
#include "invoker.h"

#include <QMetaMethod>

#include <cstring>

namespace ExtensionSystem {

InvokerBase::InvokerBase() = default;

InvokerBase::~InvokerBase()
{
    // An invoker that was never used stays silent, because success starts out true.
    if (!success && nag) {
        const char *type = target ? target->metaObject()->className() : "(null)";
        qCWarning(pluginLog, "Could not invoke function '%s' in object of type '%s'.",
                  sig.constData(), type);
    }
}

bool InvokerBase::wasSuccessful() const
{
    nag = false;
    return success;
}

void InvokerBase::setConnectionType(Qt::ConnectionType c)
{
    connectionType = c;
}

void InvokerBase::invoke(QObject *t, const char *slot)
{
    target = t;
    // Failure is assumed first, so each early return below counts as a failed call.
    success = false;

    sig.clear();
    sig.append(slot, int(std::strlen(slot)));
    sig.append('(');
    // lastArg can exceed the array, hence the bound. With an int and a QString, slot "setValue"
    // gives "setValue(int,QString)".
    for (int i = 0; i < qMin(lastArg, int(MaxArguments)); ++i) {
        if (i)
            sig.append(',');
        const char *type = arg[i].name();
        sig.append(type, int(std::strlen(type)));
    }
    sig.append(')');
    sig.append('\0');

    if (!target || lastArg > MaxArguments)
        return;

    const QMetaObject *metaObject = target->metaObject();
    const int index = metaObject->indexOfMethod(sig.constData());
    if (index < 0)
        return;
    const QMetaMethod method = metaObject->method(index);
    if (useRet) {
        success = method.invoke(target, connectionType, ret,
                                arg[0], arg[1], arg[2], arg[3], arg[4],
                                arg[5], arg[6], arg[7], arg[8], arg[9]);
    } else {
        success = method.invoke(target, connectionType,
                                arg[0], arg[1], arg[2], arg[3], arg[4],
                                arg[5], arg[6], arg[7], arg[8], arg[9]);
    }
}

} // namespace ExtensionSystem
