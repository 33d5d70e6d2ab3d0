/*
 * Keeps the pointer to the one code model object and supplies the answers a model gives when it
 * overrides nothing.
 */
#include "cppmodelmanagerbase.h"

#include <QtGlobal>

namespace CPlusPlus {

static CppModelManagerBase *g_instance = nullptr;

static bool lookupDebugRequested()
{
    // Any non-empty value counts, so setting the variable to 0 also turns the output on.
    return !qEnvironmentVariableIsEmpty("ORB_LOOKUPCONTEXT_DEBUG");
}

const bool debugLookupContext = lookupDebugRequested();
const bool debugResolveExpression = lookupDebugRequested();

CppModelManagerBase::CppModelManagerBase(QObject *parent)
    : QObject(parent)
{
    // Calls qt_assert directly, so the check also holds in builds where Q_ASSERT expands to
    // nothing.
    if (g_instance)
        qt_assert("!g_instance", "cplusplus/cppmodelmanagerbase", __LINE__);
    g_instance = this;
}

CppModelManagerBase::~CppModelManagerBase()
{
    if (g_instance != this)
        qt_assert("g_instance == this", "cplusplus/cppmodelmanagerbase", __LINE__);
    // Once cleared, another instance may be constructed.
    g_instance = nullptr;
}

CppModelManagerBase *CppModelManagerBase::instance()
{
    return g_instance;
}

bool CppModelManagerBase::extension(int, void *)
{
    return false;
}

Snapshot CppModelManagerBase::snapshot() const
{
    return Snapshot();
}

} // namespace CPlusPlus
