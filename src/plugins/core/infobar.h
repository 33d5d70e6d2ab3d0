#pragma once

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QBoxLayout;
class QWidget;
QT_END_NAMESPACE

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

// Shows the notices of one info bar as panels inside a layout of the hosting
// view; the panels belong to the widget that holds the layout.
class InfoBarDisplay : public QObject
{
    Q_OBJECT

public:
    explicit InfoBarDisplay(QObject *parent = nullptr);

    void setTarget(QBoxLayout *layout, int index);
    void setInfoBar(InfoBar *infoBar);

public slots:
    void update();
    void infoBarDestroyed();
    void widgetDestroyed();

private:
    QWidget *createPanel(const InfoBarEntry &info);

    QList<QWidget *> m_infoWidgets;
    // Guarded: a button clicked after the bar died must not reach it.
    QPointer<InfoBar> m_infoBar;
    QBoxLayout *m_boxLayout = nullptr;
    int m_boxIndex = 0;
};

} // namespace Core
