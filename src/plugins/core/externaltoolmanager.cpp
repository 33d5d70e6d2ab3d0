/*
 * Loads external tools from a user and a preset directory, arranges them by category and turns
 * them into menus and actions. The files are parsed on first need; the arrangement kept in the
 * settings is then laid over the categories named in the files, and setToolsByCategory builds the
 * menu from the result. That method also accepts an arrangement handed in by a caller, which
 * replaces the held one. The static methods share one private struct through a file-level pointer
 * that is set during construction and cleared in the destructor, which also stores the
 * arrangement.
 */
#include "externaltoolmanager.h"

#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "externaltool.h"
#include "externaltoolrunner.h"
#include "icore.h"
#include "messagemanager.h"

#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>

using namespace Core::Internal;

namespace Core {

const char kSettingsGroup[] = "ExternalTools";
const char kOverrideCategories[] = "OverrideCategories";
// Reserved settings name for the category with an empty name, as an array needs a name to be
// stored under. writeSettings maps to it and readCategoryArrays maps it back.
const char kEmptyCategory[] = "SpecialEmptyCategoryForUncategorizedTools";
const char kExternalMenu[] = "Vortane.Menu.Tools.External";
const char kCategoryMenuPrefix[] = "Tools.External.Category.";
const char kToolCommandPrefix[] = "Tools.External.";

struct ExternalToolManagerPrivate
{
    // Owns the tool objects, keyed by id; categoryMap points to the same objects.
    QMap<QString, ExternalTool *> tools;
    // The order of each list is the order of the menu entries and of the stored array.
    QMap<QString, QList<ExternalTool *>> categoryMap;
    // Keyed by tool id. An action is kept for as long as the same tool object stays in the
    // arrangement.
    QMap<QString, QAction *> actions;
    // Submenus by category name. The empty category has no entry here because its tools sit
    // directly in the external tools menu.
    QMap<QString, ActionContainer *> containers;
    QAction *configureSeparator = nullptr;
    QAction *configureAction = nullptr;
    QString presetDirectory;
    QString userDirectory;
    // Set when the files are read or when tools are handed in, whichever comes first. It also
    // decides whether the destructor writes the settings.
    bool toolsRead = false;
};

static ExternalToolManager *m_instance = nullptr;
// Null before a manager is built and after it is destroyed, so the static methods check it first.
static ExternalToolManagerPrivate *d = nullptr;

static void writeSettings();
static void readSettings(const QMap<QString, ExternalTool *> &tools,
                         QMap<QString, QList<ExternalTool *>> *categoryMap);

ExternalToolManager::ExternalToolManager()
    : QObject(ICore::instance())
{
    // The start-up reads no tool files: they are read when the tools are
    // first wanted, or once the window is up.
    initialize(ICore::resourcePath() + QLatin1String("/externaltools"),
               ICore::userResourcePath() + QLatin1String("/externaltools"));
    // The menu is the trigger: opening it reads the tools just before it is shown. Later openings
    // return at once through the toolsRead flag.
    if (ActionManager::instance()) {
        if (ActionContainer *mtools = ActionManager::actionContainer("Vortane.Menu.Tools"))
            connect(mtools->menu(), &QMenu::aboutToShow, this, &ensureToolsRead);
    }
}

// Unlike the default constructor, this one reads the tools at once.
ExternalToolManager::ExternalToolManager(const QString &presetDirectory,
                                         const QString &userDirectory)
    : QObject(ICore::instance())
{
    initialize(presetDirectory, userDirectory);
    ensureToolsRead();
}

// Shared by both constructors. The instance and the private struct are set first because the code
// that follows, and any reading of tools, relies on them.
void ExternalToolManager::initialize(const QString &presetDirectory,
                                     const QString &userDirectory)
{
    m_instance = this;
    d = new ExternalToolManagerPrivate;
    d->presetDirectory = presetDirectory;
    d->userDirectory = userDirectory;

    d->configureSeparator = new QAction(this);
    d->configureSeparator->setSeparator(true);
    d->configureAction = new QAction(ICore::msgShowOptionsDialog(), this);
    connect(d->configureAction, &QAction::triggered, this, [] {
        ICore::showOptionsDialog("D.ExternalTools");
    });

    // Some windows are built without an action manager; they get no menu.
    if (ActionManager::instance()) {
        ActionContainer *mexternaltools = ActionManager::createMenu(kExternalMenu);
        mexternaltools->menu()->setTitle(tr("&External"));
        if (ActionContainer *mtools = ActionManager::actionContainer("Vortane.Menu.Tools"))
            mtools->addMenu(mexternaltools, "Vortane.Group.Default.Three");
    }
}

// Does nothing without a manager or after the first run. It collects the tools of both
// directories, applies the stored arrangement and hands the result to setToolsByCategory, which
// takes ownership of the tools.
void ExternalToolManager::ensureToolsRead()
{
    if (!d || d->toolsRead)
        return;
    // Set before the work starts, so that a nested call returns instead of parsing a second time.
    d->toolsRead = true;
    QMap<QString, QMultiMap<int, ExternalTool *>> categoryMenus;
    QMap<QString, ExternalTool *> tools;
    // The user's directory must come first. A preset with a known id is then attached to the
    // user's tool; in the reverse order the user's file would count as a duplicate and be dropped
    // with a warning.
    parseDirectory(d->userDirectory, &categoryMenus, &tools);
    parseDirectory(d->presetDirectory, &categoryMenus, &tools, true);

    QMap<QString, QList<ExternalTool *>> categoryMap;
    // The inner map is sorted by the tools' order value, so tools with orders 3, 1 and 2 come out
    // as 1, 2, 3.
    for (auto it = categoryMenus.cbegin(), end = categoryMenus.cend(); it != end; ++it)
        categoryMap.insert(it.key(), it.value().values());

    readSettings(tools, &categoryMap);
    setToolsByCategory(categoryMap);
}

// The settings are written before the tools are deleted, because writing asks each tool for its
// id. Clearing the pointer afterwards makes later calls of the static getters return empty maps.
ExternalToolManager::~ExternalToolManager()
{
    // Unread, the stored arrangement stands as it is.
    if (d->toolsRead)
        writeSettings();
    qDeleteAll(d->tools);
    delete d;
    d = nullptr;
    // Nothing may reach a deleted manager through instance().
    if (m_instance == this)
        m_instance = nullptr;
}

ExternalToolManager *ExternalToolManager::instance()
{
    return m_instance;
}

// Adds the tools of one directory to both maps; the caller owns what ends up in them. A file that
// fails to parse is reported and skipped, so one bad file doesn't stop the rest.
void parseDirectory(const QString &directory,
                    QMap<QString, QMultiMap<int, ExternalTool *>> *categoryMenus,
                    QMap<QString, ExternalTool *> *tools,
                    bool isPreset)
{
    QDir dir(directory, QLatin1String("*.xml"), QDir::Unsorted,
             QDir::Files | QDir::NoDotAndDotDot | QDir::Readable);
    for (const QFileInfo &info : dir.entryInfoList()) {
        const QString &fileName = info.absoluteFilePath();
        QString error;
        ExternalTool *tool = ExternalTool::fromFile(fileName, &error,
                                                    ICore::userInterfaceLanguage());
        if (!tool) {
            qWarning("%s", qPrintable(QCoreApplication::translate(
                                          "Core::Internal::ExternalTool",
                                          "Error while parsing external tool %1: %2")
                                      .arg(fileName, error)));
            continue;
        }
        // Ids are unique across both directories. The tool already in the map stays, and the
        // newcomer either becomes its preset, owned by the shared pointer, or is deleted.
        if (ExternalTool *other = tools->value(tool->id())) {
            if (isPreset) {
                // The user's file of the same id is offered; this one is what it was shipped as.
                other->setPreset(QSharedPointer<ExternalTool>(tool));
            } else {
                qWarning("%s", qPrintable(QCoreApplication::translate(
                                              "Core::Internal::ExternalTool",
                                              "Error: External tool in %1 has duplicate id")
                                          .arg(fileName)));
                delete tool;
            }
            continue;
        }
        // The preset is a separate copy, so the shipped state survives changes made to the tool
        // itself.
        if (isPreset)
            tool->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(tool)));
        tools->insert(tool->id(), tool);
        (*categoryMenus)[tool->category()].insert(tool->order(), tool);
    }
}

// The map is a copy, but the tools in it still belong to the manager. They stay valid until
// setToolsByCategory drops them or the manager is destroyed.
QMap<QString, QList<ExternalTool *>> ExternalToolManager::toolsByCategory()
{
    ensureToolsRead();
    return d ? d->categoryMap : QMap<QString, QList<ExternalTool *>>();
}

QMap<QString, ExternalTool *> ExternalToolManager::toolsById()
{
    ensureToolsRead();
    return d ? d->tools : QMap<QString, ExternalTool *>();
}

// The runner works from its constructor on and deletes itself, so it is not deleted here. Its
// error can still be read after a failed start-up, because the deletion is deferred to the event
// loop.
static void runTool(const ExternalTool *tool)
{
    auto runner = new ExternalToolRunner(tool);
    if (runner->hasError())
        MessageManager::write(runner->errorString());
}

// Replaces the whole arrangement and takes ownership of the given tools, which must not be null.
// Held tools that are not handed back as the same object are deleted along with their actions, so
// pointers to them become invalid.
void ExternalToolManager::setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools)
{
    ORB_ASSERT(d, return);
    // The tools read later would replace the ones given here.
    d->toolsRead = true;
    ActionContainer *mexternaltools
        = ActionManager::instance() ? ActionManager::actionContainer(kExternalMenu) : nullptr;
    if (mexternaltools)
        mexternaltools->clear();

    // Tools handed back as the very objects already held keep their actions.
    QMap<QString, ExternalTool *> newTools;
    QMap<QString, QAction *> newActions;
    for (const QList<ExternalTool *> &list : tools) {
        for (ExternalTool *tool : list) {
            const QString id = tool->id();
            // Compares objects, not ids. An edited copy with the id of a held tool doesn't match:
            // the old tool and its action are deleted below, and the copy gets a new action under
            // the same command id.
            if (d->tools.value(id) == tool) {
                newActions.insert(id, d->actions.value(id));
                d->actions.remove(id);
                // Taking kept tools and actions out of the old maps leaves there exactly what has
                // to be deleted.
                d->tools.remove(id);
            }
            newTools.insert(id, tool);
        }
    }
    qDeleteAll(d->tools);
    for (auto it = d->actions.cbegin(), end = d->actions.cend(); it != end; ++it) {
        // Must happen before the loop below registers new actions, as a replaced tool uses the
        // same command id again.
        ActionManager::unregisterAction(it.value(), Id(kToolCommandPrefix).withSuffix(it.key()));
        delete it.value();
    }
    d->actions.clear();
    d->tools = newTools;
    d->actions = newActions;
    d->categoryMap = tools;
    if (!mexternaltools)  // no action manager: the tools are kept, without menu
        return;

    QMap<QString, ActionContainer *> newContainers;
    for (auto it = tools.cbegin(), end = tools.cend(); it != end; ++it) {
        const QString &category = it.key();
        ActionContainer *container = nullptr;
        if (category.isEmpty()) {
            container = mexternaltools;
        } else {
            // Taking a reused submenu out of the old map protects it from the deletion after the
            // loop.
            container = d->containers.take(category);
            if (!container)
                container = ActionManager::createMenu(Id(kCategoryMenuPrefix).withSuffix(category));
            newContainers.insert(category, container);
            mexternaltools->addMenu(container, "Vortane.Group.Default.One");
            container->menu()->setTitle(category);
        }
        for (ExternalTool *tool : it.value()) {
            const QString toolId = tool->id();
            const Id commandId = Id(kToolCommandPrefix).withSuffix(toolId);
            QAction *action = d->actions.value(toolId);
            Command *command = nullptr;
            if (action) {
                command = ActionManager::command(commandId);
            } else {
                action = new QAction(tool->displayName(), m_instance);
                d->actions.insert(toolId, action);
                // The tool is the context object, so the connection ends with the tool and the
                // captured pointer is not used after that.
                connect(action, &QAction::triggered, tool, [tool] { runTool(tool); });
                command = ActionManager::registerAction(action, commandId,
                                                        Context("Global Context"));
                command->setAttribute(Command::CA_UpdateText);
            }
            // Set on kept actions too, since a kept tool may have changed its name or description
            // in the meantime.
            action->setText(tool->displayName());
            action->setToolTip(Utils::plainTextAsRichToolTip(tool->description()));
            action->setWhatsThis(Utils::plainTextAsRichToolTip(tool->description()));
            container->addAction(command, "Vortane.Group.Default.Two");
        }
    }

    // What is left belongs to categories that are no longer present.
    qDeleteAll(d->containers);
    d->containers = newContainers;

    // Added after the tools on each rebuild, so that the configure entry stays at the end of the
    // menu.
    mexternaltools->menu()->addAction(d->configureSeparator);
    mexternaltools->menu()->addAction(d->configureAction);
}

// A category name holding '/' is stored as groups nested below its first part, beside the
// elements of that part's own array.
static void readCategoryArrays(QSettings *settings, const QString &prefix, const QStringList &groups,
                               const QMap<QString, ExternalTool *> &tools,
                               QMap<QString, QList<ExternalTool *>> *categoryMap)
{
    // For a category "A/B" the child group is "A", whose own array may be missing and then counts
    // 0 elements. Its child "B" is read by the recursion with the prefix "A/", which restores the
    // full name.
    for (const QString &group : groups) {
        const QString name = prefix + group;
        const QString category = name == QLatin1String(kEmptyCategory) ? QString() : name;
        const int count = settings->beginReadArray(group);
        for (int i = 0; i < count; ++i) {
            settings->setArrayIndex(i);
            // A stored id whose tool is gone is skipped. Tools absent from the settings stay in
            // the category their file names.
            ExternalTool *tool = tools.value(settings->value(QLatin1String("Tool")).toString());
            if (!tool)
                continue;
            auto own = categoryMap->find(tool->category());
            if (own != categoryMap->end()) {
                // Removing and appending also restores the order within one category: with a, b, c
                // from the files and c, a, b stored, the list ends as c, a, b. A tool x that was
                // not stored ends up ahead of the stored ones.
                own->removeAll(tool);
                if (own->isEmpty())
                    categoryMap->erase(own);
            }
            (*categoryMap)[category].append(tool);
        }
        // The array must be closed before the group is opened, otherwise childGroups would list
        // the children of a single element.
        settings->endArray();
        settings->beginGroup(group);
        QStringList nested;
        for (const QString &child : settings->childGroups()) {
            bool isIndex = false;
            const int index = child.toInt(&isIndex);
            // Array elements are stored as groups numbered from 1. With a count of 3, the children
            // 1, 2 and 3 are elements, while 7 or "B" is a nested category.
            if (!isIndex || index < 1 || index > count)
                nested.append(child);
        }
        readCategoryArrays(settings, name + QLatin1Char('/'), nested, tools, categoryMap);
        settings->endGroup();
    }
}

static void readSettings(const QMap<QString, ExternalTool *> &tools,
                         QMap<QString, QList<ExternalTool *>> *categoryMap)
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    settings->beginGroup(QLatin1String(kOverrideCategories));
    readCategoryArrays(settings, QString(), settings->childGroups(), tools, categoryMap);
    settings->endGroup();
    settings->endGroup();
}

static void writeSettings()
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    // Clears the previous arrangement first, so that categories that no longer exist don't linger.
    settings->remove(QString());
    settings->beginGroup(QLatin1String(kOverrideCategories));
    for (auto it = d->categoryMap.cbegin(), end = d->categoryMap.cend(); it != end; ++it) {
        const QString category = it.key().isEmpty() ? QLatin1String(kEmptyCategory) : it.key();
        settings->beginWriteArray(category, it.value().size());
        for (int i = 0; i < it.value().size(); ++i) {
            settings->setArrayIndex(i);
            settings->setValue(QLatin1String("Tool"), it.value().at(i)->id());
        }
        settings->endArray();
    }
    settings->endGroup();
    settings->endGroup();
}

} // namespace Core
