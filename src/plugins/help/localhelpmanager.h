#pragma once

#include <core/helpmanager.h>

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QStandardItemModel;
QT_END_NAMESPACE

class QHelpEngine;

namespace Help::Internal {

// The help state shared by all help windows: the settings of the group
// "Help", the one help engine, the filter list and the bytes behind help URLs.
// Nearly everything is static; the one instance carries the signals.
class LocalHelpManager : public QObject
{
    Q_OBJECT

public:
    struct HelpData
    {
        QUrl resolvedUrl; // invalid when the collection does not know the URL
        QByteArray data;
        QString mimeType;
    };

    enum StartOption {
        ShowHomePage = 0,
        ShowBlankPage = 1,
        ShowLastSessionTabs = 2
    };
    Q_ENUM(StartOption)

    explicit LocalHelpManager(QObject *parent = nullptr);
    ~LocalHelpManager() override;

    static LocalHelpManager *instance();

    // Created on first use without a collection file; prepareHelpEngine()
    // gives it one and sets it up again after markEngineStale(). A filter
    // given there is made current before that set-up.
    static QHelpEngine &sharedHelpEngine();
    static void prepareHelpEngine(const QString &filter = QString());
    static void markEngineStale();

    static Core::HelpManager::HelpViewerLocation contextHelpOption();
    static void setContextHelpOption(Core::HelpManager::HelpViewerLocation location);
    static QFont fallbackFont();
    static void setFallbackFont(const QFont &font);
    static QString homePage();
    static void setHomePage(const QString &page);
    static int startOption();
    static void setStartOption(int option);
    static bool returnOnClose();
    static void setReturnOnClose(bool returnOnClose);
    static int lastSelectedTab();
    static void setLastSelectedTab(int index);
    static QStringList lastShownPages();
    static void setLastShownPages(const QStringList &pages);
    static QList<float> lastShownPagesZoom();
    static void setLastShownPagesZoom(const QList<float> &zoom);

    // The user setting key, else the value an older version kept in the
    // help collection under olderKey, else defaultValue.
    static QVariant settingWithFallback(const QString &key, const QString &olderKey,
                                        const QVariant &defaultValue);

    static QStandardItemModel *filterModel();
    static int filterIndex();
    static void setFilterIndex(int index);
    static void rebuildFilterModel();

    static bool isSupportedUrl(const QString &link);
    static QByteArray errorPage(const QUrl &url, const QString &message);
    static QString mimeTypeForUrl(const QUrl &url);

public slots:
    // Qualified, so that the object system finds the registered type.
    static Help::Internal::LocalHelpManager::HelpData helpData(const QUrl &url);

signals:
    void filterIndexChanged(int index);
    void fallbackFontChanged(const QFont &font);
    void returnOnCloseChanged();
};

} // namespace Help::Internal

Q_DECLARE_METATYPE(Help::Internal::LocalHelpManager::HelpData)
