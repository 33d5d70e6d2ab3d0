#pragma once

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace Core {

// One dismissable notice of an info bar.
class InfoBarEntry
{
public:
    enum GlobalSuppression { GlobalSuppressionOff = 0, GlobalSuppressionOn = 1 };
    using CallBack = std::function<void()>;

    InfoBarEntry(Id id, const QString &infoText,
                 GlobalSuppression globalSuppression = GlobalSuppressionOff);

    void setCustomButtonInfo(const QString &buttonText, CallBack callBack);
    void setCancelButtonInfo(const QString &cancelButtonText, CallBack callBack);

    Id id() const { return m_id; }
    QString infoText() const { return m_infoText; }
    QString buttonText() const { return m_buttonText; }
    CallBack buttonCallback() const { return m_buttonCallBack; }
    QString cancelButtonText() const { return m_cancelButtonText; }
    CallBack cancelButtonCallback() const { return m_cancelButtonCallBack; }
    GlobalSuppression globalSuppression() const { return m_globalSuppression; }

private:
    Id m_id;
    QString m_infoText;
    QString m_buttonText;
    CallBack m_buttonCallBack;
    QString m_cancelButtonText;
    CallBack m_cancelButtonCallBack;
    GlobalSuppression m_globalSuppression;
};

// The notices above one editor or view. Ids suppressed globally are kept for
// good in the user settings under "SuppressedWarnings".
class InfoBar : public QObject
{
    Q_OBJECT

public:
    void addInfo(const InfoBarEntry &info);
    void removeInfo(Id id);
    bool containsInfo(Id id) const;
    void suppressInfo(Id id);
    bool canInfoBeAdded(Id id) const;
    void enableInfo(Id id);
    void clear();
    QList<InfoBarEntry> entries() const { return m_infoBarEntries; }

    static void globallySuppressInfo(Id id);
    static void initializeGloballySuppressed();
    static void clearGloballySuppressed();
    static bool anyGloballySuppressed();

signals:
    void changed();

private:
    static void writeGloballySuppressedToSettings();

    QList<InfoBarEntry> m_infoBarEntries;
    QSet<Id> m_suppressed;
    static QSet<Id> globallySuppressed;
};

} // namespace Core
