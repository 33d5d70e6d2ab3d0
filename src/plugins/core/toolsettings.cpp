/*
 * Shows the external tools in a settings page and, on apply, turns the edited tools into files and
 * into the manager's new tool list. The page widget is created on first use and works on its own
 * tools until apply compares them by id with the manager's. Tools then fall into three groups:
 * known ones, which are kept, saved or set back to their preset, new ones, which get an id and a
 * file, and vanished ones, whose files are deleted. File errors are collected and shown together
 * at the end.
 */
#include "toolsettings.h"

#include "dialogs/externaltoolconfig.h"
#include "externaltool.h"
#include "externaltoolmanager.h"
#include "icore.h"

#include <utils/fileutils.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>

namespace Core::Internal {

ToolSettings::ToolSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId("D.ExternalTools");
    setDisplayName(tr("External Tools"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

ToolSettings::~ToolSettings()
{
    // Deletes the page widget if the dialog has not already done so.
    finish();
}

QWidget *ToolSettings::widget()
{
    if (!m_widget) {
        // Built only when the page is first opened; apply relies on this and does nothing for a
        // page that was never shown.
        m_widget = new ExternalToolConfig;
        m_widget->setToolsByCategory(ExternalToolManager::toolsByCategory());
    }
    return m_widget;
}

// Turns a menu text into an id of letters, digits and underscores. "&Sort && Go" first becomes
// "Sort & Go" and then "Sort___Go".
QString ToolSettings::toolIdFromDisplayName(const QString &displayName)
{
    QString id = displayName;
    // Drops an ampersand that no other follows: a mnemonic marker disappears, and of a doubled one
    // the second goes and the first stays.
    id.remove(QRegularExpression(QLatin1String("&(?!&)")));
    // Per UTF-16 unit, so a character outside the basic plane gives two underscores.
    for (QChar &c : id) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return id;
}

// Appends 1, 2, ... to the proposal until no tool in the map has that id: with "Sort" and "Sort1"
// taken, the result is "Sort2".
QString ToolSettings::uniqueToolId(const QString &proposal,
                                   const QMap<QString, QList<ExternalTool *>> &tools)
{
    QSet<QString> ids;
    for (const QList<ExternalTool *> &list : tools) {
        for (const ExternalTool *tool : list)
            ids.insert(tool->id());
    }
    QString result = proposal;
    for (int count = 1; ids.contains(result); ++count)
        result = proposal + QString::number(count);
    return result;
}

static QString userToolFolder()
{
    return ICore::userResourcePath() + QLatin1String("/externaltools");
}

// Gives a path in the user's tool folder at which no file exists yet, creating the folder if
// needed. For "sort.xml" it tries "sort.xml", "sort0.xml", "sort1.xml" and so on. It does not
// create the file, so the name must be used before the next one is asked for.
QString ToolSettings::userToolFilePath(const QString &proposedFileName)
{
    const QString folder = userToolFolder();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // Only the last path component counts, so a proposal with directories still ends up in the
    // user's folder.
    const QString fileName = Utils::FileName::fromString(proposedFileName).fileName();
    // Split at the first dot, so that a number goes before all suffixes: "a.b.xml" becomes
    // "a0.b.xml".
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString suffix = dot < 0 ? QString(QLatin1Char('.')) : fileName.mid(dot);
    const QString stem = folder + QLatin1Char('/') + base;
    QString path = stem + suffix;
    // Counting keeps the name short and predictable, and always ends.
    for (int count = 0; QFileInfo::exists(path); ++count)
        path = stem + QString::number(count) + suffix;
    return path;
}

// Tool files are written and deleted only in the user's own folder.
static bool isUserToolFile(const QString &fileName)
{
    // The file must lie directly in the folder; one in a subfolder has a different absolute path
    // and does not count.
    return !fileName.isEmpty()
            && QFileInfo(fileName).absolutePath() == QDir::cleanPath(userToolFolder());
}

static void saveTool(ExternalTool *tool, QStringList *errors)
{
    // A tool from elsewhere, such as one supplied with the program, gets a free name in the user's
    // folder, and its original file is left as it is.
    if (!isUserToolFile(tool->fileName()))
        tool->setFileName(ToolSettings::userToolFilePath(
                              Utils::FileName::fromString(tool->fileName()).fileName()));
    QString error;
    if (!tool->save(&error))
        errors->append(error);
}

static void removeToolFile(const QString &fileName, QStringList *errors)
{
    if (!isUserToolFile(fileName))
        return;
    QFile file(fileName);
    // A file that is already gone is no error, since the aim is reached.
    if (file.exists() && !file.remove()) {
        errors->append(ToolSettings::tr("Cannot delete %1: %2")
                       .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }
}

// Sorts the edited tools into unchanged, changed and new, stores the files and hands the manager
// the new lists. A tool that cannot be stored is reported but stays in the list.
void ToolSettings::apply()
{
    if (!m_widget)
        return;
    // Takes over what is still being typed in the form before the tools are read.
    m_widget->updateCurrentItem();
    QMap<QString, ExternalTool *> originalTools = ExternalToolManager::toolsById();
    QMap<QString, QList<ExternalTool *>> newToolsMap = m_widget->toolsByCategory();
    QMap<QString, QList<ExternalTool *>> resultMap;
    QStringList errors;
    for (auto it = newToolsMap.cbegin(), end = newToolsMap.cend(); it != end; ++it) {
        QList<ExternalTool *> items;
        const QString &category = it.key();
        for (ExternalTool *tool : it.value()) {
            ExternalTool *toolToAdd = nullptr;
            // take() removes the match from the map, so what remains after the loop are the tools
            // the user deleted.
            if (ExternalTool *originalTool = originalTools.take(tool->id())) {
                // A preset keeps the category of its file; the settings list it elsewhere.
                if (tool->category() != category && !tool->preset())
                    tool->setCategory(category);
                // Compared after the category was set, so a move alone counts as a change if the
                // comparison covers categories. An unchanged tool keeps the manager's own object
                // and its file is not written.
                if ((*originalTool) == (*tool)) {
                    toolToAdd = originalTool;
                } else if (tool->preset() && (*tool) != (*(tool->preset()))) {
                    // A changed preset gets a user file of its own.
                    if (tool->preset()->fileName() == tool->fileName()) {
                        const QString &fileName = Utils::FileName::fromString(
                                    tool->preset()->fileName()).fileName();
                        tool->setFileName(userToolFilePath(fileName));
                    }
                    saveTool(tool, &errors);
                } else if (tool->preset() && (*tool) == (*(tool->preset()))) {
                    // Changed back: the user's override goes.
                    if (originalTool->fileName() != tool->preset()->fileName())
                        removeToolFile(originalTool->fileName(), &errors);
                    tool->setFileName(tool->preset()->fileName());
                } else {
                    saveTool(tool, &errors);
                }
                // The manager gets a copy, as the edited tool belongs to the page.
                if (!toolToAdd)
                    toolToAdd = new ExternalTool(tool);
            } else {
                // The id is set on the tool in the map itself, so the next new tool with the same
                // name already finds it taken and gets a number.
                const QString id = uniqueToolId(toolIdFromDisplayName(tool->displayName()),
                                                newToolsMap);
                tool->setId(id);
                tool->setFileName(userToolFilePath(id + QLatin1String(".xml")));
                saveTool(tool, &errors);
                toolToAdd = new ExternalTool(tool);
            }
            items.append(toolToAdd);
        }
        // A category without tools is left out of the result.
        if (!items.isEmpty())
            resultMap.insert(category, items);
    }
    // Runs after the saving, so a new tool cannot be given the file name of a deleted one and then
    // lose its file here.
    for (const ExternalTool *tool : qAsConst(originalTools)) {
        ORB_ASSERT(!tool->preset(), continue);
        removeToolFile(tool->fileName(), &errors);
    }
    ExternalToolManager::setToolsByCategory(resultMap);
    if (!errors.isEmpty()) {
        Utils::showPlainMessageBox(QMessageBox::Warning,
                                   ICore::dialogParent(), tr("External Tools"),
                                   tr("Some external tools could not be stored:")
                                       + QLatin1Char('\n') + errors.join(QLatin1Char('\n')));
    }
}

void ToolSettings::finish()
{
    // The guarded pointer becomes null, so the next widget() call builds a fresh page from the
    // manager's tools and unapplied edits are gone.
    delete m_widget;
}

} // namespace Core::Internal
