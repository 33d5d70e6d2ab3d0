#include "infobar.h"

#include "icore.h"

#include <utils/orbassert.h>

#include <QSettings>

namespace Core {

static const char kSuppressedWarningsKey[] = "SuppressedWarnings";

QSet<Id> InfoBar::globallySuppressed;

InfoBarEntry::InfoBarEntry(Id id, const QString &infoText, GlobalSuppression globalSuppression)
    : m_id(id)
    , m_infoText(infoText)
    , m_globalSuppression(globalSuppression)
{
}

void InfoBarEntry::setCustomButtonInfo(const QString &buttonText, CallBack callBack)
{
    m_buttonText = buttonText;
    m_buttonCallBack = callBack;
}

void InfoBarEntry::setCancelButtonInfo(const QString &cancelButtonText, CallBack callBack)
{
    m_cancelButtonText = cancelButtonText;
    m_cancelButtonCallBack = callBack;
}

void InfoBar::addInfo(const InfoBarEntry &info)
{
    m_infoBarEntries.append(info);
    emit changed();
}

void InfoBar::removeInfo(Id id)
{
    for (int i = 0; i < m_infoBarEntries.size(); ++i) {
        if (m_infoBarEntries.at(i).id() == id) {
            m_infoBarEntries.removeAt(i);
            emit changed();
            return;
        }
    }
}

bool InfoBar::containsInfo(Id id) const
{
    for (const InfoBarEntry &entry : m_infoBarEntries) {
        if (entry.id() == id)
            return true;
    }
    return false;
}

void InfoBar::suppressInfo(Id id)
{
    removeInfo(id);
    m_suppressed.insert(id);
}

bool InfoBar::canInfoBeAdded(Id id) const
{
    return !containsInfo(id) && !m_suppressed.contains(id) && !globallySuppressed.contains(id);
}

void InfoBar::enableInfo(Id id)
{
    m_suppressed.remove(id);
}

void InfoBar::clear()
{
    if (m_infoBarEntries.isEmpty())
        return;
    m_infoBarEntries.clear();
    emit changed();
}

void InfoBar::globallySuppressInfo(Id id)
{
    globallySuppressed.insert(id);
    writeGloballySuppressedToSettings();
}

void InfoBar::initializeGloballySuppressed()
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    const QStringList names = settings->value(QLatin1String(kSuppressedWarningsKey)).toStringList();
    for (const QString &name : names)
        globallySuppressed.insert(Id::fromString(name));
}

void InfoBar::clearGloballySuppressed()
{
    globallySuppressed.clear();
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    settings->setValue(QLatin1String(kSuppressedWarningsKey), QStringList());
}

bool InfoBar::anyGloballySuppressed()
{
    return !globallySuppressed.isEmpty();
}

void InfoBar::writeGloballySuppressedToSettings()
{
    QSettings *settings = ICore::settings();
    ORB_ASSERT(settings, return);
    QStringList names;
    for (const Id &id : qAsConst(globallySuppressed))
        names.append(id.toString());
    settings->setValue(QLatin1String(kSuppressedWarningsKey), names);
}

} // namespace Core
