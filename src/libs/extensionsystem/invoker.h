#pragma once

#include "extensionsystem_global.h"

#include <QMetaType>
#include <QObject>
#include <QVarLengthArray>

#include <type_traits>

namespace ExtensionSystem {

// Calls a method of another plugin's object by name through the meta-object
// system, so that the caller needs no compile-time dependency on it. A failed
// call is logged when the invoker goes away, unless wasSuccessful() was asked.
class EXTENSIONSYSTEM_EXPORT InvokerBase
{
public:
    InvokerBase();
    ~InvokerBase();

    bool wasSuccessful() const;
    void setConnectionType(Qt::ConnectionType connectionType);

    // Looks up "slot(type,type,...)" exactly as moc writes it and calls it.
    void invoke(QObject *target, const char *slot);

protected:
    template <class T>
    void addArgument(const T &t)
    {
        // Counted beyond the slots too, so that invoke() refuses the call.
        if (lastArg < MaxArguments)
            arg[lastArg] = QGenericArgument(typeName<T>(), &t);
        ++lastArg;
    }

    template <class T>
    void setReturnValue(T &t)
    {
        useRet = true;
        ret = QGenericReturnArgument(typeName<T>(), &t);
    }

private:
    Q_DISABLE_COPY(InvokerBase)

    enum { MaxArguments = 10 };

    template <class T>
    static const char *typeName()
    {
        return QMetaType::typeName(qMetaTypeId<T>());
    }

    QObject *target = nullptr;
    QGenericArgument arg[MaxArguments];
    QGenericReturnArgument ret;
    QVarLengthArray<char, 512> sig;
    int lastArg = 0;
    bool success = true;
    bool useRet = false;
    Qt::ConnectionType connectionType = Qt::AutoConnection;
    mutable bool nag = true;
};

namespace Internal {
template <class Result>
struct InvokerResult
{
    Result value{};
};
template <>
struct InvokerResult<void>
{
};
} // namespace Internal

// The typed front end. Either construct it with the call and read result(),
// or construct it empty, set the connection type and use call(). One call
// per invoker.
template <class Result>
class Invoker : public InvokerBase
{
public:
    Invoker() = default;

    template <class... Args>
    Invoker(QObject *target, const char *slot, const Args &...args)
    {
        call(target, slot, args...);
    }

    template <class... Args>
    Result call(QObject *target, const char *slot, const Args &...args)
    {
        static_assert(sizeof...(Args) <= 10, "at most ten arguments can be passed");
        (addArgument(args), ...);
        if constexpr (std::is_void_v<Result>) {
            invoke(target, slot);
        } else {
            setReturnValue(m_result.value);
            invoke(target, slot);
            return m_result.value;
        }
    }

    // After a failed call: the default value of Result.
    auto result() const
    {
        if constexpr (!std::is_void_v<Result>)
            return m_result.value;
    }

private:
    Internal::InvokerResult<Result> m_result;
};

template <class Result, class... Args>
Result invoke(QObject *target, const char *slot, const Args &...args)
{
    Invoker<Result> invoker;
    return invoker.call(target, slot, args...);
}

} // namespace ExtensionSystem
