#include "findplugin.h"

#include "findflags.h"

#include <utils/orbassert.h>

namespace Core {

struct FindPluginPrivate
{
    static FindPlugin *m_instance;
};

FindPlugin *FindPluginPrivate::m_instance = nullptr;

FindPlugin::FindPlugin()
    : d(new FindPluginPrivate)
{
    ORB_ASSERT(!FindPluginPrivate::m_instance, return);
    FindPluginPrivate::m_instance = this;
}

FindPlugin::~FindPlugin()
{
    if (FindPluginPrivate::m_instance == this)
        FindPluginPrivate::m_instance = nullptr;
    delete d;
}

FindPlugin *FindPlugin::instance()
{
    return FindPluginPrivate::m_instance;
}

void FindPlugin::initialize()
{
}

void FindPlugin::extensionsInitialized()
{
}

void FindPlugin::aboutToShutdown()
{
}

QTextDocument::FindFlags textDocumentFlagsForFindFlags(FindFlags flags)
{
    QTextDocument::FindFlags textDocFlags;
    if (flags & FindBackward)
        textDocFlags |= QTextDocument::FindBackward;
    if (flags & FindCaseSensitive)
        textDocFlags |= QTextDocument::FindCaseSensitively;
    if (flags & FindWholeWords)
        textDocFlags |= QTextDocument::FindWholeWords;
    return textDocFlags;
}

} // namespace Core
