#include "codestylepool.h"

#include "icodestylepreferences.h"
#include "icodestylepreferencesfactory.h"
#include "tabsettings.h"

#include <core/icore.h>

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace TextEditor {
namespace Internal {

class CodeStylePoolPrivate
{
public:
    ~CodeStylePoolPrivate() { delete factory; }

    ICodeStylePreferencesFactory *factory = nullptr;
    QList<ICodeStylePreferences *> codeStyles;
    QList<ICodeStylePreferences *> builtInCodeStyles;
    QList<ICodeStylePreferences *> customCodeStyles;
    QMap<QByteArray, ICodeStylePreferences *> codeStylesById;
};

} // namespace Internal

static const char codeStyleDocType[] = "OrbelinCodeStyle";
static const char displayNameKey[] = "DisplayName";
static const char codeStyleDataKey[] = "CodeStyleData";

CodeStylePool::CodeStylePool(ICodeStylePreferencesFactory *factory, QObject *parent)
    : QObject(parent)
    , d(new Internal::CodeStylePoolPrivate)
{
    d->factory = factory;
}

CodeStylePool::~CodeStylePool()
{
    delete d;
}

QString CodeStylePool::codeStylesDirectory() const
{
    return Core::ICore::userResourcePath() + QLatin1String("/codestyles/");
}

QString CodeStylePool::languageDirectory() const
{
    const QString language = d->factory ? d->factory->languageId().toString()
                                        : QStringLiteral("default");
    return codeStylesDirectory() + language;
}

Utils::FileName CodeStylePool::codeStyleFilePath(const QByteArray &id) const
{
    return Utils::FileName::fromString(languageDirectory() + QLatin1Char('/')
                                       + QString::fromUtf8(id) + QLatin1String(".xml"));
}

QList<ICodeStylePreferences *> CodeStylePool::codeStyles() const
{
    return d->codeStyles;
}

ICodeStylePreferences *CodeStylePool::codeStyle(const QByteArray &id) const
{
    return d->codeStylesById.value(id);
}

QByteArray CodeStylePool::uniqueId(const QByteArray &id) const
{
    if (!id.isEmpty() && !d->codeStylesById.contains(id))
        return id;

    int end = id.size();
    while (end > 0 && id.at(end - 1) >= '0' && id.at(end - 1) <= '9')
        --end;
    const QByteArray prefix = id.left(end);

    QByteArray candidate = prefix.isEmpty() ? QByteArray("codestyle") : prefix;
    for (int counter = 2; d->codeStylesById.contains(candidate); ++counter)
        candidate = prefix + QByteArray::number(counter);
    return candidate;
}

void CodeStylePool::addCodeStyle(ICodeStylePreferences *codeStyle)
{
    const QByteArray newId = uniqueId(codeStyle->id());
    codeStyle->setId(newId);

    d->codeStyles.append(codeStyle);
    if (codeStyle->isReadOnly())
        d->builtInCodeStyles.append(codeStyle);
    else
        d->customCodeStyles.append(codeStyle);
    d->codeStylesById.insert(newId, codeStyle);

    codeStyle->setParent(this);

    connect(codeStyle, &ICodeStylePreferences::valueChanged,
            this, &CodeStylePool::slotSaveCodeStyle);
    connect(codeStyle, &ICodeStylePreferences::tabSettingsChanged,
            this, &CodeStylePool::slotSaveCodeStyle);
    connect(codeStyle, &ICodeStylePreferences::displayNameChanged,
            this, &CodeStylePool::slotSaveCodeStyle);

    emit codeStyleAdded(codeStyle);
}

ICodeStylePreferences *CodeStylePool::createCodeStyle(const QByteArray &id,
                                                      const TabSettings &tabSettings,
                                                      const QVariant &codeStyleData,
                                                      const QString &displayName)
{
    if (!d->factory)
        return nullptr;

    ICodeStylePreferences *codeStyle = d->factory->createCodeStyle();
    codeStyle->setId(id);
    codeStyle->setTabSettings(tabSettings);
    codeStyle->setValue(codeStyleData);
    codeStyle->setDisplayName(displayName);

    addCodeStyle(codeStyle);
    saveCodeStyle(codeStyle);
    return codeStyle;
}

ICodeStylePreferences *CodeStylePool::cloneCodeStyle(ICodeStylePreferences *originalCodeStyle)
{
    return createCodeStyle(originalCodeStyle->id(), originalCodeStyle->tabSettings(),
                           originalCodeStyle->value(), originalCodeStyle->displayName());
}

void CodeStylePool::removeCodeStyle(ICodeStylePreferences *codeStyle)
{
    if (!d->customCodeStyles.contains(codeStyle) || codeStyle->isReadOnly())
        return;

    // Announced while still listed, so that delegating styles can pick a
    // neighbour as their replacement.
    emit codeStyleRemoved(codeStyle);

    d->customCodeStyles.removeOne(codeStyle);
    d->codeStyles.removeOne(codeStyle);
    d->codeStylesById.remove(codeStyle->id());

    QDir(languageDirectory()).remove(codeStyleFilePath(codeStyle->id()).fileName());

    delete codeStyle;
}

ICodeStylePreferences *CodeStylePool::importCodeStyle(const Utils::FileName &fileName)
{
    ICodeStylePreferences *codeStyle = loadCodeStyle(fileName);
    if (codeStyle)
        saveCodeStyle(codeStyle);
    return codeStyle;
}

ICodeStylePreferences *CodeStylePool::loadCodeStyle(const Utils::FileName &fileName)
{
    Utils::PersistentSettingsReader reader;
    reader.load(fileName);
    const QVariantMap values = reader.restoreValues();
    if (!values.contains(QLatin1String(codeStyleDataKey)))
        return nullptr;

    const QByteArray id = fileName.toFileInfo().completeBaseName().toUtf8();
    const QString displayName = values.value(QLatin1String(displayNameKey)).toString();
    const QVariantMap data = values.value(QLatin1String(codeStyleDataKey)).toMap();
    if (!d->factory)
        return nullptr;

    ICodeStylePreferences *codeStyle = d->factory->createCodeStyle();
    codeStyle->setId(id);
    codeStyle->setDisplayName(displayName);
    codeStyle->fromMap(QString(), data);
    addCodeStyle(codeStyle);
    return codeStyle;
}

void CodeStylePool::loadCustomCodeStyles()
{
    const QFileInfoList files = QDir(languageDirectory())
                                    .entryInfoList({QStringLiteral("*.xml")}, QDir::Files,
                                                   QDir::NoSort);
    for (const QFileInfo &file : files) {
        // Built-in ids and the language-wide style were added in code; a file
        // of theirs written earlier must not add a second copy.
        if (d->codeStylesById.contains(file.completeBaseName().toUtf8()))
            continue;
        loadCodeStyle(Utils::FileName::fromString(file.absoluteFilePath()));
    }
}

void CodeStylePool::saveCodeStyle(ICodeStylePreferences *codeStyle) const
{
    const QString codeStylesPath = codeStylesDirectory();
    if (!QFileInfo(codeStylesPath).isDir() && !QDir().mkpath(codeStylesPath)) {
        qWarning() << "Failed to create code style directory:" << codeStylesPath;
        return;
    }
    const QString languagePath = languageDirectory();
    if (!QFileInfo(languagePath).isDir() && !QDir().mkpath(languagePath)) {
        qWarning() << "Failed to create language code style directory:" << languagePath;
        return;
    }
    exportCodeStyle(codeStyleFilePath(codeStyle->id()), codeStyle);
}

void CodeStylePool::exportCodeStyle(const Utils::FileName &fileName,
                                    ICodeStylePreferences *codeStyle) const
{
    QVariantMap data;
    codeStyle->toMap(QString(), &data);

    const QVariantMap values{{QLatin1String(displayNameKey), codeStyle->displayName()},
                             {QLatin1String(codeStyleDataKey), data}};
    Utils::PersistentSettingsWriter writer(fileName, QLatin1String(codeStyleDocType));
    writer.save(values, Core::ICore::mainWindow());
}

void CodeStylePool::slotSaveCodeStyle()
{
    if (auto codeStyle = qobject_cast<ICodeStylePreferences *>(sender()))
        saveCodeStyle(codeStyle);
}

} // namespace TextEditor
