/*
 * Checks the helpers that turn find flags into a description, an icon strip and QTextDocument
 * flags, and the defaults a filter inherits when it overrides only the required members. All
 * checks but the last are data driven: a function ending in _data fills a table, and the function
 * it is named after runs once for each row. Flags travel through the tables as int and are cast
 * back to FindFlags just before the call. The two pixmap checks complement each other, one looking
 * at the size and the other comparing pixels.
 */
#include <core/find/findflags.h>
#include <core/find/ifindfilter.h>

#include <QPainter>
#include <QtTest>

using namespace Core;

namespace {

// Provides only what every filter must.
class MinimalFilter : public IFindFilter
{
public:
    QString id() const override { return "Minimal"; }
    QString displayName() const override { return "Minimal"; }
    bool isEnabled() const override { return true; }
    void findAll(const QString &, FindFlags) override {}
};

} // namespace

class tst_FindFlags : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void description_data();
    void description();
    void pixmap_data();
    void pixmap();
    void pixmapPaintsIconsInOrder_data();
    void pixmapPaintsIconsInOrder();
    void textDocumentFlags_data();
    void textDocumentFlags();
    void filterDefaults();
};

void tst_FindFlags::initTestCase()
{
    // Registers the compiled-in resource by hand, because the automatic registration can get lost
    // when a resource is linked from a static library. The icon paths used below need it.
    Q_INIT_RESOURCE(find);
}

void tst_FindFlags::description_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << 0 << "Flags: None";
    // The search direction is not described, so backward alone reads the same as no flag at all.
    QTest::newRow("backward-only") << int(FindBackward) << "Flags: None";
    QTest::newRow("whole-words") << int(FindWholeWords) << "Flags: Whole words";
    QTest::newRow("all") << int(FindBackward | FindCaseSensitive | FindWholeWords
                                | FindRegularExpression | FindPreserveCase)
                         << "Flags: Case sensitive, Whole words, Regular expressions, "
                            "Preserve case";
}

void tst_FindFlags::description()
{
    QFETCH(int, flags);
    QFETCH(QString, expected);
    QCOMPARE(IFindFilter::descriptionForFindFlags(FindFlags(flags)), expected);
}

void tst_FindFlags::pixmap_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QSize>("size");

    // A strip of n icons is 6 * n - 1 pixels wide: one icon gives 5, four give 23. Without an icon
    // the width is 0, not -1.
    QTest::newRow("none") << 0 << QSize(0, 0);
    QTest::newRow("backward-has-no-icon") << int(FindBackward) << QSize(0, 0);
    QTest::newRow("one") << int(FindRegularExpression) << QSize(5, 17);
    QTest::newRow("all-four") << int(FindCaseSensitive | FindWholeWords | FindRegularExpression
                                     | FindPreserveCase)
                              << QSize(23, 17);
}

void tst_FindFlags::pixmap()
{
    QFETCH(int, flags);
    QFETCH(QSize, size);
    const QPixmap pixmap = IFindFilter::pixmapForFindFlags(FindFlags(flags));
    QCOMPARE(pixmap.width(), size.width());
    // An empty pixmap has no pixels to look at, so these rows end here.
    if (size.width() == 0)
        return;
    QCOMPARE(pixmap.size(), size);
    // Something of the icons is painted, and only inside the strip.
    const QImage image = pixmap.toImage();
    bool painted = false;
    // Stops at the first pixel that is not fully transparent. A strip of the right size that was
    // left blank fails below.
    for (int x = 0; x < image.width() && !painted; ++x) {
        for (int y = 0; y < image.height() && !painted; ++y)
            painted = qAlpha(image.pixel(x, y)) > 0;
    }
    QVERIFY(painted);
}

void tst_FindFlags::pixmapPaintsIconsInOrder_data()
{
    QTest::addColumn<int>("flags");

    // Each row needs at least one flag with an icon: with none, the expected width would be 6 * 0
    // - 1 = -1 and no image could be made.
    QTest::newRow("case") << int(FindCaseSensitive);
    QTest::newRow("words") << int(FindWholeWords);
    QTest::newRow("regexp") << int(FindRegularExpression);
    QTest::newRow("preserve") << int(FindPreserveCase);
    QTest::newRow("case-regexp") << int(FindCaseSensitive | FindRegularExpression);
    QTest::newRow("words-preserve") << int(FindWholeWords | FindPreserveCase);
    QTest::newRow("all-four") << int(FindCaseSensitive | FindWholeWords | FindRegularExpression
                                     | FindPreserveCase);
}

// The strip compared with one painted here from the icon files: each set flag's
// icon, in the fixed order, 6 pixels right of the one before, the first at -6.
void tst_FindFlags::pixmapPaintsIconsInOrder()
{
    QFETCH(int, flags);
    const QList<QPair<int, QString>> icons = {{FindCaseSensitive, "casesensitively"},
                                              {FindWholeWords, "wholewords"},
                                              {FindRegularExpression, "regexp"},
                                              {FindPreserveCase, "preservecase"}};
    QList<QImage> shown;
    for (const auto &icon : icons) {
        if (flags & icon.first)
            shown.append(QImage(":/find/images/" + icon.second + ".png"));
    }
    QImage expected(6 * shown.size() - 1, 17, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    for (int k = 0; k < shown.size(); ++k) {
        // An icon that fails to load is a null image. Caught here, it is not mistaken for a wrong
        // strip later.
        QVERIFY(!shown.at(k).isNull());
        // With two icons the image is 11 wide and they are drawn at -6 and 0, so the left 6 pixels
        // of the first one are cut off.
        painter.drawImage(6 * k - 6, 0, shown.at(k));
    }
    painter.end();

    // Both images must have the same format to compare equal, and the format a pixmap converts to
    // depends on the platform.
    const QImage actual = IFindFilter::pixmapForFindFlags(FindFlags(flags))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(actual, expected);
}

void tst_FindFlags::textDocumentFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("expected");

    // QTextDocument has no flags for these two, so nothing is left of them.
    QTest::newRow("regexp-and-preserve-dropped") << int(FindRegularExpression | FindPreserveCase)
                                                 << 0;
    QTest::newRow("backward-case-words") << int(FindBackward | FindCaseSensitive | FindWholeWords)
                                         << int(QTextDocument::FindBackward
                                                | QTextDocument::FindCaseSensitively
                                                | QTextDocument::FindWholeWords);
    // 31 sets the five lowest bits; 7 is the sum of the three QTextDocument flags 1, 2 and 4.
    QTest::newRow("all") << 31 << 7;
}

void tst_FindFlags::textDocumentFlags()
{
    QFETCH(int, flags);
    QFETCH(int, expected);
    QCOMPARE(int(textDocumentFlagsForFindFlags(FindFlags(flags))), expected);
}

void tst_FindFlags::filterDefaults()
{
    MinimalFilter filter;
    // 14 is 2 + 4 + 8.
    QCOMPARE(int(filter.supportedFindFlags()), 14);
    QVERIFY(!filter.isReplaceSupported());
    // The default creates no widget, so callers must be ready for null.
    QVERIFY(!filter.createConfigWidget());
    QVERIFY(filter.defaultShortcut().isEmpty());
}

// The include below is needed because a class with Q_OBJECT is defined in a .cpp file: its
// generated code has to be compiled together with it.
QTEST_MAIN(tst_FindFlags)

#include "tst_findflags.moc"
