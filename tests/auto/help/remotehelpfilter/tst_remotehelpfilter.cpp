/*
 * Exercises a locator filter that turns typed text into web addresses by filling the %1 marker of
 * URL templates. Most tests load the filter with a serialized state, ask it for matches and
 * compare the displayed text or the address finally opened. An accepted hit travels from accept()
 * through linkActivated to QDesktopServices, whose https handler is replaced by a recording
 * object, so no browser starts. All test functions share one filter, so init() restores its
 * default state and empties the record before each of them and before each data row.
 */
#include <help/remotehelpfilter.h>

#include <core/locator/locatorwidget.h>
#include <utils/fancylineedit.h>

#include <testlib/locatorenvironment.h>
#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QDataStream>
#include <QDesktopServices>
#include <QFutureWatcherBase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace Core;
using Help::Internal::RemoteHelpFilter;

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Has to stay a slot with this name: QDesktopServices::setUrlHandler() is given the method as
    // a string and calls it through the meta-object system.
    void openUrl(const QUrl &url) { urls.append(url); }
};

class tst_RemoteHelpFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void hits_data();
    void hits();
    void openedAddress_data();
    void openedAddress();
    void locatorSearchAndAccept();
    void dialogStoresTemplates_data();
    void dialogStoresTemplates();
    void dialogEditing();

private:
    static QByteArray state(const QString &urls, const QString &prefix, bool included);
    QStringList search(const QString &text);
    void setTemplates(const QStringList &urls);

    TestLib::LocatorEnvironment m_environment;
    RemoteHelpFilter m_filter;
    // The filter's state right after set-up. init() returns to it, and dialogEditing() uses it to
    // show that a cancelled dialog changed nothing.
    QByteArray m_defaults;
    UrlCatcher m_catcher;
};

void tst_RemoteHelpFilter::initTestCase()
{
    // Redirects the standard paths to test locations, so it has to come before the environment is
    // set up and may ask for one.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_environment.setUp({&m_filter}, &error), qPrintable(error));
    m_environment.locator->delayedInitialize();
    m_defaults = m_filter.saveState();
    // The help display hands web addresses to the desktop.
    connect(&m_filter, &RemoteHelpFilter::linkActivated, [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    });
    // Catches the https scheme only, so templates whose hits are accepted here have to use https
    // to end up in the record.
    QDesktopServices::setUrlHandler("https", &m_catcher, "openUrl");
}

void tst_RemoteHelpFilter::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("https");
    m_environment.tearDown();
}

void tst_RemoteHelpFilter::init()
{
    QVERIFY(m_filter.restoreState(m_defaults));
    m_catcher.urls.clear();
}

// Writes the filter's saved form by hand: templates joined by '^' in one string, then the
// shortcut, then the include flag. Order and types must match what the filter reads and writes;
// dialogStoresTemplates() compares the bytes with saveState().
QByteArray tst_RemoteHelpFilter::state(const QString &urls, const QString &prefix, bool included)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << urls << prefix << included;
    return bytes;
}

QStringList tst_RemoteHelpFilter::search(const QString &text)
{
    QFutureInterface<LocatorFilterEntry> future;
    QStringList names;
    for (const LocatorFilterEntry &entry : m_filter.matchesFor(future, text))
        names << entry.displayName;
    return names;
}

void tst_RemoteHelpFilter::setTemplates(const QStringList &urls)
{
    QVERIFY(m_filter.restoreState(state(urls.join('^'), "r", false)));
}

void tst_RemoteHelpFilter::hits_data()
{
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QStringList>("templates");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits");

    // The built-in templates in the order the filter lists them. The hits are compared as a list,
    // so a changed order fails as well as a changed address.
    const QStringList defaults{
        "https://www.google.com/search?q=%1", "https://www.bing.com/search?q=%1",
        "https://search.yahoo.com/search?p=%1", "https://www.cplusplus.com/reference/stl/%1",
        "https://en.wikipedia.org/w/index.php?search=%1"};
    // Puts the text in unencoded, because a hit displays what was typed: "c++ a&b" gives a first
    // hit ending in "search?q=c++ a&b". Encoding only shows up in the opened address, which
    // openedAddress() covers.
    auto filled = [&defaults](const QString &text) {
        QStringList result;
        for (const QString &url : defaults)
            result << QString(url).replace("%1", text);
        return result;
    };
    QTest::newRow("word") << true << QStringList() << "qlist" << filled("qlist");
    QTest::newRow("empty") << true << QStringList() << "" << filled("");
    QTest::newRow("as-typed") << true << QStringList() << "c++ a&b" << filled("c++ a&b");
    QTest::newRow("every-marker") << false << QStringList{"https://x.example/%1/?q=%1"} << "a"
        << QStringList{"https://x.example/a/?q=a"};
    QTest::newRow("no-marker") << false << QStringList{"https://x.example/fixed"} << "a"
        << QStringList{"https://x.example/fixed"};
    // No templates are saved as an empty string, which must come back as an empty list and not as
    // one empty template that would give a hit.
    QTest::newRow("no-templates") << false << QStringList() << "a" << QStringList();
}

void tst_RemoteHelpFilter::hits()
{
    QFETCH(bool, defaults);
    QFETCH(QStringList, templates);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);

    if (!defaults)
        setTemplates(templates);
    QCOMPARE(search(text), hits);
}

void tst_RemoteHelpFilter::openedAddress_data()
{
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("opened");

    // Reserved characters in the typed text are percent-encoded, so the text stays one value: '+'
    // becomes %2B, '&' becomes %26 and '/' becomes %2F. It can add neither a query parameter nor a
    // path segment.
    QTest::newRow("plus") << "https://x.example/search?q=%1" << "c++"
        << QByteArray("https://x.example/search?q=c%2B%2B");
    QTest::newRow("blank-and-ampersand") << "https://x.example/search?q=%1" << "a b&c=d"
        << QByteArray("https://x.example/search?q=a%20b%26c%3Dd");
    QTest::newRow("path-segment") << "https://x.example/reference/stl/%1" << "vector/at"
        << QByteArray("https://x.example/reference/stl/vector%2Fat");
    // Encoding works on the UTF-8 bytes: the first letter, U+00C4, is the two bytes C3 84.
    QTest::newRow("non-ascii") << "https://x.example/?search=%1" << QString::fromUtf8("Ärger")
        << QByteArray("https://x.example/?search=%C3%84rger");
    // A marker in the host makes no valid address of the encoded text: the raw
    // text must not be opened in its place, or it would pick the host.
    QTest::newRow("marker-in-host") << "https://%1.x.example/" << "evil.example/"
        << QByteArray();
}

void tst_RemoteHelpFilter::openedAddress()
{
    QFETCH(QString, urlTemplate);
    QFETCH(QString, text);
    QFETCH(QByteArray, opened);

    setTemplates({urlTemplate});
    QFutureInterface<LocatorFilterEntry> future;
    const QList<LocatorFilterEntry> entries = m_filter.matchesFor(future, text);
    QCOMPARE(entries.size(), 1);
    m_filter.accept(entries.first());
    // The row expects nothing to be opened. It ends here because the checks below count on one
    // address already being in the record.
    if (opened.isEmpty()) {
        QCOMPARE(m_catcher.urls, QList<QUrl>());
        return;
    }
    QCOMPARE(m_catcher.urls.size(), 1);
    // Compares the encoded form, since the default QUrl::toString() decodes some escapes, such as
    // %20, and would hide a difference.
    QCOMPARE(m_catcher.urls.first().toEncoded(), opened);

    // A hit without the address falls back to its text; an empty one opens nothing.
    m_filter.accept(LocatorFilterEntry(&m_filter, "https://x.example/plain", QVariant()));
    m_filter.accept(LocatorFilterEntry(&m_filter, QString(), QVariant()));
    QCOMPARE(m_catcher.urls.size(), 2);
    QCOMPARE(m_catcher.urls.last(), QUrl("https://x.example/plain"));
}

void tst_RemoteHelpFilter::locatorSearchAndAccept()
{
    Internal::LocatorWidget *widget = m_environment.locator->locatorWidget();
    // The "r" before the blank is the filter's default shortcut; only "c++" reaches the filter as
    // search text.
    widget->lineEdit()->setText("r c++");
    widget->showPopupNow();
    // Waiting runs the event loop while the search is going on; events still queued afterwards are
    // handled before the model is read.
    QTRY_VERIFY_WITH_TIMEOUT(widget->findChild<QFutureWatcherBase *>()->isFinished(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(widget->model()->rowCount(), 5);
    QCOMPARE(widget->model()->index(0, 0).data().toString(),
             QString("https://www.google.com/search?q=c++"));

    // Return accepts the first of the five rows. Its text shows "c++" as typed, while the address
    // opened for it carries c%2B%2B.
    QTest::keyClick(widget->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_catcher.urls.size(), 1, 30000);
    QCOMPARE(m_catcher.urls.first().toEncoded(),
             QByteArray("https://www.google.com/search?q=c%2B%2B"));
}

void tst_RemoteHelpFilter::dialogStoresTemplates_data()
{
    QTest::addColumn<QStringList>("edited");
    QTest::addColumn<QStringList>("restored");

    // '^' is the separator of the saved form, so an item that contains one comes back as two: two
    // edited items are restored as three.
    QTest::newRow("caret-splits")
        << QStringList{"https://a.example/?q=%1^https://b.example/%1", "https://c.example/%1"}
        << QStringList{"https://a.example/?q=%1", "https://b.example/%1", "https://c.example/%1"};
    // The three items are joined to "^x^^^y". Splitting that gives "", "x", "", "" and "y", of
    // which only the non-empty parts are kept.
    QTest::newRow("empty-parts-dropped") << QStringList{"^x^", "", "y"} << QStringList{"x", "y"};
    QTest::newRow("none") << QStringList() << QStringList();
}

void tst_RemoteHelpFilter::dialogStoresTemplates()
{
    QFETCH(QStringList, edited);
    QFETCH(QStringList, restored);

    // Registered before openConfigDialog() is called, because that call blocks until the dialog is
    // closed and the callback is what closes it.
    TestLib::onNextModalDialog([edited](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QString("Help__Internal__RemoteFilterOptions"));
        QCOMPARE(dialog->windowTitle(), QString("Filter Configuration"));
        auto list = dialog->findChild<QListWidget *>("listWidget");
        list->clear();
        list->addItems(edited);
        // The blanks around the shortcut are trimmed when the dialog is accepted, so "w" is
        // expected below.
        dialog->findChild<QLineEdit *>("shortcutEdit")->setText("  w ");
        dialog->findChild<QCheckBox *>("includeByDefault")->setChecked(true);
        dialog->accept();
    });
    bool needsRefresh = false;
    QVERIFY(m_filter.openConfigDialog(nullptr, needsRefresh));
    QVERIFY(!needsRefresh);
    // Taken as edited until the next start.
    QCOMPARE(m_filter.remoteUrls(), edited);
    QCOMPARE(m_filter.shortcutString(), QString("w"));
    QVERIFY(m_filter.isIncludedByDefault());

    const QByteArray saved = m_filter.saveState();
    QCOMPARE(saved, state(edited.join('^'), "w", true));
    // A second filter plays the part of the next program start: it knows nothing but the saved
    // bytes, so the splitting at '^' becomes visible here.
    RemoteHelpFilter next;
    QVERIFY(next.restoreState(saved));
    QCOMPARE(next.remoteUrls(), restored);
    QCOMPARE(next.shortcutString(), QString("w"));
    QVERIFY(next.isIncludedByDefault());
}

void tst_RemoteHelpFilter::dialogEditing()
{
    const QStringList defaults = m_filter.remoteUrls();
    QStringList seen;
    TestLib::onNextModalDialog([&seen](QDialog *dialog) {
        auto list = dialog->findChild<QListWidget *>("listWidget");
        auto remove = dialog->findChild<QPushButton *>("remove");
        // Nothing is selected when the dialog opens, so "remove" starts disabled. Adding an item
        // makes it the current one and enables the button.
        seen << QString::number(list->count()) << QString::number(remove->isEnabled());
        dialog->findChild<QPushButton *>("add")->click();
        seen << list->currentItem()->text() << QString::number(remove->isEnabled());
        list->setCurrentRow(0);
        remove->click();
        seen << QString::number(list->count()) << list->item(0)->text();
        dialog->findChild<QLineEdit *>("shortcutEdit")->setText("no");
        dialog->reject();
    });
    bool needsRefresh = false;
    // The call returns true although the dialog was rejected, so its result does not tell whether
    // the settings were taken over.
    QVERIFY(m_filter.openConfigDialog(nullptr, needsRefresh));
    // Five templates and a disabled button at first, then the new item's text and an enabled
    // button. Adding makes six items and removing the first leaves five, with the former second
    // template on top.
    QCOMPARE(seen, (QStringList{"5", "0", "Double-click to edit item.", "1",
                                "5", "https://www.bing.com/search?q=%1"}));
    // Cancelled: nothing taken over.
    QCOMPARE(m_filter.remoteUrls(), defaults);
    QCOMPARE(m_filter.shortcutString(), QString("r"));
    QCOMPARE(m_filter.saveState(), m_defaults);
}

QTEST_MAIN(tst_RemoteHelpFilter)

#include "tst_remotehelpfilter.moc"
