#include "texteditorplugin.h"

#include "findincurrentfile.h"
#include "findinfiles.h"
#include "findinopenfiles.h"
#include "generichighlighter/manager.h"
#include "ioutlinewidgetfactory.h"
#include "linenumberfilter.h"
#include "outlinefactory.h"
#include "plaintexteditorfactory.h"
#include "snippets/plaintextsnippetprovider.h"
#include "snippets/snippetscollection.h"
#include "texteditorsettings.h"
#include "textmarkregistry.h"

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

namespace TextEditor::Internal {

bool TextEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    // First, so that everything made from here on finds the editor settings.
    new TextEditorSettings(this);
    new TextMarkRegistry(this);
    addAutoReleasedObject(new PlainTextEditorFactory);
    addAutoReleasedObject(new LineNumberFilter);
    // Made now: it identifies the snippet groups once the core has opened.
    SnippetsCollection::instance();
    addAutoReleasedObject(new PlainTextSnippetProvider);
    m_outlineFactory = new OutlineFactory;
    addAutoReleasedObject(m_outlineFactory);
    // The definitions are scanned once the main window is up, off the GUI
    // thread, so start-up does not wait for them.
    connect(Core::ICore::instance(), &Core::ICore::coreOpened,
            Manager::instance(), &Manager::registerHighlightingFiles);
    return true;
}

void TextEditorPlugin::extensionsInitialized()
{
    m_outlineFactory->setWidgetFactories(
        ExtensionSystem::PluginManager::objectsOfType<IOutlineWidgetFactory>());
    // Before Core's extensionsInitialized, which collects the find scopes.
    addAutoReleasedObject(new FindInFiles);
    addAutoReleasedObject(new FindInCurrentFile);
    addAutoReleasedObject(new FindInOpenFiles);
}

TextMarkRegistry *TextEditorPlugin::textMarkRegistry()
{
    return TextMarkRegistry::instance();
}

} // namespace TextEditor::Internal
