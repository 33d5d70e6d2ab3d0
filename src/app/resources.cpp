/*
 * Makes the compiled-in resource bundles readable; runInApplication calls this before it opens the
 * settings or loads plugins.
 */
#include "resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the generated functions, so it must not stand in a
// namespace. One line per bundle, in the application's registration order.
void registerResources()
{
    // Each name belongs to a .qrc file compiled into the program, so a name without its bundle
    // fails at link time, not at run time. The static initialiser in staticplugins.cpp registers
    // fonts and themes too, earlier than this call.
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(extensionsystem);
    Q_INIT_RESOURCE(themes);
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(fancyactionbar);
    Q_INIT_RESOURCE(find);
    Q_INIT_RESOURCE(locator);
    Q_INIT_RESOURCE(panes);
    Q_INIT_RESOURCE(outputpanes);
    Q_INIT_RESOURCE(progressmanager);
    Q_INIT_RESOURCE(generalsettings);
    Q_INIT_RESOURCE(systemsettings);
    Q_INIT_RESOURCE(variablechooser);
    Q_INIT_RESOURCE(style);
    Q_INIT_RESOURCE(utils_widgets);
    Q_INIT_RESOURCE(projectexplorer);
    Q_INIT_RESOURCE(wizards);
    Q_INIT_RESOURCE(utils_mimetypes);
    Q_INIT_RESOURCE(tarn);
    Q_INIT_RESOURCE(tarnprojectmanager);
    Q_INIT_RESOURCE(styles);
    Q_INIT_RESOURCE(texteditor);
    Q_INIT_RESOURCE(codemodel);
    Q_INIT_RESOURCE(cpptools);
    Q_INIT_RESOURCE(cppeditor);
    Q_INIT_RESOURCE(debugger);
    Q_INIT_RESOURCE(debuggercdbextension);
    Q_INIT_RESOURCE(classview);
    Q_INIT_RESOURCE(genericproject);
    Q_INIT_RESOURCE(wizardsplugin);
    Q_INIT_RESOURCE(resourceeditor);
    Q_INIT_RESOURCE(help);
}
