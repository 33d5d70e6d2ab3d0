/*
 * Checks where a RefactorOverlay puts its marker icons, which marker it finds at a point and what
 * width it asks of the layout. A test sets markers on the overlay, paints it into an off-screen
 * image, then reads the marker rectangles, the pixels or the layout's requiredWidth. Painting
 * comes before reading, because it is what fills in those values. The icons come from an engine
 * with a fixed size, so the expected rectangles can be worked out from the cursor rectangle.
 */
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/editorfixture.h>

#include <extensionsystem/pluginmanager.h>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

namespace {

const QColor iconColor(Qt::red);

// An icon of one size whatever it is asked for; it notes the sizes asked.
class FixedSizeIconEngine : public QIconEngine
{
public:
    // The list is borrowed and may be null; it has to outlive the icon and its clones, which write
    // to it through the same pointer.
    FixedSizeIconEngine(const QSize &size, QList<QSize> *asked) : m_size(size), m_asked(asked) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (m_asked)
            m_asked->append(size);
        // The size asked for is ignored, so a 12 by 12 marker rectangle shows that the overlay
        // takes the icon's answer and not its own proposal.
        return m_size;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, iconColor);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QPixmap pixmap(size);
        pixmap.fill(iconColor);
        return pixmap;
    }

    QIconEngine *clone() const override { return new FixedSizeIconEngine(*this); }

private:
    QSize m_size;
    QList<QSize> *m_asked;
};

QIcon fixedSizeIcon(const QSize &size, QList<QSize> *asked = nullptr)
{
    return QIcon(new FixedSizeIconEngine(size, asked));
}

} // namespace

// QtTest calls a _data function before init(), when there is no widget yet, so the rows hold
// offsets and the test functions turn them into positions.
class tst_RefactorOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void iconRightOfTheCursorRectangle();
    void markerAt_data();
    void markerAt();
    void paintedOnlyNearTheClip_data();
    void paintedOnlyNearTheClip();
    void defaultIconAndNullMarker();
    void scrolledSideways();
    void outOfViewKeepsItsOldRect();

private:
    RefactorMarker marker(int position, const QString &data, const QSize &iconSize = {12, 12},
                          QList<QSize> *asked = nullptr) const;
    QRect cursorRect(int position) const;
    QImage paint(const QRect &clip);

    TestLib::SettingsEnvironment m_environment;
    TextDocumentPtr m_document;
    std::unique_ptr<TextEditorWidget> m_widget;
    RefactorOverlay *m_overlay = nullptr;
};

void tst_RefactorOverlay::initTestCase()
{
    Q_INIT_RESOURCE(texteditor); // the default marker icon
    QVERIFY(m_environment.setUp());
}

void tst_RefactorOverlay::init()
{
    m_document = TextDocumentPtr::create();
    m_widget = std::make_unique<TextEditorWidget>();
    QVERIFY(TestLib::showUnwrappedEditor(m_widget.get(), m_document));
    m_overlay = new RefactorOverlay(m_widget.get());

    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    m_document->document()->setPlainText(lines.join('\n'));
    QCoreApplication::processEvents();
}

void tst_RefactorOverlay::cleanup()
{
    m_widget.reset();
    m_document.reset();
    m_overlay = nullptr;
}

RefactorMarker tst_RefactorOverlay::marker(int position, const QString &data,
                                           const QSize &iconSize, QList<QSize> *asked) const
{
    RefactorMarker marker;
    marker.cursor = QTextCursor(m_document->document());
    marker.cursor.setPosition(position);
    marker.icon = fixedSizeIcon(iconSize, asked);
    marker.data = data;
    return marker;
}

QRect tst_RefactorOverlay::cursorRect(int position) const
{
    QTextCursor cursor(m_document->document());
    cursor.setPosition(position);
    return m_widget->cursorRect(cursor);
}

// The image starts transparent, so a pixel the overlay left alone has alpha 0. The clip is handed
// to the overlay but not set on the painter: nothing is cut off here, and leaving out a distant
// marker is the overlay's own decision.
QImage tst_RefactorOverlay::paint(const QRect &clip)
{
    QImage image(m_widget->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_overlay->paint(&painter, clip);
    return image;
}

void tst_RefactorOverlay::iconRightOfTheCursorRectangle()
{
    QList<QSize> asked;
    const int position = m_document->document()->findBlockByNumber(1).position() + 4;
    m_overlay->setMarkers({marker(position, "m", {12, 12}, &asked)});
    const QImage image = paint(m_widget->viewport()->rect());

    const QRect line = cursorRect(position);
    // QRect::right() is left + width - 1, so the icon begins on the last pixel column of the
    // cursor rectangle, not one past it.
    const QRect expected(line.right(), line.top(), 12, 12);
    QCOMPARE(m_overlay->markers().first().rect, expected);
    QVERIFY(!asked.isEmpty());
    const int spaceWidth = QFontMetrics(m_widget->font()).horizontalAdvance(' ');
    // Drawing the icon may ask for further sizes, so the first one is compared: the overlay's
    // proposal of a space's width plus 2 by the line height.
    QCOMPARE(asked.first(), QSize(spaceWidth + 2, line.height()));
    QCOMPARE(image.pixelColor(expected.center()), iconColor);
    QCOMPARE(image.pixelColor(expected.bottomRight() + QPoint(1, 1)).alpha(), 0);

    // The scroll range covers the icon, and forgets it with the marker.
    auto layout = qobject_cast<TextDocumentLayout *>(m_document->document()->documentLayout());
    QVERIFY(layout);
    const int contentX = int(expected.left() + 12 + m_widget->horizontalScrollBar()->value());
    QCOMPARE(layout->requiredWidth, contentX);
    m_overlay->setMarkers({});
    paint(m_widget->viewport()->rect());
    QCOMPARE(layout->requiredWidth, 0);
}

void tst_RefactorOverlay::markerAt_data()
{
    QTest::addColumn<QPoint>("offset"); // from the first icon's top left
    QTest::addColumn<QString>("expected");

    // The second icon starts one character right of the first and overlaps it.
    QTest::newRow("overlap-answers-the-earlier") << QPoint(11, 5) << "first";
    // The first icon covers offsets 0 to 11 both ways. With characters w pixels wide the second
    // covers x from w to w + 11, so x = 11 lies in both when w < 12, and x = 15 in the second
    // alone when w is at least 4.
    QTest::newRow("second-only") << QPoint(15, 5) << "second";
    QTest::newRow("top-left-edge") << QPoint(0, 0) << "first";
    QTest::newRow("bottom-edge") << QPoint(1, 11) << "first";
    QTest::newRow("below") << QPoint(1, 12) << QString();
    QTest::newRow("left") << QPoint(-1, 5) << QString();
}

void tst_RefactorOverlay::markerAt()
{
    QFETCH(QPoint, offset);
    QFETCH(QString, expected);

    const int position = m_document->document()->findBlockByNumber(2).position() + 2;
    QVERIFY(cursorRect(position + 1).left() - cursorRect(position).left() < 12);
    m_overlay->setMarkers({marker(position, "first"), marker(position + 1, "second")});
    // Never painted, never found.
    QVERIFY(m_overlay->markerAt(cursorRect(position).topRight() + QPoint(1, 1)).isNull());
    paint(m_widget->viewport()->rect());

    const QPoint topLeft = m_overlay->markers().first().rect.topLeft();
    const RefactorMarker found = m_overlay->markerAt(topLeft + offset);
    QCOMPARE(found.isNull(), expected.isEmpty());
    QCOMPARE(found.data.toString(), expected);
}

void tst_RefactorOverlay::paintedOnlyNearTheClip_data()
{
    QTest::addColumn<int>("clipTop"); // relative to the marker's line top
    QTest::addColumn<int>("clipBottom");
    QTest::addColumn<bool>("fromLineBottom"); // both relative to the line's bottom
    QTest::addColumn<bool>("painted");

    QTest::newRow("over-the-line") << -20 << 20 << false << true;
    // For a line top at 100 this clip covers rows 40 to 94 and stops 5 pixels short of the line,
    // which must still be painted; the next row stops 30 short and must not be.
    QTest::newRow("line-a-few-pixels-below") << -60 << -5 << false << true;
    QTest::newRow("line-far-below") << -60 << -30 << false << false;
    QTest::newRow("line-a-few-pixels-above") << 5 << 80 << true << true;
    QTest::newRow("line-far-above") << 50 << 80 << false << false;
}

void tst_RefactorOverlay::paintedOnlyNearTheClip()
{
    QFETCH(int, clipTop);
    QFETCH(int, clipBottom);
    QFETCH(bool, fromLineBottom);
    QFETCH(bool, painted);

    const int position = m_document->document()->findBlockByNumber(5).position();
    m_overlay->setMarkers({marker(position, "m")});
    const QRect line = cursorRect(position);
    const int origin = fromLineBottom ? line.top() + line.height() : line.top();
    const QRect clip(0, origin + clipTop, 400, clipBottom - clipTop);
    paint(clip);

    // A new marker has a null rectangle, so one that is set tells that the overlay did paint it.
    QCOMPARE(!m_overlay->markers().first().rect.isNull(), painted);
}

void tst_RefactorOverlay::defaultIconAndNullMarker()
{
    const int position = m_document->document()->findBlockByNumber(1).position();
    RefactorMarker plain = marker(position, "plain");
    plain.icon = QIcon();
    // The null marker comes first to show that it is skipped with its rectangle untouched and does
    // not stop the one after it.
    m_overlay->setMarkers({RefactorMarker(), plain});
    paint(m_widget->viewport()->rect());

    const RefactorMarkers painted = m_overlay->markers();
    QVERIFY(painted.at(0).rect.isNull());
    const QRect line = cursorRect(position);
    const QSize proposed(QFontMetrics(m_widget->font()).horizontalAdvance(' ') + 2, line.height());
    const QSize expected = QIcon(":/texteditor/images/refactormarker.png").actualSize(proposed);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(painted.at(1).rect, QRect(line.topRight(), expected));
}

// The required width is in content coordinates, whatever the view shows.
void tst_RefactorOverlay::scrolledSideways()
{
    // A new cursor stands at position 0, so the 300 characters lengthen the first line; position
    // 250 falls among them, and the unwrapped line gives the bar room to reach 100.
    QTextCursor cursor(m_document->document());
    cursor.insertText(QString(300, QLatin1Char('x')));
    QCoreApplication::processEvents();
    m_widget->horizontalScrollBar()->setValue(100);
    // setValue() clamps silently to the range, so the offset used below is confirmed first.
    QCOMPARE(m_widget->horizontalScrollBar()->value(), 100);
    m_overlay->setMarkers({marker(250, "m")});
    paint(m_widget->viewport()->rect());

    const QRect rect = m_overlay->markers().first().rect;
    auto layout = qobject_cast<TextDocumentLayout *>(m_document->document()->documentLayout());
    QVERIFY(layout);
    QCOMPARE(layout->requiredWidth, rect.left() + 12 + 100);
}

void tst_RefactorOverlay::outOfViewKeepsItsOldRect()
{
    const int position = m_document->document()->findBlockByNumber(3).position();
    m_overlay->setMarkers({marker(position, "m")});
    const QRect viewport = m_widget->viewport()->rect();
    paint(viewport);
    const QRect painted = m_overlay->markers().first().rect;
    QVERIFY(!painted.isNull());

    m_widget->verticalScrollBar()->setValue(150);
    QCoreApplication::processEvents();
    paint(viewport);

    // The marker's line is out of view, and painting neither moves nor clears its rectangle, so a
    // hit test at the old place still answers with it. Clearing the rectangles of hidden lines
    // would fail here.
    QCOMPARE(m_overlay->markers().first().rect, painted);
    QCOMPARE(m_overlay->markerAt(painted.center()).data.toString(), QString("m"));
}

QTEST_MAIN(tst_RefactorOverlay)

#include "tst_refactoroverlay.moc"
