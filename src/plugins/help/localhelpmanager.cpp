/*
 * Holds the help engine, the filter list and the help settings that the help views share, kept in
 * file-wide state. The engine is created on first use without a collection file;
 * prepareHelpEngine() supplies that file and then sets the engine up, and markEngineStale() makes
 * the next call set it up again. Settings come from the user settings first and, for all but the
 * home page, from the engine's older custom values after that. helpData() is the path for page
 * content: it resolves a URL and loads its bytes and type, or builds an error page.
 */
#include "localhelpmanager.h"

#include "qhelpengine.h"

#include <core/icore.h>
#include <utils/filereader.h>

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardItem>
#include <QStandardItemModel>

#include <cmath>

namespace Help::Internal {

static LocalHelpManager *instancePointer = nullptr;
static QHelpEngine *sharedEngine = nullptr;
static QMutex engineCreationLock;
// This flag and the next start true and are cleared by prepareHelpEngine(); they describe the
// current engine, so they are set again when it is deleted.
static bool engineNeedsSetup = true;
static bool collectionFilePending = true;
static int currentFilterIndex = -1;
static QString rememberedFilter;
static QStandardItemModel *filterItems = nullptr;

// Joins the page and zoom lists into one stored string each; with another character, lists already
// stored would come back as a single entry.
static const char listSeparator = '|';

static const char kContextHelpOptionKey[] = "Help/ContextHelpOption";
static const char kFontKey[] = "Help/Font";
static const char kHomePageKey[] = "Help/HomePage";
static const char kStartOptionKey[] = "Help/StartOption";
static const char kLastSelectedTabKey[] = "Help/LastSelectedTab";
static const char kLastShownPagesKey[] = "Help/LastShownPages";
static const char kLastShownPagesZoomKey[] = "Help/LastShownPagesZoom";
static const char kReturnOnCloseKey[] = "Help/ReturnOnClose";

static QString helpTr(const char *text)
{
    return QCoreApplication::translate("Help", text);
}

static QSettings *userSettings()
{
    return Core::ICore::settings();
}

// Without user settings the value is dropped silently, so the setters need no check of their own.
static void storeSetting(const char *key, const QVariant &value)
{
    if (QSettings *settings = userSettings())
        settings->setValue(QLatin1String(key), value);
}

LocalHelpManager::LocalHelpManager(QObject *parent)
    : QObject(parent)
{
    instancePointer = this;
    // Registration lets HelpData travel through queued connections, where Qt has to copy the
    // argument by its type.
    qRegisterMetaType<HelpData>("Help::Internal::LocalHelpManager::HelpData");
    filterItems = new QStandardItemModel(this);
}

LocalHelpManager::~LocalHelpManager()
{
    // The engine ends with the manager, even if it was created before one existed. A later
    // sharedHelpEngine() creates a new one, which needs its collection file and setup again.
    delete sharedEngine;
    sharedEngine = nullptr;
    // The next manager's engine starts without a collection file too.
    collectionFilePending = true;
    engineNeedsSetup = true;
    if (instancePointer == this) {
        instancePointer = nullptr;
        filterItems = nullptr; // deleted with its parent
    }
}

LocalHelpManager *LocalHelpManager::instance()
{
    return instancePointer;
}

QHelpEngine &LocalHelpManager::sharedHelpEngine()
{
    if (sharedEngine)
        return *sharedEngine;
    QMutexLocker locker(&engineCreationLock);
    if (!sharedEngine) {
        sharedEngine = new QHelpEngine(QString());
        // A filter chosen here applies to the running engine and is not saved in the collection
        // for the next start.
        sharedEngine->setAutoSaveFilter(false);
    }
    return *sharedEngine;
}

// The collection file is set on the first call for an engine, and setupData() runs then and after
// markEngineStale(). Other calls just switch the filter, or do nothing when it is empty.
void LocalHelpManager::prepareHelpEngine(const QString &filter)
{
    if (collectionFilePending) {
        collectionFilePending = false;
        sharedHelpEngine().setCollectionFile(Core::HelpManager::collectionFilePath());
    }
    // Once the collection is known, so that the engine can take the name.
    if (!filter.isEmpty())
        sharedHelpEngine().setCurrentFilter(filter);
    // The flag falls before setupData(), so a call made during the setup, for instance from a slot
    // of one of its signals, does not start it over.
    if (engineNeedsSetup) {
        engineNeedsSetup = false;
        sharedHelpEngine().setupData();
    }
}

void LocalHelpManager::markEngineStale()
{
    engineNeedsSetup = true;
}

// Looks in the user settings under key, then in the engine's custom values under olderKey, then
// takes the default. contains() decides, so a stored empty list of pages still wins over an older
// one that has entries.
QVariant LocalHelpManager::settingWithFallback(const QString &key, const QString &olderKey,
                                               const QVariant &defaultValue)
{
    QSettings *settings = userSettings();
    if (settings && settings->contains(key))
        return settings->value(key);
    // An engine without its collection knows no older value; asking it would
    // only set it up in vain.
    if (collectionFilePending)
        return defaultValue;
    return sharedHelpEngine().customValue(olderKey, defaultValue);
}

Core::HelpManager::HelpViewerLocation LocalHelpManager::contextHelpOption()
{
    bool ok = false;
    const int value = settingWithFallback(QLatin1String(kContextHelpOptionKey),
                                          QLatin1String("ContextHelpOption"),
                                          Core::HelpManager::SideBySideIfRoom).toInt(&ok);
    // Text that is no number clears ok, and a number outside the two bounds is no location to cast
    // to; both give SideBySideIfRoom.
    if (!ok || value < Core::HelpManager::SideBySideIfRoom
        || value > Core::HelpManager::ExternalWindowAlways) {
        return Core::HelpManager::SideBySideIfRoom;
    }
    return Core::HelpManager::HelpViewerLocation(value);
}

void LocalHelpManager::setContextHelpOption(Core::HelpManager::HelpViewerLocation location)
{
    storeSetting(kContextHelpOptionKey, int(location));
}

QFont LocalHelpManager::fallbackFont()
{
    const QVariant value = settingWithFallback(QLatin1String(kFontKey), QLatin1String("font"),
                                               QFont());
    if (!value.canConvert<QFont>())
        return QFont();
    return value.value<QFont>();
}

void LocalHelpManager::setFallbackFont(const QFont &font)
{
    // Stored before the signal, so that a slot reading fallbackFont() already gets the new font.
    storeSetting(kFontKey, font);
    if (instancePointer)
        emit instancePointer->fallbackFontChanged(font);
}

// Read from the user settings alone, with no older engine value. The result is empty when none is
// set, which callers have to handle.
QString LocalHelpManager::homePage()
{
    QSettings *settings = userSettings();
    return settings ? settings->value(QLatin1String(kHomePageKey), QString()).toString()
                    : QString();
}

void LocalHelpManager::setHomePage(const QString &page)
{
    storeSetting(kHomePageKey, page);
}

int LocalHelpManager::startOption()
{
    bool ok = false;
    const int value = settingWithFallback(QLatin1String(kStartOptionKey),
                                          QLatin1String("StartOption"),
                                          ShowLastSessionTabs).toInt(&ok);
    // Anything but the two options named here, an unreadable value included, counts as restoring
    // the last session.
    if (!ok || (value != ShowHomePage && value != ShowBlankPage))
        return ShowLastSessionTabs;
    return value;
}

void LocalHelpManager::setStartOption(int option)
{
    storeSetting(kStartOptionKey, option);
}

bool LocalHelpManager::returnOnClose()
{
    return settingWithFallback(QLatin1String(kReturnOnCloseKey), QLatin1String("ReturnOnClose"),
                               false).toBool();
}

void LocalHelpManager::setReturnOnClose(bool returnOnClose)
{
    storeSetting(kReturnOnCloseKey, returnOnClose);
    if (instancePointer)
        emit instancePointer->returnOnCloseChanged();
}

int LocalHelpManager::lastSelectedTab()
{
    return settingWithFallback(QLatin1String(kLastSelectedTabKey), QLatin1String("LastTabPage"),
                               0).toInt();
}

void LocalHelpManager::setLastSelectedTab(int index)
{
    storeSetting(kLastSelectedTabKey, index);
}

// Skipping empty parts makes an empty stored string an empty list instead of a list with one empty
// entry.
static QStringList storedList(const char *key, const char *olderKey)
{
    return LocalHelpManager::settingWithFallback(QLatin1String(key), QLatin1String(olderKey),
                                                 QString())
        .toString()
        .split(QLatin1Char(listSeparator), Qt::SkipEmptyParts);
}

QStringList LocalHelpManager::lastShownPages()
{
    return storedList(kLastShownPagesKey, "LastShownPages");
}

void LocalHelpManager::setLastShownPages(const QStringList &pages)
{
    storeSetting(kLastShownPagesKey, pages.join(QLatin1Char(listSeparator)));
}

QList<float> LocalHelpManager::lastShownPagesZoom()
{
    QList<float> zoom;
    // toFloat() gives 0 for text that is no number, so a bad entry still holds its place and the
    // factors after it keep theirs: 1.5|x|2 becomes 1.5, 0, 2.
    for (const QString &item : storedList(kLastShownPagesZoomKey, "LastShownPagesZoom")) {
        const float value = item.toFloat();
        // "nan" and "inf" convert, but no viewer can zoom by them.
        zoom.append(std::isfinite(value) ? value : 0.f);
    }
    return zoom;
}

void LocalHelpManager::setLastShownPagesZoom(const QList<float> &zoom)
{
    QStringList items;
    // QString::number() writes a decimal point whatever the locale, as toFloat() expects it. Six
    // digits are kept, so 1.3333334 is stored as 1.33333.
    for (const float value : zoom)
        items.append(QString::number(value, 'g', 6));
    storeSetting(kLastShownPagesZoomKey, items.join(QLatin1Char(listSeparator)));
}

QStandardItemModel *LocalHelpManager::filterModel()
{
    return filterItems;
}

int LocalHelpManager::filterIndex()
{
    return currentFilterIndex;
}

void LocalHelpManager::setFilterIndex(int index)
{
    // The index is stored before the signal goes out, so a slot that sets the same index again
    // ends here instead of looping.
    if (index == currentFilterIndex)
        return;
    currentFilterIndex = index;
    QStandardItem *item = filterItems ? filterItems->item(index) : nullptr;
    // An index without an item, such as -1, clears the engine's filter and emits no signal.
    if (!item) {
        sharedHelpEngine().setCurrentFilter(QString());
        return;
    }
    sharedHelpEngine().setCurrentFilter(item->text());
    if (instancePointer)
        emit instancePointer->filterIndexChanged(index);
}

// Fills the model with the engine's filter names and looks for the remembered one among them. With
// filters A, B, C and B remembered, the index becomes 1; if B is gone, it becomes 0 and A is
// remembered. Without filters it stays -1 and no signal goes out.
void LocalHelpManager::rebuildFilterModel()
{
    QHelpEngine &engine = sharedHelpEngine();
    if (rememberedFilter.isEmpty())
        rememberedFilter = engine.currentFilter();

    if (!filterItems)
        return;
    filterItems->clear();
    currentFilterIndex = -1;
    const QStringList filters = engine.customFilters();
    for (int count = 0; count < filters.size(); ++count) {
        filterItems->appendRow(new QStandardItem(filters.at(count)));
        if (filters.at(count) == rememberedFilter)
            currentFilterIndex = count;
    }
    if (filters.isEmpty())
        return;
    if (currentFilterIndex < 0) {
        currentFilterIndex = 0;
        rememberedFilter = filters.first();
    }
    // Emitted even if the number is the same as before, since the rows behind it are new.
    if (instancePointer)
        emit instancePointer->filterIndexChanged(currentFilterIndex);
}

bool LocalHelpManager::isSupportedUrl(const QString &link)
{
    static const QStringList schemes = {"qthelp", "about", "file", "http", "https"};
    // QUrl turns the scheme into lower case, so HTTP passes too; a relative link has an empty
    // scheme and is refused.
    const QUrl url(link, QUrl::TolerantMode);
    return url.isValid() && schemes.contains(url.scheme());
}

// Our own style sheet and picture, a few kilobytes each.
static QByteArray resourceFile(const QString &path)
{
    Utils::FileReader reader;
    // A read that fails gives an empty array, so the error page is still built and just lacks its
    // picture.
    return reader.fetch(path, QIODevice::NotOpen, 1024 * 1024, nullptr) ? reader.data()
                                                                         : QByteArray();
}

// The message goes into the page as HTML, so callers must escape text that is not their own, as
// helpData() does with the engine's refusal. The URL is escaped here.
QByteArray LocalHelpManager::errorPage(const QUrl &url, const QString &message)
{
    static const char head[] =
        "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"
        "<title>%1</title><style>body {padding: 3em 0em; background: #eeeeee;}"
        "hr {color: lightgray; width: 100%;}img {float: left; opacity: .8;}"
        "#box {background: white; border: 1px solid lightgray; width: 600px; padding: 60px; "
        "margin: auto;}h1 {font-size: 130%; font-weight: bold; border-bottom: 1px solid "
        "lightgray; margin-left: 48px;}h2 {font-size: 100%; font-weight: normal; border-bottom: "
        "1px solid lightgray; margin-left: 48px;}p {font-size: 90%; margin-left: 48px;}</style>"
        "</head><body><div id=\"box\"><img src=\"data:image/png;base64,";
    static const char tail[] =
        "\"width=\"32\" height=\"32\"/><h1>%2</h1><h2>%3</h2>%4</div></body></html>";

    // Base64 has no % among its characters, so the picture cannot disturb the numbered
    // placeholders filled in below.
    const QByteArray picture = resourceFile(QLatin1String(":/help/images/warning.png")).toBase64();
    const QString page = QString::fromLatin1(QByteArray(head) + picture + tail);
    // One multi-argument pass: a "%" in the URL is never taken for a placeholder.
    return page.arg(helpTr("Error loading page"), message,
                    helpTr("Error loading: %1").arg(url.toString()).toHtmlEscaped(),
                    helpTr("<p>Check that you have the corresponding documentation set "
                           "installed.</p>"))
        .toUtf8();
}

QString LocalHelpManager::mimeTypeForUrl(const QUrl &url)
{
    static const struct { const char *extension; const char *mimeType; } table[] = {
        {".bmp", "image/bmp"},
        {".css", "text/css"},
        {".gif", "image/gif"},
        {".html", "text/html"},
        {".htm", "text/html"},
        {".ico", "image/x-icon"},
        {".jpeg", "image/jpeg"},
        {".jpg", "image/jpeg"},
        {".js", "application/x-javascript"},
        {".mng", "video/x-mng"},
        {".pbm", "image/x-portable-bitmap"},
        {".pgm", "image/x-portable-graymap"},
        {".pdf", "application/pdf"},
        {".png", "image/png"},
        {".ppm", "image/x-portable-pixmap"},
        {".rss", "application/rss+xml"},
        {".svg", "image/svg+xml"},
        {".svgz", "image/svg+xml"},
        {".text", "text/plain"},
        {".tif", "image/tiff"},
        {".tiff", "image/tiff"},
        {".txt", "text/plain"},
        {".xbm", "image/x-xbitmap"},
        {".xml", "text/xml"},
        {".xpm", "image/x-xpm"},
        {".xsl", "text/xsl"},
        {".xhtml", "application/xhtml+xml"},
        {".wml", "text/vnd.wap.wml"},
        {".wmlc", "application/vnd.wap.wmlc"},
    };

    // The path leaves out query and fragment, so index.html#top still ends in .html.
    const QString path = url.path(QUrl::FullyDecoded);
    // Takes the part from the last dot on, in lower case to fit the table: /doc/a.b.PNG gives .png
    // and so image/png. Without a dot, mid(-1) returns the whole path, which matches no entry,
    // since each begins with a dot.
    const QByteArray extension = path.mid(path.lastIndexOf(QLatin1Char('.'))).toUtf8().toLower();
    for (const auto &entry : table) {
        if (extension == entry.extension)
            return QLatin1String(entry.mimeType);
    }
    return QString();
}

// A failure is reported as a page, with data and mimeType filled in as for a success. resolvedUrl
// is invalid when the page was not found, but stays valid when the engine refused to deliver the
// file.
LocalHelpManager::HelpData LocalHelpManager::helpData(const QUrl &url)
{
    HelpData data;
    QHelpEngine &engine = sharedHelpEngine();
    data.resolvedUrl = engine.findFile(url);
    if (!data.resolvedUrl.isValid()) {
        data.data = errorPage(url, helpTr("The page could not be found"));
        data.mimeType = QLatin1String("text/html");
        return data;
    }
    // This style sheet comes from the application's own resources, whichever documentation set the
    // URL names, and the engine is not asked for its content.
    const QString text = data.resolvedUrl.toString();
    if (text.startsWith(QLatin1String("qthelp://"))
        && text.endsWith(QLatin1String("style/offline.css"))) {
        data.data = resourceFile(QLatin1String(":/help/offline.css"));
    } else {
        QString refusal;
        data.data = engine.fileData(data.resolvedUrl, &refusal);
        if (!refusal.isEmpty()) {
            data.data = errorPage(url, refusal.toHtmlEscaped());
            data.mimeType = QLatin1String("text/html");
            return data;
        }
    }
    data.mimeType = mimeTypeForUrl(data.resolvedUrl);
    // An extension outside the table still needs a type, and this is the general one for
    // unspecified bytes.
    if (data.mimeType.isEmpty())
        data.mimeType = QLatin1String("application/octet-stream");
    return data;
}

} // namespace Help::Internal
