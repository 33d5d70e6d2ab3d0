#include "externaltoolsfilter.h"

#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/externaltoolrunner.h>
#include <core/messagemanager.h>

#include <utils/orbassert.h>

namespace Core::Internal {

ExternalToolsFilter::ExternalToolsFilter()
{
    setId("Run external tool");
    setDisplayName(tr("Run External Tool"));
    setShortcutString(QLatin1String("x"));
    setPriority(Medium);
}

QList<LocatorFilterEntry> ExternalToolsFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &,
                                                          const QString &)
{
    return m_results;
}

void ExternalToolsFilter::accept(LocatorFilterEntry selection) const
{
    auto tool = qobject_cast<ExternalTool *>(selection.internalData.value<QObject *>());
    ORB_ASSERT(tool, return);
    auto runner = new ExternalToolRunner(tool);
    if (runner->hasError())
        MessageManager::write(runner->errorString());
}

void ExternalToolsFilter::refresh(QFutureInterface<void> &)
{
}

void ExternalToolsFilter::prepareSearch(const QString &entry)
{
    m_results.clear();
    const Qt::CaseSensitivity cs = caseSensitivity(entry);
    const QMap<QString, ExternalTool *> tools = ExternalToolManager::toolsById();
    for (ExternalTool *tool : tools) {
        if (tool->description().contains(entry, cs) || tool->displayName().contains(entry, cs)) {
            LocatorFilterEntry filterEntry(this, tool->displayName(), QVariant::fromValue(tool));
            filterEntry.extraInfo = tool->description();
            m_results.append(filterEntry);
        }
    }
}

} // namespace Core::Internal
