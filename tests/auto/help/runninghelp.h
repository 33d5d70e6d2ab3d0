#pragma once

#include <auto/help/qchbuilder.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>
#include <help/helpplugin.h>

#include <QString>

// For tests inside the running program: the help plugin, null when it is
// not loaded.
inline Help::Internal::HelpPlugin *runningHelpPlugin()
{
    for (ExtensionSystem::PluginSpec *spec : ExtensionSystem::PluginManager::plugins()) {
        if (spec->name() == QLatin1String("Help"))
            return qobject_cast<Help::Internal::HelpPlugin *>(spec->plugin());
    }
    return nullptr;
}

// A help file whose one keyword has an id, as context help looks them up:
// its page "index.html" is titled with the namespace and has an anchor at
// the fragment. Returns the file's path, empty when building failed.
inline QString buildKeywordDoc(const QString &dir, const QString &nameSpace,
                               const QString &keyword, const QString &fragment)
{
    const QString keywords = QString("      <keyword name=\"%1\" id=\"%1\" ref=\"index.html#%2\"/>\n")
                                     .arg(keyword.toHtmlEscaped(), fragment);
    const QString body = QString("<html><head><title>%1</title></head><body>"
                                 "<h1>%1</h1><p>top</p><a name=\"%2\"></a><p>%3 is here.</p>"
                                 "</body></html>")
                                 .arg(nameSpace, fragment, keyword.toHtmlEscaped());
    return QchBuilder::generate(dir, fragment,
                                {{"doc.qhp", QchBuilder::project(nameSpace, keywords).toUtf8()},
                                 {"index.html", body.toUtf8()},
                                 {"page.html", "<html><body>p</body></html>"}});
}
