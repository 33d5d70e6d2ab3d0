#pragma once

#include "snapshot.h"

#include <QObject>

namespace CPlusPlus {

// What the library knows of the code model, so that it can reach the one
// model without depending on the plugin that makes it.
class CppModelManagerBase : public QObject
{
    Q_OBJECT

public:
    // There is one at a time; a second one stops the program.
    explicit CppModelManagerBase(QObject *parent = nullptr);
    ~CppModelManagerBase() override;

    // Null before the code model is made and after it is gone.
    static CppModelManagerBase *instance();

    // Room for a question the library may ask the model; none is asked yet.
    virtual bool extension(int id, void *data);
    // Any thread may ask; the base knows no documents.
    virtual Snapshot snapshot() const;
};

// The symbol icons under ":/codemodel/images/" are registered with
// Q_INIT_RESOURCE(codemodel).

// Whether name lookup and member-access resolution print what they do: set
// from ORB_LOOKUPCONTEXT_DEBUG before main() runs.
extern const bool debugLookupContext;
extern const bool debugResolveExpression;

} // namespace CPlusPlus
